import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The main window destroyed with a dialog open, and the core's answers to
// that dialog's requests arriving after the window is gone; then the next
// window starts as the next test's would. Faults here are use-after-free
// crashes, which the sanitizer build reports where they happen.
TestCase {
    id: testCase
    name: "Teardown"
    when: windowShown

    property var store: null
    property var leftOpen: null
    property int gone: 0

    // Parented to a window, it tells when that window is really deleted.
    Component {
        id: sentinel
        QtObject {
            Component.onDestruction: testCase.gone += 1
        }
    }

    function start() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
        store = Quick.createWindow({ width: 1280, height: 800 })
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en", name: "Steve" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        const list = Quick.lastCall("minecraft", "list")
        if (list)
            core.reply(list.id, [{ id: "alpha", name: "Alpha", gameVersion: "1.21.1", loader: "fabric" }])
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
    }

    function person(id, name) { return { id: id, name: name, username: name.toLowerCase() } }
    function snapshot(owner) {
        return { profile: { id: owner, name: "Me", username: "me_here", privacy: {} }, revision: 1,
                 friends: [person("a", "Ana")], incoming: [], outgoing: [], blocked: [] }
    }

    function signIn() {
        store.vyn.publish({ account: { id: "me", name: "Me" }, providers: {} })
        wait(0)
        const status = Quick.lastCall("social", "status")
        if (status)
            core.reply(status.id, snapshot("me"))
    }

    function openFriends() {
        signIn()
        const dialog = store.ensureFriendsDialog()
        verify(dialog, "the friends dialog is not in the build")
        dialog.show()
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        return dialog
    }

    function openWorkshop() {
        signIn()
        const dialog = store.ensurePackWorkshop()
        verify(dialog, "the pack workshop is not in the build")
        dialog.show(null)
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        return dialog
    }

    function openChat() {
        const dialog = openFriends()
        verify(dialog.conversation, "the conversation is not in the build")
        dialog.personAction("message", person("a", "Ana"))
        compare(dialog.peer.id, "a")
        verify(dialog.conversation.active)
        return dialog
    }

    // The requests a window sent, each answered with an error once it is
    // gone: callbacks of the destroyed window's objects run, or are dropped.
    function sentIds() { return core.calls.map(call => call.id) }
    function answerLate(ids) {
        for (const id of ids)
            core.reply(id, null, "late")
    }

    function test_destroyedWithDialogOpen_data() {
        return [
            { tag: "workshop", open: openWorkshop, closing: false },
            { tag: "workshop closing", open: openWorkshop, closing: true },
            { tag: "friends", open: openFriends, closing: false },
            { tag: "chat", open: openChat, closing: false },
            { tag: "chat closing", open: openChat, closing: true },
        ]
    }

    function test_destroyedWithDialogOpen(data) {
        start()
        const dialog = data.open()
        if (data.closing)
            dialog.close()
        const before = gone
        sentinel.createObject(store)
        const ids = sentIds()
        store.destroy()
        store = null
        // The deferred deletion runs within the wait; the window's timers and
        // later calls would run on what it freed.
        tryCompare(testCase, "gone", before + 1, Quick.ms(5000))
        answerLate(ids)
        core.push("social-chat", { owner: "me", peer: "a" })
        wait(50)
        gc()
        wait(0)

        // The next window starts and works as the next test's would.
        start()
        verify(openFriends().visible)
    }

    // The next test's window is made before the last one is deleted, as a
    // test's init runs straight after the previous test's cleanup.
    function test_nextWindowBeforeTheLastIsDeleted_data() {
        return [
            { tag: "workshop", open: openWorkshop },
            { tag: "chat", open: openChat },
        ]
    }

    function test_nextWindowBeforeTheLastIsDeleted(data) {
        start()
        data.open()
        const before = gone
        sentinel.createObject(store)
        const ids = sentIds()
        store.destroy()
        start()
        tryCompare(testCase, "gone", before + 1, Quick.ms(5000))
        answerLate(ids)
        wait(50)
        verify(store.visible)
        verify(openFriends().visible)
    }

    // The last window stays with both dialogs open and a conversation shown:
    // the engine's own teardown at exit destroys it, as the launcher's does.
    function cleanupTestCase() {
        start()
        openChat()
        openWorkshop()
        leftOpen = store
        store = null
    }
}
