pragma ComponentBehavior: Bound

import QtQml

// Unread chat messages and incoming friend requests of the signed-in web
// account, shown as the badge of the title bar's friends button. Everything
// restarts from zero when the account changes; late answers for an earlier
// account or an earlier request are dropped.
QtObject {
    id: counters

    property var store
    readonly property string owner: store && store.vynSession && store.vynSession.accountId
                                    ? String(store.vynSession.accountId) : ""
    property int unread: 0
    property int requestCount: 0
    // The newest friend-request notice taken, so an older one never sets the count back.
    property int revision: 0
    property alias generation: requests.round
    property bool loading: false
    readonly property int total: unread + requestCount

    // A new owner or a new count request starts a round: only the newest
    // answer, for the current owner, still arrives.
    readonly property RequestScope requests: RequestScope {
        id: requests
        router: counters.store ? counters.store.requests : null
        onSettled: counters.loading = false
    }

    onOwnerChanged: {
        requests.next()
        loading = false
        unread = 0
        requestCount = 0
        revision = 0
        counts()
    }

    function counts(): var {
        if (owner === "" || loading)
            return
        requests.next()
        const askedOwner = owner
        loading = true
        requests.request("chat", { action: "counts", args: {} }, function (value) {
            if (value && String(value.owner) === askedOwner)
                unread = Math.max(0, Number(value.unread) || 0)
        }, function () {
            // The counters stay as they were; the request fails quietly.
        })
    }

    function event(name: var, payload: var): void {
        if (payload === null || payload === undefined || typeof payload !== "object")
            return
        if (String(payload.owner) !== owner || owner === "")
            return
        if (name === "social-chat") {
            counts()
        } else if (name === "social-notice") {
            const taken = Number(payload.revision) || 0
            if (taken >= revision) {
                revision = taken
                requestCount = Math.max(0, Number(payload.incoming) || 0)
            }
        }
    }
}
