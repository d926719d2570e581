import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The friends dialog in the main window over the fake core and the real web
// account store: its guards, lists, profile page and joining a friend's game.
TestCase {
    id: testCase
    name: "Friends"
    when: windowShown

    property var store: null
    property var dialog: null
    property var replied: ({})

    function init() { boot(false) }

    // The window with motion on or off, as its settings say.
    function boot(motion, properties) {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
        motionPreferences.testSetReduced(!motion)
        replied = {}
        store = Quick.createWindow(Object.assign({ width: 1280, height: 800 }, properties || {}))
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en", name: "Steve", motion: motion } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        answer("minecraft", "list", [{ id: "alpha", name: "Alpha" }, { id: "beta", name: "Beta" }])
        answer("vyn_account", "status", { account: null, providers: {} })
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
        dialog = null
    }

    // The newest call of a kind that has not been answered yet.
    function pending(command, action) {
        const found = Quick.calls(command, action).filter(call => !replied[call.id])
        return found.length > 0 ? found[found.length - 1] : null
    }
    function answer(command, action, value) {
        const call = pending(command, action)
        verify(call, "no " + command + " " + action + " waits")
        replied[call.id] = true
        core.reply(call.id, value)
        return call
    }
    function refuse(command, action, text) {
        const call = pending(command, action)
        verify(call, "no " + command + " " + action + " waits")
        replied[call.id] = true
        core.reply(call.id, null, text || "broken")
    }
    function count(command, action) { return Quick.calls(command, action).length }

    // Whatever the calls before put off with Qt.callLater has run once this returns.
    function flushLater() {
        let flushed = false
        Qt.callLater(() => { flushed = true })
        tryVerify(() => flushed, Quick.ms(5000), "Qt.callLater did not run")
    }

    function person(id, name, extra) { return Object.assign({ id: id, name: name, username: name.toLowerCase() }, extra || {}) }
    function snapshot(owner, revision, extra) {
        return Object.assign({ profile: { id: owner, name: "Me", username: "me_here", privacy: {} }, revision: revision,
                               friends: [], incoming: [], outgoing: [], blocked: [] }, extra || {})
    }

    function signIn(id) {
        store.vyn.publish({ account: { id: id, name: "Me" }, providers: {} })
        wait(0)
        while (pending("social", "status"))
            answer("social", "status", snapshot(id, 1))
    }

    // Signed in as "me" with the dialog open and its first reload answered.
    function opened(value) {
        signIn("me")
        dialog = store.ensureFriendsDialog()
        verify(dialog, "the friends dialog is not in the build")
        dialog.show()
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        if (pending("social", "status"))
            answer("social", "status", value || snapshot("me", 1))
        return dialog
    }

    function closeDialog() {
        dialog.close()
        tryCompare(dialog, "visible", false, Quick.ms(5000))
    }

    function shown(root, test) {
        return Quick.findItem(root, item => item.visible === true && item.width > 0 && test(item)) !== null
    }
    function control(name) {
        return Quick.findItem(dialog.contentItem, item => item.visible === true && item.Accessible.name === name)
    }

    // A control of the person rows, once the list has laid them out.
    function rowControl(name) {
        tryVerify(() => control(name) !== null, Quick.ms(2000), "no row control " + name)
        return control(name)
    }

    function test_signedOutStaysClosed() {
        dialog = store.ensureFriendsDialog()
        verify(dialog)
        // The start's own requests for the library may still come in on a
        // loaded machine; the dialog's would be for people, chats or a game.
        const asked = () => core.calls.filter(call => ["social", "chat", "lan_session"].indexOf(call.command) >= 0).length
        const before = asked()
        dialog.show()
        flushLater()
        verify(!dialog.visible)
        compare(asked(), before)
    }

    function test_cachedSnapshotOfAnotherAccountIsNotShown() {
        signIn("me")
        dialog = store.ensureFriendsDialog()
        store.vyn.social = snapshot("other", 9, { friends: [person("x", "Stranger")] })
        dialog.show()
        compare(dialog.data, null)
        store.vyn.social = snapshot("me", 2, { friends: [person("a", "Ana")] })
        closeDialog()
        dialog.show()
        compare(dialog.data.friends[0].id, "a")
    }

    function test_openingLoadsOnceOpen() {
        cleanup()
        boot(true)
        verify(UiMotion.enabled)
        signIn("me")
        dialog = store.ensureFriendsDialog()
        dialog.tab = "messages"
        const loads = count("social", "status")
        dialog.show()
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        compare(count("social", "status"), loads + 1)
        verify(pending("chat", "recent"))
        verify(pending("chat", "preferences"))
    }

    function test_reloadGuards() {
        opened()
        // An answer for another account ends the reload and changes nothing.
        dialog.error = "kept"
        dialog.load()
        answer("social", "status", snapshot("other", 5, { friends: [person("x", "X")] }))
        verify(!dialog.loading)
        compare(dialog.data.profile.id, "me")
        compare(dialog.error, "kept")

        // A snapshot older than the last notice replaces the lists but not the count.
        dialog.event("social-notice", { owner: "me", revision: 7, incoming: 4 })
        answer("social", "status", snapshot("me", 6, { incoming: [person("b", "Bo")] }))
        compare(dialog.requestCount, 4)
        compare(dialog.data.incoming.length, 1)
    }

    function test_notices_data() {
        return [
            { tag: "same revision", payload: { owner: "me", revision: 3, incoming: 2 }, count: 2 },
            { tag: "lower revision", payload: { owner: "me", revision: 2, incoming: 9 }, count: 5 },
            { tag: "other owner", payload: { owner: "you", revision: 8, incoming: 9 }, count: 5 }
        ]
    }
    function test_notices(data) {
        opened()
        dialog.event("social-notice", { owner: "me", revision: 3, incoming: 5 })
        if (pending("social", "status"))
            answer("social", "status", snapshot("me", 3, { incoming: [1, 2, 3, 4, 5].map(i => person("i" + i, "In" + i)) }))
        dialog.event("social-notice", data.payload)
        compare(dialog.requestCount, data.count)
    }

    function test_actionsOneAtATime() {
        opened(snapshot("me", 1, { incoming: [person("b", "Bo")] }))
        dialog.load()
        verify(dialog.loading)
        dialog.personAction("accept", { id: "b" })
        compare(dialog.operation, "accept")
        verify(dialog.busy)
        compare(pending("social", "accept").args.args.id, "b")
        dialog.personAction("decline", { id: "b" })
        compare(count("social", "decline"), 0)
        // The reload in flight is dropped; the action's answer is the snapshot.
        answer("social", "status", snapshot("me", 1, { incoming: [person("b", "Bo")] }))
        answer("social", "accept", snapshot("me", 2, { friends: [person("b", "Bo")] }))
        compare(dialog.operation, "")
        compare(dialog.data.friends.length, 1)
        compare(dialog.requestCount, 0)

        // Closing during an action drops its late answer and failure.
        dialog.personAction("remove", { id: "b" })
        closeDialog()
        compare(dialog.operation, "")
        answer("social", "remove", snapshot("me", 3))
        compare(dialog.data.friends.length, 1)
        compare(dialog.error, "")
    }

    function test_ownerChangeEmptiesAndCloses() {
        opened(snapshot("me", 1, { friends: [person("a", "Ana")] }))
        dialog.query = "something"
        dialog.tab = "requests"
        const counts = count("chat", "counts")
        store.vyn.publish({ account: { id: "you", name: "You" }, providers: {} })
        tryCompare(dialog, "visible", false, Quick.ms(5000))
        compare(dialog.data, null)
        compare(dialog.tab, "friends")
        compare(dialog.query, "")
        verify(count("chat", "counts") > counts)
        compare(pending("chat", "counts").id, Quick.lastCall("chat", "counts").id)
    }

    function test_reopenKeepsTabAndQuery() {
        opened(snapshot("me", 1, { friends: [person("a", "Ana")] }))
        dialog.navigate("requests")
        dialog.query = "ab"
        dialog.error = "old"
        closeDialog()
        dialog.show()
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        compare(dialog.tab, "requests")
        compare(dialog.query, "ab")
        compare(dialog.error, "")
    }

    function test_timerOnlyWhileOpen() {
        opened()
        compare(dialog.reloadTimer.running, store.active === true && store.visible === true)
        closeDialog()
        verify(!dialog.reloadTimer.running)
    }

    function test_tabMotion() {
        opened()
        dialog.navigate("requests")
        compare(dialog.displayedTab, "requests")
        cleanup()
        boot(true)
        opened()
        dialog.navigate("profile")
        compare(dialog.displayedTab, "friends")
        verify(dialog.tabMotion.running)
        tryCompare(dialog, "displayedTab", "profile", Quick.ms(5000))
        tryCompare(dialog.tabMotion, "running", false, Quick.ms(5000))
        compare(dialog.pageBody.opacity, 1)
        // Switched off midway, the motion stops with the page whole.
        dialog.navigate("requests")
        verify(dialog.tabMotion.running)
        motionPreferences.testSetReduced(true)
        verify(!dialog.tabMotion.running)
        compare(dialog.displayedTab, "requests")
        compare(dialog.pageBody.opacity, 1)
    }

    // The people page's conditions test the raw, trimmed or normalised query.
    function test_queryForms_data() {
        return [
            { tag: "@ and two letters", query: "@ab", hint: true, search: false, sentHidden: true },
            { tag: "padded @ and three letters", query: "  @abc ", hint: false, search: true, sentHidden: true },
            { tag: "three spaces", query: "   ", hint: false, search: false, sentHidden: true },
            { tag: "two spaces", query: "  ", hint: false, search: false, sentHidden: false },
            { tag: "two letters", query: "ab", hint: true, search: false, sentHidden: false }
        ]
    }
    function test_queryForms(data) {
        opened(snapshot("me", 1, { outgoing: [person("o", "Olga")] }))
        dialog.navigate("requests")
        const searches = count("social", "search")
        dialog.query = data.query
        compare(Quick.findItem(dialog.contentItem, i => i.text === i18n.text("interface.enterAtLeastThreeCharacters")).visible, data.hint)
        compare(dialog.outgoingRows.rows.length === 0, data.sentHidden)
        compare(shown(dialog.contentItem, i => i.text === i18n.text("interface.noNewRequests")), !data.sentHidden)
        compare(shown(dialog.contentItem, i => i.text === i18n.text("interface.sent")), true)
        // The debounced search: waited for when it is due, else its timer ran out.
        if (data.search)
            tryVerify(() => count("social", "search") === searches + 1, Quick.ms(5000))
        else
            tryVerify(() => !dialog.searchDelay.running, Quick.ms(5000))
        compare(count("social", "search"), searches + (data.search ? 1 : 0))
        if (data.search)
            compare(Quick.lastCall("social", "search").args.args.query, data.query)
    }

    function test_searchDebounceAndStaleAnswers() {
        opened(snapshot("me", 1, { profile: { id: "me", username: "" } }))
        const searches = count("social", "search")
        dialog.query = "ana"
        dialog.query = "anas"
        dialog.query = "anast"
        // One search for the three keystrokes, however late the timer fires under load.
        tryVerify(() => count("social", "search") > searches, Quick.ms(3000))
        verify(!dialog.searchDelay.running)
        compare(count("social", "search"), searches + 1)
        const first = pending("social", "search")
        dialog.query = "bor"
        tryVerify(() => count("social", "search") === searches + 2, Quick.ms(3000))
        replied[first.id] = true
        core.reply(first.id, { users: [person("a", "Ana")] })
        compare(dialog.results, null)
        answer("social", "search", { users: [person("b", "Boris", { outgoing: true }), person("c", "Cleo")] })
        compare(dialog.peopleRows.rows.length, 2)
        // Without a username of its own the owner cannot send a request yet.
        const add = rowControl(i18n.text("interface.addFriend"))
        verify(add)
        verify(!add.enabled)
        verify(shown(dialog.contentItem, i => i.text === i18n.text("interface.requestSent")))
    }

    function test_failedSearchEndsAndReopenSearchesAgain() {
        opened()
        dialog.query = "ana"
        tryVerify(() => pending("social", "search") !== null, Quick.ms(3000))
        refuse("social", "search", "search is down")
        compare(dialog.error, "search is down")
        verify(!shown(dialog.contentItem, i => i.text === i18n.text("interface.findingPlayers")))
        closeDialog()
        const searches = count("social", "search")
        dialog.show()
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        compare(count("social", "search"), searches + 1)
        verify(shown(dialog.contentItem, i => i.text === i18n.text("interface.findingPlayers")))
    }

    function test_sortAndDuplicateIds() {
        opened(snapshot("me", 1, { friends: [
            person("z", "Zed", { presence: { online: false } }), person("b", "Bea"),
            person("y", "Yan", { presence: { online: true } }), person("a", "Abe", { presence: { online: true } }),
            person("a", "Abe again"), { name: "No id" }
        ] }))
        compare(dialog.visiblePeople().map(p => p.name), ["Abe", "Yan", "Abe again", "Bea", "No id", "Zed"])
        compare(dialog.peopleRows.rows.length, 4)
    }

    // A long list makes only the rows near the scroll window; scrolling to the
    // end shows the last friend where the window is, with no more rows made.
    function test_longListMakesTheRowsInSight() {
        const friends = []
        for (let i = 0; i < 80; ++i)
            friends.push(person("f" + i, "Friend " + String(i).padStart(2, "0")))
        opened(snapshot("me", 1, { friends: friends }))
        const made = () => Quick.findAll(dialog.contentItem, item => String(item).startsWith("FriendRow"))
        tryVerify(() => shown(dialog.contentItem, i => i.text === "Friend 00"), Quick.ms(5000))
        verify(made().length < 30, made().length + " rows made")
        const scroll = Quick.findItem(dialog.contentItem, i => i.interactive === true && i.contentHeight > 5000)
        verify(scroll)
        scroll.contentY = scroll.contentHeight - scroll.height
        tryVerify(() => shown(dialog.contentItem, i => i.text === "Friend 79"), Quick.ms(5000))
        const last = Quick.findItem(dialog.contentItem, i => i.visible && i.text === "Friend 79")
        const at = last.mapToItem(scroll, 0, 0)
        verify(at.y >= 0 && at.y + last.height <= scroll.height, "the last row lies at " + at.y)
        verify(made().length < 30, made().length + " rows made")
    }

    function test_olderChatsAreAddedOnce() {
        opened()
        dialog.navigate("messages")
        answer("chat", "recent", { owner: "me", more: true, conversations: [
            { id: "a", name: "Ana", seq: 9, at: 0, preview: "hi" }, { id: "b", name: "Bo", seq: 5, at: 0, preview: "yo" }
        ] })
        compare(dialog.recentRows.rows.length, 2)
        mouseClick(Quick.findItem(dialog.contentItem, i => i.visible && i.text === i18n.text("interface.earlierMessages")))
        const call = pending("chat", "recent")
        compare(call.args.args.before, 5)
        answer("chat", "recent", { owner: "me", more: false, conversations: [
            { id: "b", name: "Bo again", seq: 4 }, { id: "c", name: "Cy", seq: 3 }
        ] })
        compare(dialog.conversations.map(c => c.name), ["Ana", "Bo", "Cy"])
        verify(!dialog.moreConversations)
        // An answer for another owner only ends the loading state.
        dialog.recent(false)
        answer("chat", "recent", { owner: "you", conversations: [] })
        verify(!dialog.recentLoading)
        compare(dialog.conversations.length, 3)
    }

    function test_profilePage() {
        opened(snapshot("me", 1))
        dialog.navigate("profile")
        // The direct switch waits for the core's answer.
        const direct = control(i18n.text("interface.directChatConnection"))
        verify(!direct.enabled)
        answer("chat", "preferences", { owner: "me", direct: false })
        verify(direct.enabled)
        mouseClick(direct)
        compare(pending("chat", "preferences").args.args.direct, true)
        refuse("chat", "preferences", "no direct today")
        compare(dialog.direct, false)
        compare(dialog.error, "no direct today")

        // One key per privacy switch.
        mouseClick(control(i18n.text("copy.friends.allowFriendsToJoin")))
        compare(JSON.stringify(pending("social", "privacy").args.args), JSON.stringify({ allowJoin: true }))
        answer("social", "privacy", snapshot("me", 2, { profile: { id: "me", username: "me_here", privacy: { allowJoin: true } } }))
        verify(control(i18n.text("copy.friends.allowFriendsToJoin")).value)

        // Enter sends an unchanged name; the check button does not.
        const field = dialog.usernameInput
        store.requestActivate()
        tryCompare(store, "active", true, Quick.ms(5000))
        field.forceActiveFocus()
        fakes.keyClick(store, Qt.Key_Return, 0)
        compare(pending("social", "profile").args.args.username, "me_here")
        answer("social", "profile", snapshot("me", 3))
        verify(!control(i18n.text("interface.saveUsername")).enabled)

        // A reload with the same stored name leaves the text being typed.
        field.forceActiveFocus()
        field.cursorPosition = field.text.length
        fakes.keyClick(store, Qt.Key_X, 0)
        compare(dialog.username, "me_herex")
        dialog.load()
        answer("social", "status", snapshot("me", 4))
        compare(dialog.username, "me_herex")
        dialog.load()
        answer("social", "status", snapshot("me", 5, { profile: { id: "me", username: "renamed" } }))
        compare(dialog.username, "renamed")
    }

    function test_joinAFriend() {
        const ana = person("a", "Ana", { presence: { online: true, canJoin: true } })
        opened(snapshot("me", 1, { friends: [ana] }))
        mouseClick(rowControl(i18n.text("ui.join")))
        compare(pending("social", "join").args.args.id, "a")
        fakes.keyClick(store, Qt.Key_Escape, 0)
        verify(dialog.visible)
        answer("social", "join", { invite: "code-1" })
        compare(pending("lan_session", "join").args.args.invite, "code-1")
        compare(dialog.operation, "join")
        answer("lan_session", "join", { address: "127.0.0.1:5000" })
        tryCompare(dialog.joinDialog, "opened", true, Quick.ms(5000))
        const join = dialog.joinDialog.contentItem
        const launch = Quick.findItem(join, i => i.text === i18n.text("interface.launchAndConnect"))
        verify(!launch.enabled)
        mouseClick(Quick.findItem(join, i => i.Accessible.name === i18n.text("interface.copyConnectionAddress")))
        compare(core.testCopied, "127.0.0.1:5000")
        dialog.joinInstance = "beta"
        verify(launch.enabled)
        mouseClick(launch)
        compare(pending("lan_session", "launch").args.args.id, "beta")
        refuse("lan_session", "launch", "launch failed")
        verify(dialog.joinDialog.visible)
        verify(shown(join, i => i.text === "launch failed"))
        mouseClick(launch)
        answer("lan_session", "launch", null)
        tryCompare(dialog.joinDialog, "visible", false, Quick.ms(5000))
    }

    function test_joinSteps_data() {
        return [
            { tag: "no invite", first: {}, closeBetween: false },
            { tag: "closed between the steps", first: { invite: "code" }, closeBetween: true }
        ]
    }
    function test_joinSteps(data) {
        opened(snapshot("me", 1, { friends: [person("a", "Ana", { presence: { online: true, canJoin: true } })] }))
        dialog.personAction("join", { id: "a" })
        if (data.closeBetween)
            closeDialog()
        answer("social", "join", data.first)
        compare(count("lan_session", "join"), 0)
        compare(dialog.operation, "")
        verify(!dialog.joinDialog.visible)
    }

    // "message" opens the conversation with the friend; its notices reach it.
    function test_messageOpensTheConversation() {
        opened(snapshot("me", 1, { friends: [person("a", "Ana")] }))
        const thread = dialog.conversation
        verify(thread)
        dialog.personAction("message", person("a", "Ana"))
        compare(dialog.peer.id, "a")
        verify(thread.active && thread.canSend)
        compare(thread.owner, "me")
        compare(pending("chat", "history").args.args.peer, "a")
        verify(pending("chat", "refresh"))
        answer("chat", "refresh", { messages: [], more: false, connection: "connected", trust: { devices: [] } })
        const loads = count("chat", "history")
        dialog.event("social-chat", { owner: "me", peer: "a" })
        compare(count("chat", "history"), loads + 1)
        thread.back()
        compare(dialog.peer, null)
        verify(!thread.active)
    }

    function test_messageWithoutTheConversation() {
        cleanup()
        boot(false, { componentFor: name => name === "ChatThread" ? null : Qt.createComponent("VynLauncher", name) })
        opened(snapshot("me", 1, { friends: [person("a", "Ana")] }))
        compare(dialog.conversation, null)
        dialog.personAction("message", { id: "a" })
        compare(dialog.peer, null)
        dialog.event("social-chat", { owner: "me", peer: "a" })
        verify(pending("chat", "counts"))
    }

    // A replay's dialog over the window, signed in as someone else than the
    // fixture's owner: whatever the review sends or hands the session shows in
    // the fake core's calls and in the session's social state.
    function reviewDialog(page, result) {
        store.vyn.publish({ account: { id: "someone-else", name: "Else" }, providers: {} })
        flushLater()
        fakes.setStartFlag("captureAutomatic", page)
        fakes.setStartFlag("captureSocialResult", result)
        const component = Qt.createComponent("VynLauncher", "Friends")
        verify(component.status === Component.Ready, component.errorString())
        return component.createObject(testCase, { store: store })
    }

    function callsSince(count) { return core.calls.slice(count).map(call => call.command + " " + call.args.action) }

    // Each capture page from a fixture, without one command.
    function test_review_data() {
        return [
            { tag: "list", page: "friends-list", tab: "friends" },
            { tag: "requests", page: "friends-requests", tab: "requests" },
            { tag: "privacy", page: "friends-privacy", tab: "profile" },
            { tag: "recent", page: "friends-recent", tab: "messages" }
        ]
    }
    function test_review(data) {
        const review = reviewDialog(data.page, {
            social: snapshot("fixture-owner", 4, { friends: [person("a", "Ana")], incoming: [person("b", "Bo"), person("c", "Cy")] }),
            conversations: [{ id: "a", name: "Ana", seq: 1, preview: "hi" }]
        })
        const before = core.calls.length
        verify(review.reviewing)
        compare(review.owner, "fixture-owner")
        const settledSpy = Qt.createQmlObject("import QtTest; SignalSpy { signalName: 'renderSettled' }", testCase)
        settledSpy.target = review
        review.show()
        tryCompare(review, "opened", true, Quick.ms(5000))
        verify(review.settled)
        verify(settledSpy.count > 0)
        compare(review.tab, data.tab)
        compare(review.displayedTab, data.tab)
        compare(review.requestCount, 2)
        compare(review.unread, 1)
        compare(review.direct, false)
        compare(review.conversations.length, data.tab === "messages" ? 1 : 0)
        review.load()
        review.counts()
        review.action("remove", { id: "a" })
        review.changeDirect(true)
        review.query = "anything"
        // The debounced search and the chats' reload run out, sending nothing.
        verify(review.searchDelay.running)
        compare(review.recentDelay.running, data.tab === "messages")
        tryVerify(() => !review.searchDelay.running && !review.recentDelay.running, Quick.ms(5000))
        flushLater()
        compare(callsSince(before), [])
        compare(store.vyn.social, null)
        verify(!review.reloadTimer.running)
        review.close()
        review.destroy()
        settledSpy.destroy()
    }

    // The conversation pages of a replay: the thread shows the fixture's state
    // and sends nothing.
    function test_reviewConversation_data() {
        return [
            { tag: "thread", page: "friends-thread", security: false, initialError: false },
            { tag: "security", page: "friends-security", security: true, initialError: false },
            { tag: "first load failed", page: "friends-thread", security: false, initialError: true }
        ]
    }
    function test_reviewConversation(data) {
        const history = { messages: [{ id: "m1", seq: 1, at: 1700000000, body: "hi", own: false }], more: false,
                          connection: "connected", trust: { fingerprint: "ab12 cd34", devices: [] } }
        const review = reviewDialog(data.page, {
            social: snapshot("fixture-owner", 4, { friends: [person("a", "Ana")] }),
            conversations: [{ id: "a", name: "Ana", seq: 1, preview: "hi" }],
            history: history, chatError: data.initialError ? "offline" : "", chatInitialError: data.initialError
        })
        const before = core.calls.length
        review.show()
        tryCompare(review, "settled", true, Quick.ms(5000))
        const thread = review.conversation
        verify(thread)
        compare(thread.peer.id, "a")
        verify(thread.active)
        compare(thread.history === null, data.initialError)
        compare(thread.messages.length, data.initialError ? 0 : 1)
        compare(thread.security, data.security)
        compare(thread.error, data.initialError ? "offline" : "")
        thread.load()
        thread.older()
        thread.send()
        flushLater()
        compare(callsSince(before), [])
        compare(store.vyn.social, null)
        review.close()
        review.destroy()
    }
}
