import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick
import ".."

// The library organizer in the window's loader over the fake core: its count
// text, the rows a result ticks, and the apply chain of icon fetches and the
// one write, which stops at the first failure or a change of account.
TestCase {
    name: "Organizer"
    when: windowShown

    KitStandIn { id: kit }

    property var store: null
    property var organizer: null

    readonly property var library: [{ id: "a", name: "Alpha", group: "Old" }, { id: "b", name: "Beta" },
                                    { id: "c", name: "Gamma" }]

    function init() {
        fakes.reset()
        i18n.messages = Fixture.messages
        store = Fixture.createStore(kit)
        Fixture.answerContext({ settings: { intro: false, onboardingComplete: true, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        store.vynSession = session("acc1")
        store.reload(null)
        core.reply(Quick.lastCall("minecraft", "list").id, library)
        organizer = store.ensureOrganizer()
        verify(organizer)
        organizer.show()
        tryCompare(organizer, "opened", true, Quick.ms(5000))
        const keys = Quick.lastCall("ai_keys")
        if (keys)
            core.reply(keys.id, { mode: "launcher", selected: "xai", providers: [] })
    }

    function cleanup() {
        if (organizer && organizer.visible) {
            organizer.applying = false
            organizer.run.busy = false
            organizer.close()
        }
        store.busy = false
        store.destroy()
        store = null
        organizer = null
    }

    function row(id, fields) {
        return Object.assign({ id: id, group: "G " + id, color: "mint", icon: "https://cdn.vyn.test/" + id + ".png",
                               iconTitle: "Project " + id }, fields || {})
    }

    // A finished "organize" run answering these rows.
    function suggested(rows) {
        mouseClick(Quick.byName(organizer.contentItem, "organizer-generate"))
        const call = Quick.lastCall("launcher_ai")
        compare(call.args.action, "organize")
        core.reply(call.id, { instances: rows })
        compare(organizer.rows.length, rows.length)
    }

    // A web session of that account, as much of it as the window asks for.
    function session(id) {
        return { accountId: id, refreshSocial: function () {} }
    }

    // The icon fetches of the apply, not those of the row pictures.
    property int iconBaseline: 0
    function startApply() {
        iconBaseline = Quick.calls("minecraft", "icon").length
        organizer.apply()
    }
    function iconCalls() { return Quick.calls("minecraft", "icon").slice(iconBaseline) }
    function lastIcon() { const list = iconCalls(); return list[list.length - 1] }

    // The count goes through the language's plural rule: Russian's three forms here.
    function test_countText_data() {
        const forms = { one: [1, 21, 101], few: [2, 3, 4, 22, 104], many: [0, 5, 11, 12, 14, 25, 111] }
        const rows = []
        for (const form in forms) {
            for (const n of forms[form])
                rows.push({ tag: String(n), n: n, form: form })
        }
        return rows
    }

    function test_countText(data) {
        const words = { one: "сборка", few: "сборки", many: "сборок", other: "сборки" }
        i18n.configure("ru", false)
        i18n.messages = Object.assign({}, Fixture.messages, { "copy.libraryOrganizer.instance": words })
        const rows = []
        for (let i = 0; i < data.n; ++i)
            rows.push({ id: "i" + i, name: "I" + i })
        store.reload(null)
        core.reply(Quick.lastCall("minecraft", "list").id, rows)
        compare(organizer.instanceCount(), data.n + " " + words[data.form])
        compare(Quick.byName(organizer.contentItem, "organizer-generate").enabled, data.n > 0)
        i18n.configure("en", false)
    }

    function test_resultTicksEveryRowAgain() {
        suggested([row("a"), row("b")])
        organizer.toggle("a")
        organizer.toggle("zzz")
        compare(organizer.selected, ["b"])
        suggested([row("a"), row("b")])
        compare(organizer.selected, ["a", "b"])
        verify(Quick.byName(organizer.contentItem, "organizer-row-a"))
    }

    function test_iconsInRowOrderThenOneWrite() {
        suggested([row("a"), row("b"), row("c")])
        organizer.toggle("a")
        organizer.toggle("a") // now last in the selection, still first in row order
        iconBaseline = Quick.calls("minecraft", "icon").length
        mouseClick(Quick.byName(organizer.contentItem, "organizer-apply"))
        verify(store.busy && organizer.busy)
        for (const id of ["a", "b", "c"]) {
            compare(iconCalls().length, ["a", "b", "c"].indexOf(id) + 1, "one at a time")
            compare(lastIcon().args.args, { url: "https://cdn.vyn.test/" + id + ".png" })
            core.reply(lastIcon().id, "file:///pictures/" + id + ".png")
        }
        const write = Quick.lastCall("minecraft", "organize_apply")
        compare(write.args.args.instances.map(r => r.id + ":" + r.icon),
                ["a:file:///pictures/a.png", "b:file:///pictures/b.png", "c:file:///pictures/c.png"])
        compare(write.args.args.instances[0].iconTitle, "Project a", "other fields pass back")
        core.reply(write.id, null)
        core.reply(Quick.lastCall("minecraft", "list").id, library)
        verify(!store.busy)
        tryCompare(organizer, "visible", false, Quick.ms(5000))
    }

    function test_failedIconWritesNothing() {
        suggested([row("a"), row("b"), row("c")])
        startApply()
        core.reply(lastIcon().id, "file:///a.png")
        core.reply(lastIcon().id, null, "no picture")
        compare(iconCalls().length, 2)
        compare(Quick.calls("minecraft", "organize_apply").length, 0)
        compare(organizer.actionError, "no picture")
        verify(!organizer.applying && !store.busy)
        compare(organizer.selected, ["a", "b", "c"], "the player can apply again")
    }

    function test_iconsSentOnlyWhenHttpsAndWanted_data() {
        return [
            { tag: "icons off", icons: false, icon: "https://cdn.vyn.test/a.png", fetched: 0 },
            { tag: "not https", icons: true, icon: "http://cdn.vyn.test/a.png", fetched: 0 },
            { tag: "no icon", icons: true, icon: undefined, fetched: 0 },
            { tag: "https", icons: true, icon: "https://cdn.vyn.test/a.png", fetched: 1 }
        ]
    }

    function test_iconsSentOnlyWhenHttpsAndWanted(data) {
        suggested([row("a", { icon: data.icon })])
        if (!data.icons)
            Quick.byName(organizer.contentItem, "organizer-icons").clicked()
        compare(organizer.includeIcons, data.icons)
        startApply()
        compare(iconCalls().length, data.fetched)
        if (data.fetched)
            core.reply(lastIcon().id, "file:///a.png")
        compare(Quick.lastCall("minecraft", "organize_apply").args.args.instances[0].icon,
                data.fetched ? "file:///a.png" : "")
    }

    function test_accountChangeMidApply() {
        suggested([row("a"), row("b")])
        startApply()
        store.vynSession = session("acc2")
        core.reply(lastIcon().id, "file:///a.png")
        compare(iconCalls().length, 1)
        compare(Quick.calls("minecraft", "organize_apply").length, 0)
        compare(organizer.actionError, "copy.libraryOrganizer.accountChangedOpenTheOrganizerAgain")
        compare(organizer.rows, [])
        compare(organizer.selected, [])
        verify(!store.busy)
    }

    function test_failedReloadStillCloses() {
        suggested([row("a", { icon: "" })])
        startApply()
        core.reply(Quick.lastCall("minecraft", "organize_apply").id, null)
        core.reply(Quick.lastCall("minecraft", "list").id, null, "list failed")
        verify(!organizer.applying && !store.busy)
        tryCompare(organizer, "visible", false, Quick.ms(5000))
        compare(store.error, "list failed")
    }

    function test_replayWithoutIcons() {
        fakes.setStartFlag("captureOrganizerResult", { instances: [row("a"), row("b")] })
        fakes.setStartFlag("captureAutomatic", "organizer-no-icons")
        organizer.replay()
        fakes.setStartFlag("captureAutomatic", "")
        compare(organizer.selected, ["a", "b"])
        verify(!organizer.includeIcons)
        compare(organizer.run.steps.length, 1)
        compare(organizer.run.steps[0].phase, "done")
        verify(!organizer.trace.expanded)
    }

    function test_tenThousandRows() {
        const rows = []
        for (let i = 0; i < 10000; ++i)
            rows.push(row("r" + i))
        organizer.receive({ instances: rows })
        compare(organizer.selected.length, 10000)
        const list = Quick.byName(organizer.contentItem, "organizer-rows")
        tryVerify(() => list.count === 10000, Quick.ms(5000))
        const delegates = list.contentItem.children.filter(item => String(item.objectName).startsWith("organizer-row-"))
        verify(delegates.length > 0 && delegates.length <= 40, delegates.length)
        organizer.toggle("r5000")
        compare(organizer.selected.length, 9999)
    }

    // For a look by eye: the organizer with suggestions, build/screenshots/organizer-result.png.
    function test_screenshot() {
        verify(i18n.useCatalogue("en"))
        suggested([row("a", { color: "rose" }), row("b", { group: "Adventure", color: "teal", icon: "" }),
                   row("c", { color: "amber" })])
        organizer.toggle("b")
        const keys = Quick.lastCall("ai_keys")
        if (keys)
            core.reply(keys.id, { mode: "launcher", selected: "xai", providers: [] })
        tryCompare(organizer, "settled", true, Quick.ms(5000))
        wait(300)
        Quick.shoot(grabImage(store.contentItem), "organizer-result")
    }
}
