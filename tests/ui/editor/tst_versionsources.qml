import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The version sources dialog over the real store and the fake core.
TestCase {
    id: testCase
    name: "VersionSources"
    when: windowShown

    readonly property var rows: [
        { id: "mojang", name: "Mojang", url: "https://piston-meta.example/list.json" },
        { id: "betacraft", name: "BetaCraft", url: "https://beta.example/list.json" },
        { id: "repo-0123456789ab", name: "Mine", url: "https://mine.example/list.json" }
    ]

    property var store: null
    property var dialog: null
    property var events: []

    function init() {
        fakes.reset()
        i18n.messages = {}
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false } })
        const component = Qt.createComponent("VynLauncher", "VersionSources")
        verify(component.status === Component.Ready, component.errorString())
        dialog = component.createObject(store.contentItem, { store: store })
        events = []
        dialog.changed.connect(() => events = events.concat(["changed"]))
        dialog.selected.connect(source => events = events.concat(["selected:" + source.id]))
    }

    function cleanup() {
        if (dialog)
            dialog.destroy()
        if (store)
            store.destroy()
        dialog = null
        store = null
    }

    function field(name) { return findChild(dialog, name) || Quick.byName(dialog.contentItem, name) }
    function pending(action) { return Quick.lastCall("minecraft", action) }
    function count(action) { return Quick.calls("minecraft", action).length }

    function showWith(list) {
        dialog.show()
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        core.reply(pending("version_sources").id, list)
        compare(dialog.request, 0)
    }

    function test_listAndRemoveButtons() {
        showWith(rows)
        compare(dialog.sources.length, 3)
        const list = field("version-source-list")
        tryCompare(list, "count", 3, Quick.ms(5000))
        verify(!field("version-source-remove-mojang").visible)
        verify(!field("version-source-remove-betacraft").visible)
        verify(field("version-source-remove-repo-0123456789ab").visible)
    }

    function test_addButtonFollowsTheFields_data() {
        return [
            { tag: "both empty", name: "", url: "", enabled: false },
            { tag: "blank name", name: "   ", url: "https://a.example/x.json", enabled: false },
            { tag: "blank address", name: "Mine", url: "  ", enabled: false },
            { tag: "both filled", name: "Mine", url: "https://a.example/x.json", enabled: true },
            { tag: "surrounding blanks", name: "  Mine ", url: " https://a.example/x.json ", enabled: true }
        ]
    }

    function test_addButtonFollowsTheFields(data) {
        showWith(rows)
        field("version-source-name").text = data.name
        field("version-source-url").text = data.url
        compare(field("version-source-add").enabled, data.enabled)
        // Return in the address field adds exactly when the button would.
        field("version-source-url").accepted()
        compare(count("version_source_save"), data.enabled ? 1 : 0)
        if (data.enabled)
            compare(pending("version_source_save").args.args, { name: data.name, url: data.url })
    }

    function test_addSucceeds() {
        showWith(rows)
        field("version-source-name").text = "New"
        field("version-source-url").text = "https://new.example/list.json"
        dialog.add()
        verify(dialog.busy)
        verify(!field("version-source-name").enabled)
        // A second add while one is in flight sends nothing.
        dialog.add()
        compare(count("version_source_save"), 1)
        const record = { id: "repo-aaaaaaaaaaaa", name: "New", url: "https://new.example/list.json" }
        core.reply(pending("version_source_save").id, record)
        compare(events, ["changed", "selected:repo-aaaaaaaaaaaa"])
        verify(!dialog.busy)
        tryCompare(dialog, "visible", false, Quick.ms(5000))
    }

    function test_addFails() {
        showWith(rows)
        field("version-source-name").text = "Local"
        field("version-source-url").text = "file:///etc/list.json"
        dialog.add()
        core.reply(pending("version_source_save").id, null, "A version source must be an HTTPS address")
        verify(!dialog.busy)
        compare(dialog.error, "A version source must be an HTTPS address")
        compare(field("version-source-url").text, "file:///etc/list.json")
        compare(dialog.sources.length, 3)
        compare(events, [])
        verify(dialog.visible)
        // Opening again starts clean but shows the last list until the new one comes.
        dialog.close()
        tryCompare(dialog, "visible", false, Quick.ms(5000))
        dialog.show()
        compare(dialog.error, "")
        compare(field("version-source-name").text, "")
        compare(dialog.sources.length, 3)
    }

    function test_remove() {
        showWith(rows)
        dialog.remove("repo-0123456789ab")
        verify(!field("version-source-remove-repo-0123456789ab").enabled)
        dialog.remove("repo-0123456789ab")
        compare(count("version_source_remove"), 1)
        const loadsBefore = count("version_sources")
        core.reply(pending("version_source_remove").id, null)
        compare(events, ["changed"])
        compare(count("version_sources"), loadsBefore + 1)
        core.reply(pending("version_sources").id, rows.slice(0, 2))
        compare(dialog.sources.length, 2)

        dialog.remove("repo-0123456789ab")
        core.reply(pending("version_source_remove").id, null, "not removable")
        compare(dialog.error, "not removable")
        compare(dialog.sources.length, 2)
    }

    function test_lateAnswers() {
        showWith(rows)
        // A reply of an earlier load is ignored and leaves the newer request standing.
        dialog.load()
        const first = pending("version_sources").id
        dialog.load()
        const second = pending("version_sources").id
        core.reply(first, [])
        compare(dialog.request, second)
        compare(dialog.sources.length, 3)
        core.reply(second, rows)
        compare(dialog.request, 0)

        // After closing, a late answer changes neither the dialog nor the store.
        field("version-source-name").text = "New"
        field("version-source-url").text = "https://new.example/list.json"
        dialog.add()
        dialog.close()
        verify(!dialog.busy)
        compare(dialog.request, 0)
        core.reply(pending("version_source_save").id, null, "too late")
        compare(dialog.error, "")
        compare(store.error, "")
        compare(events, [])
        compare(dialog.sources.length, 3)
    }
}
