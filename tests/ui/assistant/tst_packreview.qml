import QtQuick
import QtTest
import VynLauncher
import "../AssistantFixture.js" as Assistant
import "../../support/QuickFixture.js" as Quick
import ".."

// The pack plan review over the real window: its texts through the window's
// catalogue, the changes against a previous plan, variants and mod toggles.
TestCase {
    id: testCase
    name: "PackPlanReview"
    width: 900
    height: 1200
    visible: true
    when: windowShown

    KitStandIn { id: kit }
    Component { id: reviewComponent; PackPlanReview { width: 860 } }

    property var store: null
    property var review: null
    property var chosenIndexes: []
    property var toggledIds: []

    function mod(id, extra) {
        const record = { projectId: id, slug: "slug-" + id, title: "Mod " + id }
        for (const key in extra || {})
            record[key] = extra[key]
        return record
    }

    function variant(name, ids, extra) {
        const record = { name: name, gameVersion: "1.21.1", loader: "fabric", mods: ids.map(id => mod(id)) }
        for (const key in extra || {})
            record[key] = extra[key]
        return record
    }

    // Layouts place their items before the next frame; geometry and clicks wait for that.
    function laidOut() {
        verify(waitForPolish(testCase.Window.window))
    }

    function init() {
        UiMotion.enabled = false
        store = Assistant.createStore(kit)
        // The word fills in its count, so the checks see which count it was given.
        i18n.messages = Object.assign({}, i18n.messages, {
            "assistant.modsCount": "{count}/{total} {total}", "assistant.recommended": "+rec",
            "copy.instanceAssistant.mod": "copy.instanceAssistant.mod/{count}"
        })
        chosenIndexes = []
        toggledIds = []
        review = reviewComponent.createObject(testCase, { store: store })
        review.chosen.connect(index => chosenIndexes = chosenIndexes.concat([index]))
        review.toggled.connect(id => toggledIds = toggledIds.concat([id]))
    }

    function cleanup() {
        review.destroy()
        Assistant.finish(store)
        store = null
        UiMotion.enabled = true
    }

    function show(plan, extra) {
        const values = { variants: [plan], selected: (plan.mods || []).map(entry => entry.projectId), plan: plan }
        for (const key in extra || {})
            values[key] = extra[key]
        // The dialog sets the plan last, as it does when a result arrives.
        for (const key of ["variants", "previousPlan", "selected", "selectedIndex", "requestedCount"]) {
            if (key in values)
                review[key] = values[key]
        }
        review.plan = values.plan
    }

    function ids(list) {
        return list.map(entry => entry.projectId)
    }

    function byName(name) {
        laidOut()
        return Quick.byName(review, name)
    }

    function test_changes_data() {
        return [
            { tag: "excluded then back", before: ["a", "c"], after: ["a", "b", "c"],
              added: ["b"], removed: [], kept: 2, unchanged: false },
            { tag: "replaced", before: ["a", "b", "x"], after: ["a", "y", "b"],
              added: ["y"], removed: ["x"], kept: 2, unchanged: false },
            { tag: "same mods in another order", before: ["b", "a"], after: ["a", "b"],
              added: [], removed: [], kept: 2, unchanged: true },
            { tag: "numeric and text ids differ", before: [1, "2"], after: ["1", 2],
              added: ["1", 2], removed: [1, "2"], kept: 0, unchanged: false },
            { tag: "previous without mods", before: null, after: ["a"],
              added: ["a"], removed: [], kept: 0, unchanged: false }
        ]
    }

    function test_changes(data) {
        const previous = data.before === null ? { name: "old", loader: "fabric" } : variant("old", data.before)
        show(variant("new", data.after), { previousPlan: previous })
        compare(ids(review.added), data.added)
        compare(ids(review.removed), data.removed)
        compare(review.kept, data.kept)
        compare(byName("ai-pack-unchanged").visible, data.unchanged)
        compare(byName("ai-pack-changes").visible, !data.unchanged)
        if (data.unchanged)
            return
        compare(byName("ai-pack-added-count").text, "+" + data.added.length)
        // A real minus sign, not a hyphen.
        compare(byName("ai-pack-removed-count").text, "\u2212" + data.removed.length)
        compare(byName("ai-pack-added").visible, data.added.length > 0)
        compare(byName("ai-pack-removed").visible, data.removed.length > 0)
    }

    function test_no_previous_plan() {
        show(variant("only", ["a", "b"]))
        compare(review.added, [])
        compare(review.removed, [])
        compare(review.kept, 2)
        verify(!byName("ai-pack-unchanged").visible)
        verify(!byName("ai-pack-changes").visible)
    }

    // The word goes through the window's plural text with the count.
    function test_modWord() {
        for (const n of [0, 1, 2, 21])
            compare(review.modWord(n), "copy.instanceAssistant.mod/" + n)
    }

    function test_grid_data() {
        return [
            { tag: "one variant", count: 1, columns: 1 },
            { tag: "two variants", count: 2, columns: 2 },
            { tag: "three variants", count: 3, columns: 2 }
        ]
    }

    function test_grid(data) {
        const variants = []
        for (let i = 0; i < data.count; ++i) {
            // The second card has a long name, so uneven content must still give even rows.
            const name = i === 1 ? "A variant whose name is long enough to wrap onto several lines of the card "
                                   + "and make it taller than the others" : "Variant " + i
            variants.push(variant(name, ["m" + i], i === 2 ? { requestedCount: 7 } : {}))
        }
        show(variants[0], { variants: variants, requestedCount: 9 })
        compare(byName("ai-pack-variants").columns, data.columns)
        laidOut()
        const cards = variants.map((entry, i) => byName("ai-pack-variant-" + i))
        tryVerify(() => cards.every(card => card.height > 0 && card.height === cards[0].height), Quick.ms(5000))
        const summaries = Quick.findAll(review, item => item.objectName === "ai-pack-variant-summary")
        compare(summaries.length, data.count)
        // Only the first carries the recommended text; a variant's own count wins over the review's.
        compare(summaries[0].text, "1/9 {total}+rec")
        for (let i = 1; i < data.count; ++i)
            compare(summaries[i].text, "1/" + (i === 2 ? 7 : 9) + " {total}")
        mouseClick(cards[data.count - 1])
        compare(chosenIndexes, [data.count - 1])
    }

    function test_default_total() {
        show(variant("v", ["a"]))
        compare(byName("ai-pack-variant-summary").text, "1/12 {total}+rec")
    }

    function test_loader_chips_data() {
        return [
            { tag: "neoforge", loader: "neoforge", chip: "NeoForge" },
            { tag: "fabric", loader: "fabric", chip: "Fabric" },
            { tag: "other", loader: "liteLoader", chip: "LiteLoader" }
        ]
    }

    function test_loader_chips(data) {
        show(variant("v", ["a"], { loader: data.loader }))
        const chips = Quick.findAll(review, item => item.objectName === "ai-pack-chip").map(item => item.text)
        compare(chips, ["1.21.1", data.chip])
        compare(byName("ai-pack-variant-0").Accessible.name, "v, 1.21.1, " + data.loader)
    }

    function test_toggles_and_included_count() {
        show(variant("v", ["a", "b", "c"]), { selected: ["a"] })
        compare(byName("ai-pack-included-count").text, "1")
        compare(byName("ai-pack-included-word").text, "copy.instanceAssistant.mod/1")
        const row = byName("ai-pack-mod-b")
        compare(Quick.byName(row, "ai-pack-mod-mark").name, "package-add")
        mouseClick(row)
        compare(toggledIds, ["b"])
        review.selected = []
        compare(byName("ai-pack-included-count").text, "0")
        compare(byName("ai-pack-included-word").text, "copy.instanceAssistant.mod/0")
        // Excluded rows stay listed.
        verify(byName("ai-pack-mod-a") !== null)
    }

    function test_busy() {
        show(variant("v", ["a"]), { variants: [variant("v", ["a"]), variant("w", ["b"])] })
        review.busy = true
        verify(!review.enabled)
        const card = byName("ai-pack-variant-1")
        const row = byName("ai-pack-mod-a")
        compare(card.cursor, Qt.ArrowCursor)
        compare(row.cursor, Qt.ArrowCursor)
        mouseClick(card)
        mouseClick(row)
        compare(chosenIndexes, [])
        compare(toggledIds, [])
        review.busy = false
        compare(card.cursor, Qt.PointingHandCursor)
    }

    function test_withdrawal_with_motion() {
        UiMotion.enabled = true
        const plan = variant("v", ["a", "b"])
        show(plan, { previousPlan: variant("old", ["a"]) })
        tryCompare(review, "settled", true, Quick.ms(5000))
        review.plan = null
        // The last snapshot stays, inert, until the fade has ended.
        verify(review.retained)
        verify(!review.enabled)
        compare(review.contentPlan, plan)
        verify(byName("ai-pack-mod-b") !== null)
        mouseClick(byName("ai-pack-mod-b"))
        compare(toggledIds, [])
        tryCompare(review, "retained", false, Quick.ms(5000))
        compare(review.contentPlan, null)
        compare(review.content.variants.length, 0)
        compare(byName("ai-pack-mod-a"), null)
    }

    function test_withdrawal_without_motion() {
        show(variant("v", ["a"]))
        review.plan = null
        verify(!review.retained)
        compare(review.contentPlan, null)
    }

    function test_changes_expanded_reset() {
        show(variant("new", ["a", "b"]), { previousPlan: variant("old", ["a"]) })
        verify(review.changesExpanded)
        mouseClick(byName("ai-pack-changes-header"))
        verify(!review.changesExpanded)
        laidOut()
        compare(review.changeHeight, 0)
        // A refinement result: the dialog sets the previous plan, then the new one.
        review.previousPlan = variant("mid", ["a", "c"])
        verify(review.changesExpanded)
        laidOut()
        verify(review.changeHeight > 0)
        mouseClick(byName("ai-pack-changes-header"))
        // Clearing both, plan first, leaves it as it was.
        review.plan = null
        review.previousPlan = null
        verify(!review.changesExpanded)
    }

    function test_icon_rule_data() {
        return [
            { tag: "web", icon: "https://cdn.example/a.png", shown: "https://cdn.example/a.png" },
            { tag: "asset", icon: "/assets/minecraft.svg", shown: "/assets/minecraft.svg" },
            { tag: "asset escape", icon: "/assets/../secret.png", shown: "" },
            { tag: "host-less file", icon: "file:///etc/passwd", shown: "" },
            { tag: "plain http", icon: "http://cdn.example/a.png", shown: "" },
            { tag: "data url", icon: "data:image/png;base64,AAAA", shown: "" },
            { tag: "not text", icon: 42, shown: "" }
        ]
    }

    function test_icon_rule(data) {
        show({ name: "v", gameVersion: "1.21.1", loader: "fabric", mods: [mod("m", { icon: data.icon })] })
        compare(Quick.byType(byName("ai-pack-mod-m"), "ContentImage").source, data.shown)
        compare(Quick.byType(byName("ai-pack-variant-0"), "ContentImage").source, data.shown)
    }
}
