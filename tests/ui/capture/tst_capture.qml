import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// Self-check captures of the main window over the fake core: the scene starts
// from the list or the files answer, the screen settles for three frames, one
// screenshot is asked for and captureDone rises.
TestCase {
    name: "Capture"
    when: windowShown

    property var store: null
    readonly property string folder: testHost.temporaryPath("captures")
    readonly property var sky: ({ id: "sky", name: "Sky", gameVersion: "1.21.1", loader: "fabric" })

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
        UiMotion.enabled = true
    }

    function start(page, directory, properties) {
        fakes.setStartFlag("captureAutomatic", page)
        fakes.setStartFlag("captureDirectory", directory === undefined ? folder : directory)
        store = Quick.createWindow(properties)
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, motion: false } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
    }

    function answerList(rows) {
        tryVerify(() => Quick.lastCall("minecraft", "list") !== null, Quick.ms(5000))
        core.reply(Quick.lastCall("minecraft", "list").id, rows)
    }

    function answerFiles(rows) {
        tryVerify(() => Quick.lastCall("minecraft", "files") !== null, Quick.ms(5000))
        core.reply(Quick.lastCall("minecraft", "files").id, rows)
    }

    function screenshots() {
        return journal.entries.filter(entry => entry.startsWith("screenshot:")).map(entry => entry.substring(11))
    }

    // The empty library settles on its third frame and is photographed once.
    function test_emptyLibrary() {
        start("library")
        answerList([])
        tryCompare(store, "captureDone", true, Quick.ms(5000))
        compare(store.capture.captureFrames, 2)
        compare(store.capturePending, false)
        tryVerify(() => screenshots().length === 1, Quick.ms(5000))
        compare(screenshots()[0], folder + "/qt-library.png")
        compare(store.capture.capturePath(), folder + "/qt-library.png")
        // Done is final: a later files answer starts nothing.
        store.selectInstance(sky)
        wait(100)
        compare(screenshots().length, 1)
    }

    // Without instances no other page ever finishes.
    function test_emptyLibraryOtherPage() {
        start("editor")
        answerList([])
        wait(300)
        verify(!store.captureDone)
        compare(screenshots().length, 0)
    }

    // A misspelt page is the plain library scene, under the library's stem.
    function test_unknownPage() {
        ignoreWarning('Capture page "libary" is unknown')
        start("libary")
        answerList([sky])
        answerFiles([])
        tryCompare(store, "captureDone", true, Quick.ms(5000))
        tryVerify(() => screenshots().length === 1, Quick.ms(5000))
        compare(screenshots()[0], folder + "/qt-library.png")
    }

    // The gate holds while card entrances run.
    function test_gateWaitsForEntrances() {
        start("settings-launcher")
        answerList([sky])
        store.pendingEntrances = 1
        answerFiles([])
        tryCompare(store, "view", "settings", Quick.ms(5000))
        wait(300)
        verify(!store.captureDone)
        compare(store.capture.captureFrames, 0)
        store.pendingEntrances = 0
        tryCompare(store, "captureDone", true, Quick.ms(5000))
        compare(store.settingsPage.section, "launcher")
        tryVerify(() => screenshots().length === 1, Quick.ms(5000))
        compare(screenshots()[0], folder + "/qt-settings-launcher.png")
    }

    // A page whose surface this build lacks is refused: one warning, no picture.
    function test_surfaceNotBuilt() {
        ignoreWarning('Capture page "lan-host" needs LanPlay, which is not part of this build')
        start("lan-host", folder, {
            componentFor: name => name === "LanPlay" ? null : Qt.createComponent("VynLauncher", name)
        })
        answerList([sky])
        answerFiles([])
        wait(300)
        verify(!store.captureDone)
        verify(!store.capturePending)
        compare(screenshots().length, 0)
    }

    // The conversation pages need the chat thread, which this build may lack.
    function test_conversationPagesNeedTheThread_data() {
        return [{ tag: "thread", page: "friends-thread" }, { tag: "security", page: "friends-security" }]
    }
    function test_conversationPagesNeedTheThread(data) {
        ignoreWarning('Capture page "' + data.page + '" needs ChatThread, which is not part of this build')
        start(data.page, folder, {
            componentFor: name => name === "ChatThread" ? null : Qt.createComponent("VynLauncher", name)
        })
        answerList([sky])
        answerFiles([])
        wait(300)
        verify(!store.captureDone)
        compare(screenshots().length, 0)
    }

    // With the thread built, the conversation pages are photographed from the fixture.
    function test_conversationPagesArePhotographed_data() {
        return [{ tag: "thread", page: "friends-thread", security: false }, { tag: "security", page: "friends-security", security: true }]
    }
    function test_conversationPagesArePhotographed(data) {
        fakes.setStartFlag("captureSocialResult", {
            social: { profile: { id: "fixture-owner", name: "Me" }, revision: 1, friends: [{ id: "a", name: "Ana" }],
                      incoming: [], outgoing: [], blocked: [] },
            conversations: [{ id: "a", name: "Ana", seq: 1, preview: "hi" }],
            history: { messages: [{ id: "m1", seq: 1, at: 1700000000, body: "hi", own: false }], more: false,
                       connection: "connected", trust: { fingerprint: "ab12 cd34", devices: [] } }
        })
        start(data.page)
        answerList([sky])
        answerFiles([])
        tryVerify(() => screenshots().length === 1, Quick.ms(10000))
        compare(screenshots()[0], folder + "/qt-" + data.page + ".png")
        const thread = store.friendsDialog.conversation
        compare(thread.messages.length, 1)
        compare(thread.security, data.security)
    }

    // Without a capture directory nothing is written at the disk's root.
    function test_emptyDirectory() {
        ignoreWarning("Capture screenshot skipped: no capture directory was given")
        start("library", "")
        answerList([])
        tryCompare(store, "captureDone", true, Quick.ms(5000))
        wait(50)
        compare(screenshots().length, 0)
    }

    function test_launchProgress() {
        fakes.setStartFlag("captureReviewResult", { progress: { stage: "Checking the game files", total: 10, done: 4 } })
        start("launch-progress")
        answerList([sky])
        answerFiles([])
        tryCompare(store, "captureDone", true, Quick.ms(5000))
        verify(store.launching)
        verify(store.busy)
        compare(String(store.progress.stage), "Checking the game files")
    }

    // The web account dialog is photographed over the mode the window is in;
    // outside the product mode no workspace is waited for.
    function test_webAccountKeepsTheMode() {
        start("vyn-account")
        answerList([sky])
        answerFiles([])
        tryCompare(store, "captureDone", true, Quick.ms(5000))
        compare(store.launcherMode, "minecraft")
        verify(store.surfaces.vynAccountDialog.opened)
        compare(store.surfaces.vynAccountDialog.section, "account")
        verify(Quick.lastCall("vyn_account", "status") !== null)
        tryVerify(() => screenshots().length === 1, Quick.ms(5000))
        compare(screenshots()[0], folder + "/qt-vyn-account.png")
    }

    function test_names() {
        const scenes = Qt.createQmlObject('import QtQuick; import "qrc:/qt/qml/VynLauncher/qml/CaptureScenes.js" as S; QtObject { function f() { return S } }', this)
        const table = scenes.f()
        compare(table.stem("settings-nvidia", false), "qt-settings-nvidia")
        compare(table.stem("nothing", true), "qt-mods")
        compare(table.stem("../../etc/x", false), "qt-library")
        compare(table.sectionFor("settings-log"), "advanced")
        compare(table.sectionFor("settings-discord-editor"), "discord")
        compare(table.ruleFor("file-details", true).id, "plain")
        compare(table.ruleFor("file-details", false).id, "fileDetails")
        compare(table.ruleFor("settings-update-error", false).id, "update")
        compare(table.assistantTask("assistant-migration-partial"), "migrate")
        compare(table.queueHit([{ slug: "a" }, { slug: "ferrite-core" }]).slug, "ferrite-core")
        compare(table.articleRelease([{ channel: "beta", n: 1 }, { channel: "stable", n: 2 }]).n, 2)
        compare(table.articleRelease([{ channel: "beta", n: 1 }]).n, 1)
        scenes.destroy()
    }
}
