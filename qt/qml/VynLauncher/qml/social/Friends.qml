pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Vyn.Native
import VynLauncher
import "FriendLists.js" as Lists

// The friends and chat dialog of the signed-in web account. Everything it
// shows belongs to `owner`; each request remembers the guards it was sent
// under and its answer counts only while they still hold.
VynDialog {
    id: dialog

    property var store
    property var data: null
    property var results: null
    property var conversations: []
    property bool moreConversations: false
    property var peer: null
    property string tab: "friends"
    property string displayedTab: "friends"
    property string query: ""
    property string username: ""
    property string operation: ""
    property string error: ""
    property var direct: null
    property int unread: 0
    property int requestCount: 0
    property int epoch: 0
    property int readRevision: 0
    property int searchRevision: 0
    property int recentRevision: 0
    property int countRevision: 0
    property int noticeRevision: 0
    property bool loading: false
    property bool recentLoading: false
    property bool countLoading: false
    property string address: ""
    property string joinInstance: ""
    property bool replayReady: false
    // The last search failed: its answer will not come, so nothing is "finding".
    property bool searchFailed: false
    // The username of the last accepted snapshot, so a reload that brings the
    // same name leaves a name being typed alone.
    property string acceptedUsername: ""

    // The capture run's fixture is the page's own root-context input, there only in such a run.
    // qmllint disable unqualified
    readonly property var fixture: typeof captureSocialResult !== "undefined" && captureSocialResult !== null
                                   && typeof captureSocialResult === "object" ? captureSocialResult : null
    // qmllint enable unqualified
    readonly property bool reviewing: fixture !== null && fixture.social !== null && typeof fixture.social === "object"
    readonly property string owner: {
        if (reviewing)
            return fixture.social.profile && fixture.social.profile.id !== undefined ? String(fixture.social.profile.id) : ""
        return store && store.vyn && store.vyn.accountId ? String(store.vyn.accountId) : ""
    }
    readonly property bool settled: !loading && (!reviewing || replayReady)
    readonly property var conversation: pages.conversation
    readonly property var profile: data && data.profile ? data.profile : null
    readonly property var friends: data ? Lists.list(data.friends) : []
    readonly property int onlineCount: friends.filter(Lists.online).length
    readonly property string normalisedQuery: Lists.normalised(query)
    readonly property string trimmedQuery: query.trim()
    readonly property bool searching: Lists.searching(query)
    readonly property string ownUsername: profile && typeof profile.username === "string" ? profile.username : ""
    readonly property alias peopleRows: peopleRows
    readonly property alias outgoingRows: outgoingRows
    readonly property alias recentRows: recentRows
    readonly property alias blockedRows: blockedRows
    readonly property alias searchDelay: searchDelay
    readonly property alias recentDelay: recentDelay
    readonly property alias reloadTimer: reloadTimer
    readonly property alias tabMotion: tabMotion
    readonly property alias joinDialog: joinDialog
    readonly property alias pageBody: pages.pageBody
    readonly property VynField usernameInput: pages.usernameInput

    title: store ? store.t("navigation.friends") : ""
    headerSeparator: false
    busy: operation !== "" || (conversation !== null && conversation.busy === true)
    width: parent ? Math.min(1040, parent.width - 48) : 1040
    height: parent ? Math.min(parent.height - 48, 644) : 644

    function rows(list) {
        return Lists.keyed(list, function () { console.warn("Friends: rows without an id or with a repeated id were left out") })
    }

    function ownedBy(value, expected) {
        return !!(value && value.profile && String(value.profile.id) === expected)
    }

    function show() {
        if (owner === "")
            return
        error = ""
        if (!reviewing && store.vyn && ownedBy(store.vyn.social, owner))
            accept(store.vyn.social)
        open()
        if (reviewing) {
            replay()
            return
        }
        load()
        preferences()
        counts()
        if (tab === "messages")
            recent(false)
    }

    // What needs the dialog fully open runs again once it is.
    function openedWork() {
        if (reviewing)
            return
        load()
        if (tab === "messages")
            recent(false)
        else if (searching && results === null)
            search()
    }

    function replay() {
        const social = fixture.social
        data = social
        username = social.profile && typeof social.profile.username === "string" ? social.profile.username : ""
        requestCount = Lists.list(social.incoming).length
        unread = 1
        direct = false
        const page = store.hostEnv.captureName.slice(8)
        tab = page === "requests" ? "requests"
            : page === "privacy" ? "profile"
            : ["recent", "thread", "security"].indexOf(page) >= 0 ? "messages" : "friends"
        if (tab === "messages")
            conversations = Lists.list(fixture.conversations)
        if (page === "thread" || page === "security") {
            if (!conversation)
                return
            peer = Lists.list(social.friends)[0] || null
            Qt.callLater(function () {
                conversation.history = fixture.chatInitialError ? null : fixture.history
                conversation.error = typeof fixture.chatError === "string" ? fixture.chatError : ""
                conversation.security = page === "security"
                dialog.replayReady = true
                dialog.renderSettled()
            })
            return
        }
        replayReady = true
        renderSettled()
    }

    function accept(value) {
        if (!reviewing && store.vyn)
            store.vyn.acceptSocial(value)
        const stored = value && value.profile && typeof value.profile.username === "string" ? value.profile.username : ""
        const typing = !!usernameInput && usernameInput.activeFocus === true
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

    function notice(value) {
        const revision = Number(value && value.revision) || 0
        if (revision < noticeRevision)
            return
        noticeRevision = revision
        requestCount = Lists.list(value.incoming).length
    }

    function load() {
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

    function counts() {
        if (reviewing || owner === "" || countLoading)
            return
        const askedOwner = owner
        countRevision += 1
        const revision = countRevision
        countLoading = true
        store.request("chat", { action: "counts", args: {} }, function (value) {
            if (owner !== askedOwner || countRevision !== revision)
                return
            countLoading = false
            if (value && String(value.owner) === askedOwner)
                unread = Math.max(0, Number(value.unread) || 0)
        }, function () {
            if (owner === askedOwner && countRevision === revision)
                countLoading = false
        })
    }

    function preferences() {
        if (reviewing || owner === "")
            return
        const asked = epoch, askedOwner = owner
        store.request("chat", { action: "preferences", args: {} }, function (value) {
            if (epoch === asked && owner === askedOwner && value && String(value.owner) === askedOwner)
                direct = value.direct === true
        }, function () {})
    }

    function changeDirect(value) {
        if (reviewing || operation !== "" || owner === "")
            return
        const asked = epoch, askedOwner = owner
        operation = "direct"
        store.request("chat", { action: "preferences", args: { direct: value } }, function (answer) {
            if (epoch !== asked || owner !== askedOwner)
                return
            operation = ""
            if (answer && String(answer.owner) === askedOwner)
                direct = answer.direct === true
        }, function (message) {
            if (epoch !== asked)
                return
            operation = ""
            error = String(message)
        })
    }

    function action(name, args) {
        if (reviewing || operation !== "" || owner === "")
            return
        const asked = epoch, askedOwner = owner
        operation = name
        readRevision += 1
        loading = false
        error = ""
        store.request("social", { action: name, args: args || {} }, function (value) {
            if (epoch !== asked || owner !== askedOwner)
                return
            if (name === "join") {
                joinGame(value, asked, askedOwner)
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
            if (epoch !== asked || owner !== askedOwner)
                return
            operation = ""
            error = String(message)
        })
    }

    // The invite of a friend's game becomes a LAN join; its address opens the join dialog.
    function joinGame(value, asked, askedOwner) {
        const invite = value && typeof value.invite === "string" ? value.invite : ""
        if (invite === "") {
            operation = ""
            error = dialog.store.t("message.failed")
            return
        }
        store.request("lan_session", { action: "join", args: { invite: invite } }, function (answer) {
            if (epoch !== asked || owner !== askedOwner)
                return
            operation = ""
            address = answer && typeof answer.address === "string" ? answer.address : ""
            joinInstance = ""
            joinDialog.open()
        }, function (message) {
            if (epoch !== asked)
                return
            operation = ""
            error = String(message)
        })
    }

    function launch() {
        if (reviewing || operation !== "" || joinInstance === "")
            return
        const asked = epoch
        operation = "launch"
        store.request("lan_session", { action: "launch", args: { id: joinInstance } }, function () {
            if (epoch !== asked)
                return
            operation = ""
            joinDialog.close()
        }, function (message) {
            if (epoch !== asked)
                return
            operation = ""
            error = String(message)
        })
    }

    function personAction(name, person) {
        if (name === "message") {
            // The conversation is not part of every build; without it nothing opens.
            if (conversation)
                peer = person
            return
        }
        action(name, { id: person ? person.id : "" })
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

    function reset() {
        epoch += 1
        readRevision += 1
        searchRevision += 1
        recentRevision += 1
        countRevision += 1
        loading = false
        recentLoading = false
        countLoading = false
        operation = ""
        data = null
        results = null
        searchFailed = false
        conversations = []
        moreConversations = false
        peer = null
        query = ""
        username = ""
        acceptedUsername = ""
        error = ""
        address = ""
        joinInstance = ""
        direct = null
        unread = 0
        requestCount = 0
        noticeRevision = 0
        tab = "friends"
        if (conversation && typeof conversation.reset === "function")
            conversation.reset()
    }

    function navigate(value) {
        tab = value
        peer = null
        query = ""
        error = ""
        results = null
        searchFailed = false
        if (value === "messages")
            recent(false)
    }

    function visiblePeople() {
        if (!data)
            return []
        if (trimmedQuery !== "")
            return results === null ? [] : Lists.list(results)
        if (displayedTab === "requests")
            return Lists.list(data.incoming)
        return Lists.sortedFriends(data.friends, store && store.settings ? store.settings.language : "")
    }

    function search() {
        if (!searching || tab === "messages" || tab === "profile") {
            results = null
            return
        }
        if (reviewing)
            return
        const asked = epoch, askedOwner = owner
        searchRevision += 1
        const revision = searchRevision
        results = null
        searchFailed = false
        store.request("social", { action: "search", args: { query: query } }, function (value) {
            if (epoch === asked && searchRevision === revision && owner === askedOwner)
                results = value ? Lists.list(value.users) : []
        }, function (message) {
            if (epoch !== asked || searchRevision !== revision)
                return
            searchFailed = true
            error = String(message)
        })
    }

    function recent(older) {
        if (reviewing || !opened || tab !== "messages" || owner === "" || recentLoading)
            return
        const asked = epoch, askedOwner = owner
        recentRevision += 1
        const revision = recentRevision
        const args = { query: query }
        const paging = older === true && conversations.length > 0
        if (paging)
            args.before = conversations[conversations.length - 1].seq
        recentLoading = true
        store.request("chat", { action: "recent", args: args }, function (value) {
            if (epoch !== asked || owner !== askedOwner || recentRevision !== revision)
                return
            recentLoading = false
            if (!value || String(value.owner) !== askedOwner)
                return
            const page = Lists.list(value.conversations)
            conversations = paging ? Lists.appendNew(conversations, page) : page
            moreConversations = value.more === true
        }, function (message) {
            if (epoch !== asked || recentRevision !== revision)
                return
            recentLoading = false
            error = String(message)
        })
    }

    function settleTab() {
        tabMotion.stop()
        displayedTab = tab
        pages.pageBody.opacity = 1
        pages.pageOffset.x = 0
    }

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

    onTabChanged: {
        if (!UiMotion.enabled || !opened || reviewing)
            settleTab()
        else
            tabMotion.restart()
    }

    onOwnerChanged: {
        reset()
        if (opened)
            close()
        counts()
    }

    onOpenedChanged: if (opened) openedWork()

    onSettledChanged: if (settled && opened) renderSettled()

    onClosed: {
        settleTab()
        epoch += 1
        readRevision += 1
        searchRevision += 1
        recentRevision += 1
        loading = false
        recentLoading = false
        operation = ""
        peer = null
        address = ""
        joinDialog.close()
    }

    Connections {
        target: dialog.store
        ignoreUnknownSignals: true
        function onActiveChanged() {
            if (!dialog.store.active)
                return
            dialog.counts()
            if (dialog.opened) {
                dialog.load()
                if (dialog.tab === "messages")
                    dialog.recent(false)
            }
        }
    }

    Connections {
        target: UiMotion
        function onEnabledChanged() {
            if (!UiMotion.enabled)
                dialog.settleTab()
        }
    }

    Timer {
        id: reloadTimer
        interval: 5000
        repeat: true
        running: dialog.opened && dialog.owner !== "" && !!dialog.store && dialog.store.active === true
                 && dialog.store.visible === true && !dialog.reviewing
        onTriggered: dialog.load()
    }

    Timer {
        id: searchDelay
        interval: 300
        onTriggered: dialog.search()
    }

    Timer {
        id: recentDelay
        interval: 200
        onTriggered: dialog.recent(false)
    }

    KeyedRows {
        id: peopleRows
        rows: dialog.rows(dialog.visiblePeople())
    }

    KeyedRows {
        id: outgoingRows
        rows: dialog.rows(dialog.data && dialog.tab === "requests" && dialog.query.length < 3 ? dialog.data.outgoing : [])
    }

    KeyedRows {
        id: recentRows
        rows: dialog.rows(dialog.conversations)
    }

    KeyedRows {
        id: blockedRows
        rows: dialog.rows(dialog.data ? dialog.data.blocked : [])
    }

    SequentialAnimation {
        id: tabMotion
        ParallelAnimation {
            NumberAnimation { target: pages.pageBody; property: "opacity"; to: 0; duration: 150; easing.type: Easing.Linear }
            NumberAnimation { target: pages.pageOffset; property: "x"; to: -5; duration: 150; easing.type: Easing.Linear }
        }
        ScriptAction {
            script: {
                dialog.displayedTab = dialog.tab
                pages.pageOffset.x = 5
            }
        }
        ParallelAnimation {
            NumberAnimation { target: pages.pageBody; property: "opacity"; to: 1; duration: 150; easing.type: Easing.Linear }
            NumberAnimation { target: pages.pageOffset; property: "x"; to: 0; duration: 150; easing.type: Easing.Linear }
        }
    }

    Binding { target: dialog.conversation; property: "owner"; value: dialog.owner; when: dialog.conversation !== null }
    Binding { target: dialog.conversation; property: "peer"; value: dialog.peer || ({}); when: dialog.conversation !== null }
    Binding { target: dialog.conversation; property: "active"; value: dialog.opened && dialog.peer !== null; when: dialog.conversation !== null }
    Binding { target: dialog.conversation; property: "reviewing"; value: dialog.reviewing; when: dialog.conversation !== null }
    Binding {
        target: dialog.conversation
        property: "canSend"
        when: dialog.conversation !== null
        value: dialog.data !== null && dialog.peer !== null
               && dialog.friends.some(function (person) { return person && String(person.id) === String(dialog.peer.id) })
    }
    Connections {
        target: dialog.conversation
        ignoreUnknownSignals: true
        function onBack() { dialog.peer = null }
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 28
        anchors.topMargin: 4
        spacing: 24

        FriendsNav {
            Layout.preferredWidth: 196
            Layout.minimumWidth: 196
            Layout.maximumWidth: 196
            Layout.fillHeight: true
            store: dialog.store
            profile: dialog.profile
            hasData: dialog.data !== null
            ownUsername: dialog.ownUsername
            tab: dialog.tab
            friendCount: dialog.friends.length
            unread: dialog.unread
            requestCount: dialog.requestCount
            onlineCount: dialog.onlineCount
            onNavigate: tab => dialog.navigate(tab)
        }

        Rectangle {
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            color: UiTheme.line
        }

        FriendsPages {
            id: pages
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.minimumWidth: 0
            Layout.fillHeight: true
            view: dialog
        }
    }

    FriendJoin {
        id: joinDialog
        friends: dialog
    }
}
