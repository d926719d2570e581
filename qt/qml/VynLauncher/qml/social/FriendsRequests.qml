pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher
import "FriendLists.js" as Lists

// The friends dialog's requests to the core and the state their answers fill.
// They go through the dialog's request scope, whose round is `epoch`, except
// the unread count's, which outlives a close in a scope of its own. An answer
// counts only while the owner it was sent for, and the revision of its kind
// where it has one, still hold.
QtObject {
    id: requests

    required property Main store
    // The capture run's fixture: with a social result in it nothing is asked.
    required property var fixture
    required property bool opened
    required property string tab
    required property string query
    // The username field has the focus: a reload that brings the same name leaves it alone.
    required property bool typing
    required property var conversation

    readonly property bool reviewing: fixture !== null && fixture.social !== null && typeof fixture.social === "object"
    readonly property string owner: {
        if (reviewing)
            return fixture.social.profile && fixture.social.profile.id !== undefined ? String(fixture.social.profile.id) : ""
        return store && store.vyn && store.vyn.accountId ? String(store.vyn.accountId) : ""
    }
    readonly property bool searching: Lists.searching(query)

    property var data: null
    property var results: null
    property var conversations: []
    property bool moreConversations: false
    property var peer: null
    property string username: ""
    property string operation: ""
    property string error: ""
    property var direct: null
    property int unread: 0
    property int requestCount: 0
    property alias epoch: scope.round
    // Within a visit: the newest snapshot reload, search and chats request win.
    property int readRevision: 0
    property int searchRevision: 0
    property int recentRevision: 0
    property alias countRevision: countScope.round
    // No request guard: the newest notice revision applied to `requestCount`.
    property int noticeRevision: 0
    property bool loading: false
    property bool recentLoading: false
    property bool countLoading: false
    property string address: ""
    property string joinInstance: ""
    // The last search failed: its answer will not come, so nothing is "finding".
    property bool searchFailed: false
    // The username of the last accepted snapshot, so a reload that brings the
    // same name leaves a name being typed alone.
    property string acceptedUsername: ""

    readonly property RequestScope scope: RequestScope {
        id: scope
        router: requests.store && requests.store.requests ? requests.store.requests : null
    }
    readonly property RequestScope countScope: RequestScope {
        id: countScope
        router: requests.store && requests.store.requests ? requests.store.requests : null
    }

    readonly property Timer reloadTimer: Timer {
        interval: 5000
        repeat: true
        running: requests.opened && requests.owner !== "" && !!requests.store && requests.store.active === true
                 && requests.store.visible === true && !requests.reviewing
        onTriggered: requests.load()
    }
    readonly property Timer searchDelay: Timer {
        interval: 300
        onTriggered: requests.search()
    }
    readonly property Timer recentDelay: Timer {
        interval: 200
        onTriggered: requests.recent(false)
    }

    // A friend's game answered with an address: the join dialog opens on it.
    signal joined()
    // The game toward the friend launched: the join dialog closes.
    signal launched()

    function ownedBy(value: var, expected: var): bool {
        return !!(value && value.profile && String(value.profile.id) === expected)
    }

    // What needs the dialog fully open runs again once it is.
    function openedWork(): void {
        if (reviewing)
            return
        load()
        if (tab === "messages")
            recent(false)
        else if (searching && results === null)
            search()
    }

    function accept(value) {
        if (!reviewing && store.vyn)
            store.vyn.acceptSocial(value)
        const stored = value && value.profile && typeof value.profile.username === "string" ? value.profile.username : ""
        data = value
        if (stored !== acceptedUsername || !typing)
            username = stored
        acceptedUsername = stored
        notice(value)
        if (peer) {
            const fresh = Lists.list(value.friends).find(function (person) { return person && String(person.id) === String(peer.id) })
            if (fresh)
                peer = fresh
        }
    }

    function notice(value: var): void {
        const revision = Number(value && value.revision) || 0
        if (revision < noticeRevision)
            return
        noticeRevision = revision
        requestCount = Lists.list(value.incoming).length
    }

    function load(): var {
        if (reviewing || !opened || owner === "" || operation !== "" || loading)
            return
        loading = true
        const asked = epoch, askedOwner = owner
        readRevision += 1
        const revision = readRevision
        store.vyn.refreshSocial(function (value) {
            if (epoch !== asked || readRevision !== revision || owner !== askedOwner)
                return
            loading = false
            if (ownedBy(value, askedOwner)) {
                accept(value)
                error = ""
            }
        }, function (message) {
            if (epoch !== asked || readRevision !== revision)
                return
            loading = false
            error = String(message)
        })
    }

    function counts(): var {
        if (reviewing || owner === "" || countLoading)
            return
        const askedOwner = owner
        countScope.next()
        countLoading = true
        countScope.request("chat", { action: "counts", args: {} }, function (value) {
            if (owner !== askedOwner)
                return
            countLoading = false
            if (value && String(value.owner) === askedOwner)
                unread = Math.max(0, Number(value.unread) || 0)
        }, function () {
            if (owner === askedOwner)
                countLoading = false
        })
    }

    function preferences(): var {
        if (reviewing || owner === "")
            return
        const askedOwner = owner
        scope.request("chat", { action: "preferences", args: {} }, function (value) {
            if (owner === askedOwner && value && String(value.owner) === askedOwner)
                direct = value.direct === true
        }, function () {})
    }

    function changeDirect(value) {
        if (reviewing || operation !== "" || owner === "")
            return
        const askedOwner = owner
        operation = "direct"
        scope.request("chat", { action: "preferences", args: { direct: value } }, function (answer) {
            if (owner !== askedOwner)
                return
            operation = ""
            if (answer && String(answer.owner) === askedOwner)
                direct = answer.direct === true
        }, function (message) {
            operation = ""
            error = String(message)
        })
    }

    function action(name, args) {
        if (reviewing || operation !== "" || owner === "")
            return
        const askedOwner = owner
        operation = name
        readRevision += 1
        loading = false
        error = ""
        scope.request("social", { action: name, args: args || {} }, function (value) {
            if (owner !== askedOwner)
                return
            if (name === "join") {
                joinGame(value, askedOwner)
                return
            }
            operation = ""
            if (ownedBy(value, askedOwner)) {
                accept(value)
                // The name the core stored, even while the field keeps the focus.
                if (name === "profile")
                    username = acceptedUsername
            }
            if (searching)
                search()
        }, function (message) {
            if (owner !== askedOwner)
                return
            operation = ""
            error = String(message)
        })
    }

    // The invite of a friend's game becomes a LAN join; its address opens the join dialog.
    function joinGame(value, askedOwner) {
        const invite = value && typeof value.invite === "string" ? value.invite : ""
        if (invite === "") {
            operation = ""
            error = store.t("message.failed")
            return
        }
        scope.request("lan_session", { action: "join", args: { invite: invite } }, function (answer) {
            if (owner !== askedOwner)
                return
            operation = ""
            address = answer && typeof answer.address === "string" ? answer.address : ""
            joinInstance = ""
            requests.joined()
        }, function (message) {
            operation = ""
            error = String(message)
        })
    }

    function launch(): var {
        if (reviewing || operation !== "" || joinInstance === "")
            return
        operation = "launch"
        scope.request("lan_session", { action: "launch", args: { id: joinInstance } }, function () {
            operation = ""
            requests.launched()
        }, function (message) {
            operation = ""
            error = String(message)
        })
    }

    function event(name, payload) {
        if (!payload || typeof payload !== "object" || String(payload.owner) !== owner || owner === "")
            return
        if (name === "social-chat") {
            counts()
            if (opened && tab === "messages" && !peer)
                recent(false)
            if (conversation && typeof conversation.event === "function")
                conversation.event(name, payload)
        } else if (name === "social-notice") {
            const revision = Number(payload.revision) || 0
            if (revision >= noticeRevision) {
                noticeRevision = revision
                requestCount = Math.max(0, Number(payload.incoming) || 0)
                if (opened)
                    load()
            }
        } else if (name === "chat-preferences") {
            direct = payload.direct === true
        }
    }

    function search(): var {
        if (!searching || tab === "messages" || tab === "profile") {
            results = null
            return
        }
        if (reviewing)
            return
        const askedOwner = owner
        searchRevision += 1
        const revision = searchRevision
        results = null
        searchFailed = false
        scope.request("social", { action: "search", args: { query: query } }, function (value) {
            if (searchRevision === revision && owner === askedOwner)
                results = value ? Lists.list(value.users) : []
        }, function (message) {
            if (searchRevision !== revision)
                return
            searchFailed = true
            error = String(message)
        })
    }

    function recent(older: var): var {
        if (reviewing || !opened || tab !== "messages" || owner === "" || recentLoading)
            return
        const askedOwner = owner
        recentRevision += 1
        const revision = recentRevision
        const args = { query: query }
        const paging = older === true && conversations.length > 0
        if (paging)
            args.before = conversations[conversations.length - 1].seq
        recentLoading = true
        scope.request("chat", { action: "recent", args: args }, function (value) {
            if (owner !== askedOwner || recentRevision !== revision)
                return
            recentLoading = false
            if (!value || String(value.owner) !== askedOwner)
                return
            const page = Lists.list(value.conversations)
            conversations = paging ? Lists.appendNew(conversations, page) : page
            moreConversations = value.more === true
        }, function (message) {
            if (recentRevision !== revision)
                return
            recentLoading = false
            error = String(message)
        })
    }

    // Every answer in flight is dropped: the dialog closed.
    function drop(): void {
        scope.next()
        readRevision += 1
        searchRevision += 1
        recentRevision += 1
        loading = false
        recentLoading = false
        operation = ""
        peer = null
        address = ""
    }

    // Nothing of the previous owner is kept.
    function reset(): void {
        countScope.next()
        countLoading = false
        drop()
        data = null
        results = null
        searchFailed = false
        conversations = []
        moreConversations = false
        username = ""
        acceptedUsername = ""
        error = ""
        joinInstance = ""
        direct = null
        unread = 0
        requestCount = 0
        noticeRevision = 0
    }

    onOpenedChanged: if (opened) openedWork()

    onQueryChanged: {
        searchRevision += 1
        recentRevision += 1
        recentLoading = false
        results = null
        searchFailed = false
        if (opened) {
            searchDelay.restart()
            if (tab === "messages")
                recentDelay.restart()
        }
    }
}
