import QtQuick
import QtTest
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick
import ".."

// The shared-link dialog and its config picker over the real window and the
// fake core: modes and openers, the channel-link prefix, the transfer rule,
// the import's single hand-over and retry check, late answers, and the
// picker's selection rules.
TestCase {
    id: testCase
    name: "DnaDialog"
    when: windowShown

    KitStandIn { id: kit }

    property var store: null
    property var dialog: null

    readonly property var alpha: ({ id: "alpha", name: "Alpha", gameVersion: "1.21.1", loader: "fabric" })
    readonly property string base: "https://" + store.hostEnv.linkHost + "/"
    readonly property var manifest: ({ name: "Pack", gameVersion: "1.21.1", loader: "fabric",
                                       files: [{ kind: "mod", projectId: "sodium", versionId: "s1", title: "Sodium" },
                                               { kind: "shader", projectId: "glow", versionId: "g1", title: "Glow", enabled: false }],
                                       missing: [] })

    Component {
        id: standalone
        DnaDialogProbe {}
    }

    function init() {
        // The config list is filled while the dialog is built: no assignment of nothing.
        failOnWarning(/Cannot assign/)
        fakes.reset()
        i18n.messages = Fixture.messages
        store = Fixture.createStore(kit)
        Fixture.answerContext({ settings: { intro: false, onboardingComplete: true, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
    }

    function cleanup() {
        if (store) {
            store.busy = false
            store.destroy()
        }
        store = null
        dialog = null
    }

    function answer(action, value, error) { return Quick.answer("minecraft", action, value, error) }

    function open(instance, link) {
        store.showDna(instance, link || "")
        dialog = store.surfaces.dnaDialog
        verify(dialog)
        tryCompare(dialog, "opened", true, Quick.ms(5000))
    }

    function item(name) { return Quick.byName(dialog.contentItem, name) }

    function test_modesAndOpeners() {
        open(null)
        compare(dialog.mode, "import")
        verify(!Quick.lastCall("minecraft", "dna_configs"))
        verify(!item("dna-inspect").enabled)
        dialog.editLink("   ")
        dialog.inspect()
        verify(!Quick.lastCall("minecraft", "dna_preview"))
        dialog.close()

        open(alpha)
        compare(dialog.mode, "share")
        answer("dna_configs", [{ path: "config/a.json", group: "a", modTitle: "A", size: 3 }])
        answer("pack_channel_info", null)
        compare(dialog.configs.length, 1)
        compare(dialog.manifest, null)
        verify(!Quick.lastCall("minecraft", "dna_describe"))
        verify(!item("dna-create-link").enabled)
        // Before the first look the empty list says what to press.
        const empty = item("dna-content-empty")
        verify(empty.visible)
        compare(empty.text, store.t("dna.contentEmpty").replace("{action}", store.t("copy.dnaDialog.showContent")))
        mouseClick(item("dna-inspect"))
        answer("dna_describe", manifest)
        compare(dialog.manifest.name, "Pack")
        verify(!empty.visible, "the rows stand in for it")
        verify(item("dna-create-link").enabled)
        // A new description asks for its icons once per project.
        compare(Quick.lastCall("minecraft", "dna_icons").args.args.projects, ["sodium", "glow"])
    }

    function test_channelPrefix_data() {
        return [
            { tag: "channel", path: "c/abc", action: "pack_channel_preview" },
            { tag: "share link", path: "d/abc", action: "dna_preview" },
            { tag: "other case", path: "C/abc", action: "dna_preview" }
        ]
    }

    function test_channelPrefix(data) {
        open(null, "  " + base + data.path + " ")
        const call = answer(data.action, data.action === "pack_channel_preview"
                                         ? { manifest: manifest, channel: { name: "Sky", revision: 3 } } : manifest)
        compare(call.args.args.link, base + data.path)
        compare(dialog.manifest.name, "Pack")
        compare(dialog.channelImport !== null, data.action === "pack_channel_preview")
        dialog.restore()
        verify(Quick.lastCall("minecraft", data.action === "pack_channel_preview" ? "pack_channel_subscribe" : "dna_import"))
    }

    function test_canTransfer_data() {
        return [
            { tag: "no entries", files: [], source: null, missing: [], accept: false, configs: 0, can: false },
            { tag: "no entries, official source", files: [], source: { id: "mojang" }, missing: [], accept: false, configs: 0, can: false },
            { tag: "no entries, other source", files: [], source: { id: "repo-old", name: "Old" }, missing: [], accept: false, configs: 0, can: true },
            { tag: "missing refused", files: manifest.files, source: null, missing: [{ title: "X" }], accept: false, configs: 0, can: false },
            { tag: "missing accepted", files: manifest.files, source: null, missing: [{ title: "X" }], accept: true, configs: 0, can: true },
            { tag: "100 configs", files: manifest.files, source: null, missing: [], accept: false, configs: 100, can: true },
            { tag: "101 configs", files: manifest.files, source: null, missing: [], accept: false, configs: 101, can: false }
        ]
    }

    function test_canTransfer(data) {
        open(alpha)
        answer("dna_configs", [])
        answer("pack_channel_info", null)
        dialog.inspect()
        const described = { name: "P", gameVersion: "1.21.1", files: data.files, missing: data.missing }
        if (data.source)
            described.versionSource = data.source
        answer("dna_describe", described)
        dialog.acceptMissing = data.accept
        const paths = []
        for (let i = 0; i < data.configs; ++i)
            paths.push("config/" + i + ".json")
        dialog.selectedConfigs = paths
        compare(dialog.canTransfer, data.can)
        compare(dialog.configLimitExceeded, data.configs > 100)
        compare(item("dna-error-scroll").visible, data.configs > 100)
        const before = core.calls.length
        dialog.publish(false)
        dialog.publish(true)
        if (data.configs > 100)
            compare(core.calls.length, before)
    }

    function test_shareThenChoicesDropTheLink() {
        open(alpha)
        answer("dna_configs", [])
        answer("pack_channel_info", null)
        dialog.inspect()
        answer("dna_describe", manifest)
        dialog.publish(false)
        const call = answer("dna_share", { url: base + "d/xyz", manifest: manifest })
        compare(call.args.args.icon, true)
        compare(dialog.shared, base + "d/xyz")
        dialog.copied = true
        dialog.includeIcon = false
        Quick.byName(dialog.contentItem, "dna-config-picker").chosen(["config/a.json"])
        compare(dialog.shared, "")
        compare(dialog.copied, false)
        // Publishing needs no description.
        dialog.reset()
        dialog.publish(true)
        answer("pack_channel_publish", { url: base + "c/chan", revision: 2 })
        compare(dialog.channel.role, "author")
        compare(dialog.channel.channel.revision, 2)
        compare(dialog.shared, base + "c/chan")
    }

    function test_importHandsOverOnceAndRetryCheck() {
        open(null, base + "d/abc")
        answer("dna_preview", manifest)
        const imported = []
        dialog.imported.connect(value => imported.push(value))
        dialog.restore()
        const call = Quick.lastCall("minecraft", "dna_import")
        compare(call.args.args.portable, true)
        core.reply(call.id, { id: "new-one" }, "")
        compare(imported.length, 1)
        compare(imported[0].id, "new-one")
        tryCompare(dialog, "opened", false, Quick.ms(5000))
        verify(!store.busy)
    }

    function test_lateAnswersAfterClose() {
        open(alpha)
        dialog.close()
        answer("dna_configs", [{ path: "config/late.json" }])
        compare(dialog.configs.length, 0)
    }

    function test_createdOnItsOwn() {
        const made = standalone.createObject(store.overlayLayer, { store: store, manifest: manifest })
        verify(made)
        made.open()
        verify(made.canTransfer)
        const icons = Quick.lastCall("minecraft", "dna_icons")
        verify(icons)
        compare(icons.args.args.projects, ["sodium", "glow"])
        made.destroy()
        wait(0)
        core.reply(icons.id, { sodium: "https://cdn.example.net/s.png" }, "")
        verify(!store.busy)
    }

    // The picker's rules.
    function test_pickerSelection() {
        open(alpha)
        answer("dna_configs", [
            { path: "config/zeta/z.json", group: "zeta", modTitle: "Zeta" },
            { path: "config/top.txt" },
            { path: "config/alpha/a.json", group: "alpha", modTitle: "Alpha mod" },
            { path: "config/alpha/b.json", group: "alpha", modTitle: "Alpha mod" },
            { path: "constructor", group: "alpha", modTitle: "Alpha mod" }
        ])
        answer("pack_channel_info", null)
        dialog.panel = "configs"
        const picker = Quick.byName(dialog.contentItem, "dna-config-picker")
        compare(picker.grouped.map(g => g.id), ["alpha", "zeta", "other"])
        compare(picker.selectedLookup["constructor"], undefined)
        picker.toggle(["config/alpha/a.json"])
        compare(dialog.selectedConfigs, ["config/alpha/a.json"])
        // A group with one chosen file: the rest are added, then all removed.
        picker.toggle(picker.grouped[0].files.map(f => f.path))
        compare(dialog.selectedConfigs, ["config/alpha/a.json", "config/alpha/b.json", "constructor"])
        picker.toggle(picker.grouped[0].files.map(f => f.path))
        compare(dialog.selectedConfigs, [])
        // Select-all under a search keeps the hidden files' state.
        dialog.selectedConfigs = ["config/top.txt"]
        picker.query = "zeta"
        compare(picker.visibleFiles.length, 1)
        // The toolbar counts the one file in the singular.
        verify(i18n.useCatalogue("en"))
        tryVerify(() => Quick.findItem(picker, entry => entry.text === "1 file") !== null, Quick.ms(5000))
        mouseClick(Quick.byName(picker, "dna-config-select-all"))
        compare(dialog.selectedConfigs, ["config/top.txt", "config/zeta/z.json"])
        picker.query = ""
        picker.disclose("alpha")
        compare(picker.rows().map(r => r.id).slice(0, 4), ["group/alpha", "file/config/alpha/a.json", "file/config/alpha/b.json", "file/constructor"])
        tryVerify(() => Quick.byName(picker, "dna-config-group-check-alpha") !== null, Quick.ms(5000))
        const group = Quick.byName(picker, "dna-config-group-check-alpha")
        compare(group.checked, false)
        dialog.selectedConfigs = ["config/alpha/b.json"]
        compare(group.partial, true)
        tryVerify(() => Quick.byName(picker, "dna-config-file-check-config/alpha/b.json") !== null, Quick.ms(5000))
        compare(Quick.byName(picker, "dna-config-file-check-config/alpha/b.json").checked, true)
    }

    function test_pickerDropsBadRecords() {
        open(alpha)
        ignoreWarning(/left out/)
        answer("dna_configs", [{ path: "config/a.json" }, { group: "x" }, { path: "config/a.json", group: "y" }])
        answer("pack_channel_info", null)
        const picker = Quick.byName(dialog.contentItem, "dna-config-picker")
        compare(picker.visibleFiles.length, 1)
        compare(picker.grouped.map(g => g.id), ["other"])
    }
}
