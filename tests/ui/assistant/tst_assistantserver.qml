import QtQuick
import QtTest
import VynLauncher
import "../AssistantFixture.js" as Assistant
import "../../support/QuickFixture.js" as Quick
import ".."

// The assistant's server task over the fake core: the address field and the
// inspect button, the report's answer (also a stale one), the version and
// loader it proposes, and the instance it hands to the store.
TestCase {
    name: "AssistantServer"
    when: windowShown

    KitStandIn { id: kit }

    property var store: null
    property var dialog: null

    readonly property var forge: ({ id: "frg", name: "Frg", gameVersion: "1.20.1", loader: "forge" })

    function init() {
        store = Assistant.createStore(kit)
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        dialog = store.ensureAssistant()
        dialog.show(forge, "server")
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        Assistant.answerKeys()
    }

    function cleanup() {
        Assistant.finish(store)
        store = null
        dialog = null
    }

    function item(name) { return Quick.byName(dialog.contentItem, name) }
    function inspections() { return Quick.calls("minecraft", "server_inspect") }

    function type(text) {
        store.requestActivate()
        tryVerify(() => store.active, Quick.ms(5000))
        const field = item("ai-server-address")
        field.forceActiveFocus()
        tryVerify(() => field.activeFocus, Quick.ms(5000))
        for (const c of text)
            fakes.keyClick(store, c.toUpperCase().charCodeAt(0))
    }

    function report(fields) {
        return Object.assign({ address: "play.test", versions: ["1.20.1", "1.21.1"], loader: "forge",
                               advertisedMods: ["create"] }, fields || {})
    }

    function test_returnEqualsTheButton() {
        Assistant.answerVersions()
        type("  play.test ")
        compare(dialog.address, "  play.test ")
        fakes.keyClick(store, Qt.Key_Return)
        compare(inspections().length, 1)
        compare(inspections()[0].args.args, { address: "play.test" })
        core.reply(inspections()[0].id, report())
        verify(!store.busy)

        const button = item("ai-server-inspect")
        verify(button.enabled)
        mouseClick(button)
        compare(inspections().length, 2)
        compare(inspections()[1].args.args, { address: "play.test" })
    }

    function test_blankAddressSendsNothing() {
        type("   ")
        verify(!item("ai-server-inspect").enabled)
        fakes.keyClick(store, Qt.Key_Return)
        dialog.inspectServer()
        compare(inspections().length, 0)
        verify(!store.busy)
    }

    function test_addressIsCutAt255() {
        dialog.editAddress("a".repeat(300))
        compare(dialog.address.length, 255)
        dialog.inspectServer()
        compare(inspections()[0].args.args.address.length, 255)
    }

    function test_editDropsTheReport() {
        Assistant.answerVersions()
        dialog.editAddress("play.test")
        dialog.inspectServer()
        core.reply(inspections()[0].id, report())
        verify(dialog.hasReport)
        const before = dialog.epoch
        type("x")
        compare(dialog.address, "play.testx")
        verify(!dialog.hasReport)
        verify(dialog.epoch > before)
    }

    function test_staleAnswerStillClearsBusy_data() {
        return [{ tag: "answer", error: "" }, { tag: "error", error: "unreachable" }]
    }

    function test_staleAnswerStillClearsBusy(data) {
        Assistant.answerVersions()
        dialog.editAddress("play.test")
        dialog.inspectServer()
        verify(store.busy)
        compare(dialog.operation, "copy.serverImport.checkingServer")
        verify(dialog.busy)
        dialog.clearResults()
        core.reply(inspections()[0].id, data.error === "" ? report() : null, data.error)
        verify(!store.busy)
        compare(dialog.operation, "")
        verify(!dialog.hasReport)
        compare(dialog.actionError, "")
    }

    function test_errorShows() {
        Assistant.answerVersions()
        dialog.editAddress("play.test")
        dialog.inspectServer()
        core.reply(inspections()[0].id, null, "unreachable")
        compare(dialog.actionError, "unreachable")
        compare(item("ai-error").text, "unreachable")
    }

    function test_lateVersionList() {
        dialog.editAddress("play.test")
        dialog.inspectServer()
        core.reply(inspections()[0].id, report({ versions: ["1.21.1", "1.20.1"] }))
        compare(dialog.version, "", "no list yet")
        Assistant.answerVersions()
        compare(dialog.version, "1.21.1", "the list's first accepted version")
        verify(item("ai-target-panel").expanded)
    }

    function test_loaderTable_data() {
        return [
            { tag: "forge", loader: "forge", want: "forge" },
            { tag: "neoforge", loader: "neoforge", want: "neoforge" },
            { tag: "fabric", loader: "fabric", want: "fabric" },
            { tag: "quilt", loader: "quilt", want: "quilt" },
            { tag: "unknown", loader: "unknown", want: "vanilla" },
            { tag: "missing", loader: undefined, want: "vanilla" }
        ]
    }

    function test_loaderTable(data) {
        Assistant.answerVersions()
        dialog.editAddress("play.test")
        dialog.inspectServer()
        core.reply(inspections()[0].id, report({ loader: data.loader }))
        compare(dialog.loader, data.want)
        compare(dialog.generateButton.enabled, data.want !== "vanilla")
    }

    function test_applyWithoutAPlanSendsServerCreate() {
        Assistant.answerVersions()
        dialog.editAddress("play.test")
        dialog.inspectServer()
        core.reply(inspections()[0].id, report({ loader: "fabric" }))
        const apply = item("ai-apply-plan")
        verify(apply.visible && apply.enabled)
        mouseClick(apply)
        compare(Quick.lastCall("minecraft", "server_create").args.args,
                { address: "play.test", name: "play.test", gameVersion: "1.21.1", loader: "fabric" })
    }
}
