pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Vyn.Native
import VynLauncher
import "FriendLists.js" as Lists

// The friends and chat dialog of the signed-in web account. Everything it
// shows belongs to `owner`; its requests and the state they fill are in
// `requests`, which drops every answer that comes after its guards changed.
VynDialog {
    id: dialog

    property Main store
    property alias data: requests.data
    property alias results: requests.results
    property alias conversations: requests.conversations
    property alias moreConversations: requests.moreConversations
    property alias peer: requests.peer
    property string tab: "friends"
    property string displayedTab: "friends"
    property string query: ""
    property alias username: requests.username
    property alias operation: requests.operation
    property alias error: requests.error
    property alias direct: requests.direct
    property alias unread: requests.unread
    property alias requestCount: requests.requestCount
    property alias epoch: requests.epoch
    property alias readRevision: requests.readRevision
    property alias searchRevision: requests.searchRevision
    property alias recentRevision: requests.recentRevision
    property alias countRevision: requests.countRevision
    property alias noticeRevision: requests.noticeRevision
    property alias loading: requests.loading
    property alias recentLoading: requests.recentLoading
    property alias countLoading: requests.countLoading
    property alias address: requests.address
    property alias joinInstance: requests.joinInstance
    property bool replayReady: false
    property alias searchFailed: requests.searchFailed
    property alias acceptedUsername: requests.acceptedUsername

    // The capture run's fixture is the page's own root-context input, there only in such a run.
    // qmllint disable unqualified
    readonly property var fixture: typeof captureSocialResult !== "undefined" && captureSocialResult !== null
                                   && typeof captureSocialResult === "object" ? captureSocialResult : null
    // qmllint enable unqualified
    readonly property alias reviewing: requests.reviewing
    readonly property alias owner: requests.owner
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
    readonly property alias searchDelay: requests.searchDelay
    readonly property alias recentDelay: requests.recentDelay
    readonly property alias reloadTimer: requests.reloadTimer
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

    function ownedBy(value: var, expected: var): var { return requests.ownedBy(value, expected) }

    function show(): void {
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

    function openedWork(): void { requests.openedWork() }

    function replay(): var {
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

    function accept(value) { requests.accept(value) }
    function notice(value) { requests.notice(value) }
    function load(): void { requests.load() }
    function counts(): void { requests.counts() }
    function preferences(): void { requests.preferences() }
    function changeDirect(value) { requests.changeDirect(value) }
    function action(name, args) { requests.action(name, args) }
    function joinGame(value, asked, askedOwner) { requests.joinGame(value, asked, askedOwner) }
    function launch(): void { requests.launch() }

    function personAction(name, person) {
        if (name === "message") {
            // The conversation is not part of every build; without it nothing opens.
            if (conversation)
                peer = person
            return
        }
        action(name, { id: person ? person.id : "" })
    }

    function event(name, payload) { requests.event(name, payload) }

    function reset(): void {
        requests.reset()
        query = ""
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

    function visiblePeople(): var {
        if (!data)
            return []
        if (trimmedQuery !== "")
            return results === null ? [] : Lists.list(results)
        if (displayedTab === "requests")
            return Lists.list(data.incoming)
        return Lists.sortedFriends(data.friends, store && store.settings ? store.settings.language : "")
    }

    function search(): void { requests.search() }
    function recent(older) { requests.recent(older) }

    function settleTab(): void {
        tabMotion.stop()
        displayedTab = tab
        pages.pageBody.opacity = 1
        pages.pageOffset.x = 0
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

    onSettledChanged: if (settled && opened) renderSettled()

    onClosed: {
        settleTab()
        requests.drop()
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

    FriendsRequests {
        id: requests
        store: dialog.store
        fixture: dialog.fixture
        opened: dialog.opened
        tab: dialog.tab
        query: dialog.query
        typing: !!dialog.usernameInput && dialog.usernameInput.activeFocus === true
        conversation: dialog.conversation
        onJoined: joinDialog.open()
        onLaunched: joinDialog.close()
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
