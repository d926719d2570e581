import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick
import ".."

// The instance name generator over the window's store and the fake core: the
// prompt it makes of a draft, the one browser verification per start, its
// cancel, the triggers that cancel it, and its place in the editor.
TestCase {
    name: "InstanceName"
    when: windowShown

    KitStandIn { id: kit }

    Component {
        id: generatorComponent
        InstanceName {}
    }

    SignalSpy { id: namedSpy; signalName: "named" }
    SignalSpy { id: failedSpy; signalName: "failed" }

    property var store: null
    property var generator: null

    function init() {
        fakes.reset()
        i18n.messages = Object.assign({
            "copy.instanceName.namePrefix": "; name: ", "copy.instanceName.modsPrefix": "; mods: ",
            "copy.instanceName.notInstalled": "none", "copy.captcha.verificationCancelled": "Cancelled"
        }, Fixture.messages)
        store = Fixture.createStore(kit)
        Fixture.answerContext({ settings: { intro: false, onboardingComplete: true, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        store.vynSession = session("acc1")
        generator = generatorComponent.createObject(null, { store: store, contextKey: "k1" })
        namedSpy.target = generator
        failedSpy.target = generator
        namedSpy.clear()
        failedSpy.clear()
    }

    function cleanup() {
        generator.destroy()
        generator = null
        store.destroy()
        store = null
    }

    function session(id) {
        return { accountId: id, refreshSocial: function () {} }
    }

    function names() { return Quick.calls("launcher_ai", "name") }
    function lastName() { return Quick.lastCall("launcher_ai", "name") }
    function verifications() { return Quick.calls("captcha_browser") }

    function draft(fields) {
        return Object.assign({ id: "", name: "Pack", gameVersion: "1.21.1", loader: "fabric" }, fields || {})
    }

    function mod(title, fields) {
        return Object.assign({ kind: "mod", enabled: true, title: title, filename: title + ".jar" }, fields || {})
    }

    function test_newInstanceSendsNoFiles() {
        generator.start(draft())
        compare(Quick.calls("minecraft", "files").length, 0)
        compare(lastName().args.args, { prompt: "Minecraft 1.21.1, fabric; name: Pack; mods: none" })
        verify(!("accountId" in lastName().args.args))
        core.reply(lastName().id, { name: "Cosy Fields" })
        compare(namedSpy.count, 1)
        compare(namedSpy.signalArguments[0][0], "Cosy Fields")
        verify(!generator.busy)
    }

    function test_describe_data() {
        return [
            { tag: "repeated titles, disabled mods and other kinds",
              files: [mod("Create"), mod("Create"), mod("Off", { enabled: false }), mod("Pack", { kind: "resourcepack" }),
                      mod("", { filename: "nameless.jar" })],
              mods: "Create, nameless.jar" },
            { tag: "library names last, longer names keep their place",
              files: [mod("Fabric API"), mod("Sodium"), mod("cloth config"), mod("Mod Menu Plus"), mod("Iris")],
              mods: "Sodium, Mod Menu Plus, Iris, Fabric API, cloth config" }
        ]
    }

    function test_describe(data) {
        generator.start(draft({ id: "inst" }))
        const files = Quick.lastCall("minecraft", "files")
        compare(files.args.args, { id: "inst" })
        core.reply(files.id, data.files)
        compare(lastName().args.args.prompt, "Minecraft 1.21.1, fabric; name: Pack; mods: " + data.mods)
    }

    function test_cutsKeepCodePoints() {
        const name = "n".repeat(63) + "\ud83d\ude00tail"
        generator.start(draft({ name: name, id: "inst" }))
        const files = []
        for (let i = 0; i < 60; ++i)
            files.push(mod("Mod number " + i))
        core.reply(Quick.lastCall("minecraft", "files").id, files)
        const prompt = lastName().args.args.prompt
        verify(prompt.indexOf("; name: " + "n".repeat(63) + "; mods: ") >= 0, "the emoji does not fit in 64")
        verify(prompt.length <= 400)
        verify(prompt.length >= 399)
        const last = prompt.charCodeAt(prompt.length - 1)
        verify(last < 0xd800 || last > 0xdbff)
    }

    function test_oneVerificationThenTheTextUnchanged() {
        generator.start(draft())
        const demand = "Service says: CAPTCHA_REQUIRED, please verify"
        core.reply(lastName().id, null, demand)
        verify(generator.verifying)
        compare(verifications().length, 1)
        compare(verifications()[0].args, { action: "verify" })
        core.reply(verifications()[0].id, { pass: "p-1", expires: Date.now() + 600000 })
        verify(!generator.verifying)
        compare(names().length, 2)
        compare(lastName().args.args.captchaPass, "p-1")
        core.reply(lastName().id, null, demand)
        compare(verifications().length, 1, "once per start")
        compare(failedSpy.count, 1)
        compare(failedSpy.signalArguments[0][0], demand)
        verify(!generator.busy)
    }

    function test_cancelWhileVerifying() {
        generator.start(draft())
        core.reply(lastName().id, null, "CAPTCHA_REQUIRED")
        const verify1 = verifications()[0]
        generator.cancel()
        compare(verifications().length, 2)
        compare(verifications()[1].args, { action: "cancel" })
        verify(!generator.busy && !generator.verifying)
        // Only the cancel is still awaited, and its failure is its own.
        const cancel = verifications()[1]
        compare(generator.requests.pending, [cancel.id])
        core.reply(verify1.id, null, "CAPTCHA_CANCELLED")
        compare(failedSpy.count + namedSpy.count, 0)
        core.reply(cancel.id, null, "No browser")
        compare(generator.requests.pending, [])
        compare(failedSpy.count + namedSpy.count, 0)
        compare(store.error, "")
    }

    function test_draftChangeCancels() {
        generator.start(draft())
        generator.contextKey = "k2"
        verify(!generator.busy)
        core.reply(lastName().id, { name: "Late" })
        compare(namedSpy.count, 0)
        generator.start(draft())
        compare(names().length, 2, "a new start is allowed")
    }

    function test_accountChangeClearsThePass() {
        generator.start(draft())
        core.reply(lastName().id, null, "CAPTCHA_REQUIRED")
        core.reply(verifications()[0].id, { pass: "p-1", expires: Date.now() + 600000 })
        core.reply(lastName().id, { name: "Named" })
        compare(generator.pass, "p-1")
        generator.start(draft())
        compare(lastName().args.args.captchaPass, "p-1", "a valid pass goes with later namings")
        store.vynSession = session("acc2")
        compare(generator.pass, "")
        compare(generator.expires, 0)
        verify(!generator.busy)
        core.reply(lastName().id, { name: "Stale" })
        compare(namedSpy.count, 1)
    }

    function test_editorWiring() {
        const editor = store.ensureInstanceEditor()
        editor.edit({ id: "", name: "Old", gameVersion: "1.21.1", loader: "fabric", memory: 4, width: 854, height: 480,
                      jvmArgs: [], icon: "" })
        tryCompare(editor, "opened", true, Quick.ms(5000))
        const button = Quick.byName(editor.contentItem, "instance-name-generate")
        verify(button && button.enabled)
        button.clicked()
        verify(editor.busy)
        verify(Quick.byName(editor.contentItem, "instance-name-generator").visible)
        // For a look by eye: the generator row while it works.
        verify(i18n.useCatalogue("en"))
        store.width = 1600
        store.height = 1000
        wait(500)
        Quick.shoot(grabImage(store.contentItem), "name-generator-busy")
        core.reply(lastName().id, { name: "Fresh" })
        verify(!editor.busy)
        compare(editor.draft.name, "Fresh")

        button.clicked()
        core.reply(lastName().id, null, "offline")
        compare(editor.error, "offline")

        button.clicked()
        editor.close()
        verify(!editor.nameGenerator.busy, "closing cancels")
        core.reply(lastName().id, { name: "Late" })
        compare(editor.draft.name, "Fresh")
    }
}
