pragma ComponentBehavior: Bound

import QtQuick

// The product's web account as the front end knows it: who is signed in, a
// browser sign-in waiting for its account, the profile link code and the
// signed-in account's social status. Two request scopes order the answers: one
// for status, actions and polls, whose round is `epoch`, and one for the
// social status, whose round is `socialEpoch` and moves with the account.
Item {
    id: session

    property var store
    property var snapshot: ({ account: null, providers: { google: false, discord: false } })
    readonly property string accountId: snapshot && snapshot.account && snapshot.account.id !== undefined
                                        && snapshot.account.id !== null ? String(snapshot.account.id) : ""
    property bool loading: false
    property string busy: ""
    property string error: ""
    // A status answer has replaced the placeholder snapshot.
    property bool known: false
    property real deadline: 0
    property alias epoch: requests.round
    property var link: null
    property var social: null
    property bool socialLoading: false
    property alias socialEpoch: socialRequests.round
    property var socialWaiters: []

    readonly property alias pollTimer: pollTimer
    readonly property alias refreshTimer: refreshTimer

    // A sign-in wait the core gives no usable length to still ends.
    readonly property int fallbackWaitSeconds: 300

    objectName: "vyn-session"
    visible: false

    readonly property RequestScope requests: RequestScope {
        id: requests
        router: session.store ? session.store.requests : null
    }
    // Apart, so that an action does not drop the social status on its way.
    readonly property RequestScope socialRequests: RequestScope {
        id: socialRequests
        router: session.store ? session.store.requests : null
        onSettled: session.socialLoading = false
    }

    function send(action, args, done, fail) {
        requests.request("vyn_account", { action: action, args: args || {} }, done, fail)
    }

    function hasField(value, field) {
        return value !== null && typeof value === "object" && Object.prototype.hasOwnProperty.call(value, field)
    }

    function refresh(): var {
        if (!store || loading || busy !== "")
            return
        loading = true
        send("status", {}, function (value) {
            loading = false
            publish(value)
        }, function (message) {
            loading = false
            failed("status", message)
        })
    }

    // The failure stands in the dialog and in the log, which is all a player
    // without the dialog open has to go on.
    function failed(name: var, message: var): void {
        error = String(message)
        console.warn("VYN account: " + name + " failed: " + error)
    }

    function action(name, args) {
        if (!store || (busy !== "" && name !== "cancel"))
            return
        requests.next()
        loading = false
        error = ""
        busy = name
        if (name === "login" || name === "logout" || name === "cancel") {
            deadline = 0
            pollTimer.stop()
            link = null
        }
        send(name, args, function (value) {
            if (name === "login") {
                const seconds = hasField(value, "expiresIn") ? Number(value.expiresIn) : NaN
                const wait = Number.isFinite(seconds) && seconds > 0 ? seconds : fallbackWaitSeconds
                deadline = Date.now() + wait * 1000
                pollTimer.interval = 1000
                pollTimer.restart()
                return
            }
            busy = ""
            if (hasField(value, "account"))
                publish(value)
            if (name === "minecraft_code")
                link = value
        }, function (message) {
            busy = ""
            deadline = 0
            failed(name, message)
        })
    }

    function poll(): var {
        if (deadline === 0)
            return
        if (Date.now() >= deadline) {
            deadline = 0
            busy = ""
            error = store.t("copy.vynAccountControls.signInTimedOutTryAgain")
            return
        }
        send("poll", {}, function (value) {
            if (value && value.account) {
                deadline = 0
                busy = ""
                publish(value)
                return
            }
            pollTimer.interval = 3500
            pollTimer.restart()
        }, function (message) {
            deadline = 0
            busy = ""
            failed("poll", message)
        })
    }

    function publish(value) {
        snapshot = value
        known = true
        error = ""
    }

    function revisionOf(value) {
        const number = value ? Number(value.revision) : 0
        return Number.isFinite(number) ? number : 0
    }

    function acceptSocial(value) {
        if (!value || !value.profile || String(value.profile.id) !== accountId || accountId === "")
            return
        if (social !== null && revisionOf(value) < revisionOf(social))
            return
        social = value
    }

    // A caller is always answered: signed out, or dropped by an account
    // change, it gets an empty failure on a later turn.
    function failLater(fail: var): void {
        if (typeof fail === "function")
            Qt.callLater(function () { fail("") })
    }

    function refreshSocial(done, fail) {
        if (!store || accountId === "") {
            failLater(fail)
            return
        }
        if (done || fail)
            socialWaiters = socialWaiters.concat([{ done: done, fail: fail }])
        if (socialLoading)
            return
        socialLoading = true
        socialRequests.request("social", { action: "status", args: {} }, function (value) {
            acceptSocial(value)
            const waiters = socialWaiters
            socialWaiters = []
            for (const waiter of waiters) {
                if (typeof waiter.done === "function")
                    waiter.done(value)
            }
        }, function (message) {
            const waiters = socialWaiters
            socialWaiters = []
            for (const waiter of waiters) {
                if (typeof waiter.fail === "function")
                    waiter.fail(String(message))
            }
        })
    }

    function refreshSocialLater(): void {
        if (accountId !== "")
            refreshSocial()
    }

    onAccountIdChanged: {
        socialRequests.next()
        social = null
        socialLoading = false
        const dropped = socialWaiters
        socialWaiters = []
        for (const waiter of dropped)
            failLater(waiter.fail)
        if (accountId !== "")
            Qt.callLater(session.refreshSocialLater)
    }

    Timer {
        id: pollTimer
        objectName: "vyn-session-poll"
        repeat: false
        interval: 1000
        onTriggered: session.poll()
    }

    Timer {
        id: refreshTimer
        interval: 60000
        repeat: true
        running: !!session.store && session.store.settingsReady === true && !!session.Window.window
                 && session.Window.window.visible === true && session.Window.window.active === true
        onTriggered: session.refresh()
    }
}
