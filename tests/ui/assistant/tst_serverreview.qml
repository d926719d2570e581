import QtQuick
import QtTest
import VynLauncher
import "../AssistantFixture.js" as Assistant
import "../../support/QuickFixture.js" as Quick
import ".."

// The server import review over the real window: the report's facts, the
// published mods as chips, and the variants and mods of a plan.
TestCase {
    id: testCase
    name: "ServerImportReview"
    width: 700
    height: 1400
    visible: true
    when: windowShown

    KitStandIn { id: kit }
    Component { id: reviewComponent; ServerImportReview { width: 640 } }

    property var store: null
    property var review: null
    property var chosenIndexes: []
    property var toggledIds: []

    // Layouts place their items before the next frame; geometry and clicks wait for that.
    function laidOut() {
        verify(waitForPolish(testCase.Window.window))
    }

    function init() {
        store = Assistant.createStore(kit)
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
    }

    function byName(name) {
        laidOut()
        return Quick.byName(review, name)
    }

    function all(name) {
        laidOut()
        return Quick.findAll(review, item => item.objectName === name && item.visible)
    }

    function facts() {
        laidOut()
        return Quick.findAll(review, item => item.objectName === "ai-server-fact").map(row => [row.label, row.value])
    }

    function names(count) {
        const list = []
        for (let i = 0; i < count; ++i)
            list.push("mod-" + i)
        return list
    }

    function test_facts_data() {
        return [
            { tag: "nothing said", report: { address: "a.example", loader: "unknown" },
              values: ["copy.minecraftLauncher.notSpecified", "copy.serverImport.notSpecified", "copy.serverImport.noListProvided"],
              error: false, noList: true, closing: false },
            { tag: "loader as sent", report: { address: "a.example", loader: "neoforge", advertisedVersion: "1.20.1",
                                               advertisedMods: ["a", "b"] },
              values: ["1.20.1", "neoforge", "2"], error: false, noList: false, closing: true },
            { tag: "unreadable list", report: { address: "a.example", loader: "forge", advertisedVersion: "1.20.1",
                                                modListError: "bad format", advertisedMods: [] },
              values: ["1.20.1", "forge", "copy.serverImport.notRead"], error: true, noList: false, closing: false },
            { tag: "truncated", report: { address: "a.example", loader: "forge", truncated: true, advertisedMods: ["a"] },
              values: ["copy.minecraftLauncher.notSpecified", "forge", "1"], error: false, noList: false, closing: true }
        ]
    }

    function test_facts(data) {
        review.report = data.report
        compare(facts(), [
            ["interface.versionInStatus", data.values[0]],
            ["interface.loaderInStatus", data.values[1]],
            ["interface.publishedMods", data.values[2]]
        ])
        compare(byName("ai-server-list-error").visible, data.error)
        compare(byName("ai-server-no-list").visible, data.noList)
        compare(byName("ai-server-closing").visible, data.closing)
        compare(byName("ai-server-truncated").visible, data.report.truncated === true)
        compare(byName("ai-server-chips").visible, (data.report.advertisedMods || []).length > 0)
    }

    function test_no_report() {
        compare(facts(), [])
        verify(!byName("ai-server-no-list").visible)
        compare(review.published, [])
    }

    function test_twelve_mods() {
        review.report = { address: "play.example", loader: "fabric", motd: "<b>Welcome</b>", advertisedMods: names(12) }
        compare(facts()[2][1], "12")
        compare(all("ai-server-chip").length, 12)
        verify(byName("ai-server-closing").visible)
        // The motd is plain text.
        compare(byName("ai-server-motd").textFormat, Text.PlainText)
        compare(byName("ai-server-motd").text, "<b>Welcome</b>")
    }

    function test_long_chip_is_elided() {
        const longName = "an-extremely-long-mod-name-".repeat(12)
        review.report = { address: "play.example", loader: "fabric", advertisedMods: ["short", longName] }
        const chips = all("ai-server-chip")
        const area = byName("ai-server-chips")
        compare(chips[1].width, area.width)
        verify(chips[1].label.truncated)
        verify(chips[0].width < area.width)
        verify(!chips[0].label.truncated)
    }

    function test_chip_area_scrolls() {
        review.report = { address: "play.example", loader: "fabric", advertisedMods: names(200) }
        const area = byName("ai-server-chips")
        compare(area.height, 160)
        verify(area.contentHeight > 160)
        // Chips are made near the visible part only, and follow the scroll.
        const made = () => Quick.findAll(area, item => item.objectName === "ai-server-chip")
        verify(made().length < 200)
        area.contentY = area.contentHeight - area.height
        laidOut()
        const last = made().map(chip => chip.label.text)
        verify(last.indexOf("mod-199") >= 0)
        verify(last.indexOf("mod-0") < 0)
    }

    function test_variants_data() {
        return [
            { tag: "one", count: 1, buttons: 0 },
            { tag: "two", count: 2, buttons: 2 }
        ]
    }

    function test_variants(data) {
        const variants = []
        for (let i = 0; i < data.count; ++i)
            variants.push({ name: i === 0 ? "Full" : "Essentials only", loader: "forge", mods: [{ projectId: "p" + i, slug: "s" + i }] })
        review.report = { address: "a.example", loader: "forge" }
        review.variants = variants
        review.plan = variants[0]
        review.selectedIndex = data.count - 1
        const buttons = all("ai-server-variant-0").concat(all("ai-server-variant-1"))
        compare(buttons.length, data.buttons)
        if (data.buttons === 0)
            return
        compare(buttons[0].width, buttons[1].width)
        verify(!buttons[0].selected)
        verify(buttons[1].selected)
        mouseClick(buttons[0])
        compare(chosenIndexes, [0])
    }

    function test_plan_rows() {
        review.report = { address: "a.example", loader: "forge" }
        review.selected = ["p1"]
        compare(byName("ai-server-mod-p1"), null)
        const plan = { name: "v", loader: "forge", mods: [{ projectId: "p1", slug: "one" }, { projectId: "p2", slug: "two", title: "Two" }] }
        review.plan = plan
        review.variants = [plan]
        laidOut()
        const first = byName("ai-server-mod-p1")
        const second = byName("ai-server-mod-p2")
        compare(first.Accessible.name, "one")
        compare(second.Accessible.name, "Two")
        compare(Quick.byName(first, "ai-server-mod-mark").name, "check")
        compare(Quick.byName(second, "ai-server-mod-mark").name, "plus")
        mouseClick(second)
        compare(toggledIds, ["p2"])
        review.plan = null
        compare(all("ai-server-mod-p1").length, 0)
    }

    function test_busy() {
        const variants = [{ name: "a", loader: "forge", mods: [{ projectId: "p", slug: "p" }] }, { name: "b", loader: "forge" }]
        review.report = { address: "a.example", loader: "forge" }
        review.variants = variants
        review.plan = variants[0]
        review.busy = true
        mouseClick(byName("ai-server-variant-1"))
        mouseClick(byName("ai-server-mod-p"))
        compare(chosenIndexes, [])
        compare(toggledIds, [])
    }
}
