import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The instance editor over the real store and the fake core: opening, the
// draft, saving, the game section's sources and versions, and late answers.
TestCase {
    id: testCase
    name: "InstanceEditor"
    when: windowShown

    readonly property var sourceRows: [
        { id: "mojang", name: "Mojang", url: "https://official.example/list.json" },
        { id: "betacraft", name: "BetaCraft", url: "https://beta.example/list.json" },
        { id: "repo-0123456789ab", name: "Mine", url: "https://mine.example/list.json" }
    ]
    readonly property var versionRows: [
        { id: "24w46a", label: "24w46a", type: "snapshot" },
        { id: "1.21.4", label: "1.21.4", type: "release" },
        { id: "1.21.3", label: "", type: "release" }
    ]
    readonly property var newColors: ["blue", "mint", "amethyst", "rose", "amber", "cyan", "teal", "emerald",
                                      "lime", "orange", "red", "violet", "indigo", "silver"]

    property var store: null
    property var editor: null
    property var savedIds: []

    function init() {
        fakes.reset()
        i18n.messages = { "instances.create": "New instance", "navigation.settings": "Settings" }
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false } })
        editor = makeEditor(store, store.contentItem)
        savedIds = []
    }

    function cleanup() {
        if (editor)
            editor.destroy()
        if (store)
            store.destroy()
        editor = null
        store = null
    }

    function makeEditor(withStore, parentItem) {
        // By its path in the module's resources, as the self-checks load it.
        const component = Qt.createComponent("qrc:/qt/qml/VynLauncher/qml/InstanceEditor.qml")
        verify(component.status === Component.Ready, component.errorString())
        const made = component.createObject(parentItem, { store: withStore })
        made.saved.connect(instance => savedIds = savedIds.concat([instance.id]))
        return made
    }

    function item(name) { return findChild(editor, name) || Quick.byName(editor.contentItem, name) }
    function calls(action) { return Quick.calls("minecraft", action) }
    function pending(action) { return Quick.lastCall("minecraft", action) }

    function answerOpening(sources, versions) {
        core.reply(pending("version_sources").id, sources)
        core.reply(pending("versions").id, versions)
    }

    function test_createDefaults() {
        editor.create()
        tryCompare(editor, "opened", true, Quick.ms(5000))
        const d = editor.draft
        compare([d.id, d.name, d.group, d.gameVersion, d.loader, d.loaderVersion, d.memory, d.width, d.height, d.cardStyle,
                 d.iconUrl, d.lastPlayed], ["", "", "", "", "fabric", "", 4, 1280, 720, "accent", "", 0])
        compare(d.jvmArgs, [])
        verify(newColors.indexOf(d.color) >= 0, d.color)
        verify(d.versionSource === undefined)
        // A random composed icon in the new colour.
        verify(d.icon.startsWith("data:image/png;base64,"))
        compare(d.iconScene.color, String(store.instanceColor(d)))
        compare(editor.title, "New instance")
        compare(item("instance-editor-name").text, "New instance")
        verify(item("instance-editor-icon").enabled)
        compare(pending("versions").args.args.source, null)
        compare(calls("version_sources").length, 1)

        // The first release is the default, with its label (or its id without one).
        answerOpening(sourceRows, versionRows)
        compare(editor.draft.gameVersion, "1.21.4")
        compare(editor.draft.versionLabel, "1.21.4")
        compare(item("instance-editor-version").text, "1.21.4")
    }

    function test_defaultVersion_data() {
        return [
            { tag: "first release", stored: "", rows: versionRows, version: "1.21.4", label: "1.21.4" },
            { tag: "release without label", stored: "", rows: versionRows.slice(2), version: "1.21.3", label: "1.21.3" },
            { tag: "no release: first row", stored: "", rows: [{ id: "b1.7.3", type: "old_beta" }, { id: "a1.2.6" }],
              version: "b1.7.3", label: "b1.7.3" },
            { tag: "empty list", stored: "", rows: [], version: "", label: "" },
            { tag: "stored version kept though missing", stored: "1.16.5", storedLabel: "1.16.5 Nether", rows: versionRows,
              version: "1.16.5", label: "1.16.5 Nether" }
        ]
    }

    function test_defaultVersion(data) {
        editor.edit({ id: data.stored ? "i1" : "", name: "A", gameVersion: data.stored, versionLabel: data.storedLabel || "",
                      loader: "fabric" })
        // The stored label shows before the versions load.
        compare(item("instance-editor-version").text, data.storedLabel || "")
        answerOpening(sourceRows, data.rows)
        compare(editor.draft.gameVersion, data.version)
        compare(editor.versionLabel(), data.label)
        compare(item("instance-editor-save").enabled, data.version !== "")
    }

    function test_saveAndEnter_data() {
        const rows = []
        for (const name of ["", "  ", "A"]) {
            for (const version of ["", "1.21"]) {
                for (const busy of [false, true])
                    rows.push({ tag: JSON.stringify(name) + " " + JSON.stringify(version) + (busy ? " busy" : ""),
                                name: name, version: version, busy: busy,
                                enabled: name.trim() !== "" && version !== "" && !busy })
            }
        }
        return rows
    }

    function test_saveAndEnter(data) {
        editor.create()
        answerOpening(sourceRows, [])
        editor.patch({ name: data.name, gameVersion: data.version })
        editor.busy = data.busy
        compare(item("instance-editor-save").enabled, data.enabled)
        item("instance-name").accepted()
        compare(calls("save").length, data.enabled ? 1 : 0)
    }

    function test_saveSendsTheWholeDraftOnce() {
        const record = { id: "i1", name: "Kept", gameVersion: "1.20.1", loader: "forge", group: "Old",
                         fromTheCore: { nested: [1, 2] }, lastPlayed: 99 }
        editor.edit(record)
        answerOpening(sourceRows, versionRows)
        editor.patch({ name: "Renamed" })
        compare(record.name, "Kept")
        editor.save()
        editor.save()
        compare(calls("save").length, 1)
        verify(editor.busy)
        verify(!item("instance-editor-body").enabled)
        verify(!item("instance-editor-cancel").enabled)
        const sent = pending("save").args.args.instance
        compare(sent.fromTheCore, { nested: [1, 2] })
        compare(sent.name, "Renamed")
        compare(sent.lastPlayed, 99)

        core.reply(pending("save").id, Object.assign({}, sent))
        compare(savedIds, ["i1"])
        verify(!editor.busy)
        tryCompare(editor, "visible", false, Quick.ms(5000))
    }

    function test_failedSaveKeepsTheDraft() {
        editor.edit({ id: "i1", name: "Kept", gameVersion: "1.20.1", loader: "fabric" })
        answerOpening(sourceRows, versionRows)
        const before = JSON.stringify(editor.draft)
        editor.save()
        core.reply(pending("save").id, null, "Cannot save the instance: \"name\" is empty")
        verify(!editor.busy)
        compare(editor.error, "Cannot save the instance: \"name\" is empty")
        verify(item("instance-editor-error").visible)
        compare(JSON.stringify(editor.draft), before)
        verify(editor.visible)
        compare(store.error, "")
        verify(item("instance-editor-save").enabled)
        // The reload button offers itself for any error and clears it.
        const reload = item("instance-versions-reload")
        editor.changeSection("game")
        tryCompare(editor, "displayedSection", "game", Quick.ms(5000))
        verify(reload.visible)
        mouseClick(reload)
        compare(editor.error, "")
        compare(editor.versionRequest, pending("versions").id)
    }

    // The move back is what the library's undo offers after the save.
    function test_groupMoveOnlyWhenEditing_data() {
        return [
            { tag: "edited, group changed", id: "i1", from: "Old", to: "New", undo: { kind: "group", id: "i1", group: "Old" } },
            { tag: "new instance", id: "", from: "", to: "New", undo: null }
        ]
    }

    function test_groupMoveOnlyWhenEditing(data) {
        editor.edit({ id: data.id, name: "A", gameVersion: "1.21", loader: "vanilla", group: data.from })
        editor.patch({ group: data.to })
        editor.save()
        core.reply(pending("save").id, { id: data.id || "made", name: "A", group: data.to })
        const undo = store.undoState
        compare(undo ? { kind: undo.kind, id: undo.id, group: undo.group } : null, data.undo)
    }

    function test_versionAnswersOutOfOrderAndAfterClose() {
        editor.create()
        const first = pending("versions").id
        core.reply(pending("version_sources").id, sourceRows)
        editor.chooseSource("betacraft")
        const second = pending("versions").id
        verify(second !== first)
        core.reply(second, [{ id: "b1.7.3", type: "old_beta" }])
        core.reply(first, versionRows)
        compare(editor.versions.length, 1)
        compare(editor.draft.gameVersion, "b1.7.3")

        // Closing drops the answer and its error; opening again asks anew.
        editor.loadVersions()
        const third = pending("versions").id
        const epoch = editor.editEpoch
        editor.close()
        verify(editor.editEpoch > epoch)
        compare(editor.versionRequest, 0)
        core.reply(third, null, "offline")
        compare(editor.error, "")
        compare(store.error, "")
        compare(editor.versions.length, 0)
        tryCompare(editor, "visible", false, Quick.ms(5000))
        editor.create()
        verify(pending("versions").id > third)
    }

    function test_chooseSource_data() {
        return [
            { tag: "another source", id: "betacraft", source: "betacraft", loader: "vanilla", external: true, sends: true },
            { tag: "user source", id: "repo-0123456789ab", source: "repo-0123456789ab", loader: "vanilla", external: true, sends: true },
            { tag: "back to the official one", id: "mojang", source: null, loader: "quilt", external: false, sends: true },
            { tag: "unknown id", id: "nowhere", source: "keep", loader: "quilt", external: false, sends: false }
        ]
    }

    function test_chooseSource(data) {
        editor.edit({ id: "i1", name: "A", gameVersion: "1.21.4", versionLabel: "1.21.4", loader: "quilt", loaderVersion: "0.27" })
        answerOpening(sourceRows, versionRows)
        editor.error = "old error"
        const before = calls("versions").length
        editor.chooseSource(data.id)
        compare(calls("versions").length, before + (data.sends ? 1 : 0))
        if (!data.sends) {
            compare(editor.draft.gameVersion, "1.21.4")
            compare(editor.error, "old error")
            return
        }
        compare(editor.error, "")
        compare(editor.draft.versionSource ? editor.draft.versionSource.id : null, data.source)
        compare([editor.draft.gameVersion, editor.draft.versionLabel, editor.draft.loader, editor.draft.loaderVersion],
                ["", "", data.loader, ""])
        compare(editor.externalSource, data.external)
        compare(pending("versions").args.args.source ? pending("versions").args.args.source.id : null, data.source)
        editor.changeSection("game")
        tryCompare(editor, "displayedSection", "game", Quick.ms(5000))
        compare(item("instance-loader-vanilla").enabled, true)
        compare(item("instance-loader-fabric").enabled, !data.external)
        compare(item("instance-loader-version").visible, data.loader !== "vanilla")
    }

    function test_removedSourceStaysOffered() {
        const gone = { id: "repo-ffffffffffff", name: "Gone", url: "https://gone.example/list.json" }
        editor.edit({ id: "i1", name: "A", gameVersion: "1.0", loader: "vanilla", versionSource: gone })
        compare(pending("versions").args.args.source.id, "repo-ffffffffffff")
        answerOpening(sourceRows, [])
        compare(editor.sources.map(s => s.id), ["mojang", "betacraft", "repo-0123456789ab", "repo-ffffffffffff"])
        compare(item("instance-version-source").value, "repo-ffffffffffff")
    }

    function test_newSourceFromTheDialog() {
        editor.edit({ id: "i1", name: "A", gameVersion: "1.21.4", loader: "fabric" })
        answerOpening(sourceRows, versionRows)
        const manager = findChild(editor, "version-source-manager")
        const added = { id: "repo-aaaaaaaaaaaa", name: "New", url: "https://new.example/list.json" }
        manager.selected(added)
        compare(editor.draft.versionSource.id, "repo-aaaaaaaaaaaa")
        compare([editor.draft.gameVersion, editor.draft.loader], ["", "vanilla"])
        core.reply(pending("version_sources").id, sourceRows.concat([added]))
        core.reply(pending("versions").id, [{ id: "1.0-custom", type: "release" }])
        compare(editor.draft.gameVersion, "1.0-custom")
        compare(editor.sources.length, 4)
    }

    function test_pickedVersionAndLoader() {
        editor.edit({ id: "i1", name: "A", gameVersion: "1.21.4", loader: "fabric", loaderVersion: "0.16.9" })
        answerOpening(sourceRows, versionRows)
        const picker = item("instance-version-picker")
        picker.chosen("1.21.3")
        compare([editor.draft.gameVersion, editor.draft.versionLabel], ["1.21.3", "1.21.3"])
        picker.chosen("9.9-gone")
        compare([editor.draft.gameVersion, editor.draft.versionLabel], ["9.9-gone", "9.9-gone"])
        editor.changeSection("game")
        tryCompare(editor, "displayedSection", "game", Quick.ms(5000))
        mouseClick(item("instance-loader-neoforge"))
        compare([editor.draft.loader, editor.draft.loaderVersion], ["neoforge", ""])
        // The picker waits for the versions.
        editor.loadVersions()
        verify(!picker.enabled)
        core.reply(pending("versions").id, versionRows)
        verify(picker.enabled)
    }

    function test_sectionFade() {
        editor.create()
        editor.changeSection("general")
        compare(editor.displayedSection, "general")
        editor.changeSection("game")
        compare(editor.section, "game")
        compare(editor.displayedSection, "general")
        editor.changeSection("java")
        tryCompare(editor, "displayedSection", "java", Quick.ms(5000))
        tryCompare(item("instance-editor-body"), "opacity", 1, Quick.ms(5000))
        compare(editor.section, "java")
    }
}
