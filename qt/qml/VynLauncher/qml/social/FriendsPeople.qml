pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "FriendLists.js" as Lists

// The friends and requests page, and the player search that takes its place
// while the search box holds a name. Every condition names the form of the
// search text it tests: raw, trimmed or normalised.
ColumnLayout {
    id: page

    required property var view
    // The flickable of the dialog's scroll view, whose window decides which rows are made.
    property Item scroller: null
    readonly property bool held: view.data !== null
    readonly property var snapshot: view.data || ({})
    readonly property int incomingCount: Lists.list(snapshot.incoming).length
    readonly property int outgoingCount: Lists.list(snapshot.outgoing).length

    spacing: 0

    RowLayout {
        Layout.fillWidth: true
        Layout.bottomMargin: 12
        spacing: 10
        VynText {
            text: page.view.store.t(page.view.trimmedQuery !== "" ? "interface.search"
                         : page.view.displayedTab === "requests" ? "interface.incoming" : "interface.allFriends")
            font.weight: 650
        }
        VynText {
            visible: page.view.trimmedQuery === ""
            text: String(page.view.displayedTab === "requests" ? page.incomingCount : page.view.friends.length)
            font.pixelSize: 14
            color: UiTheme.muted
        }
        Item { Layout.fillWidth: true }
    }

    // Hundreds of friends would make as many rows on opening: the rows take
    // this stretch of the page, and a list as tall as the part of it inside
    // the scroll window makes only the rows there (and a few around them).
    Item {
        id: peopleArea
        Layout.fillWidth: true
        Layout.preferredHeight: peopleList.count > 0 ? peopleList.contentHeight : 0

        readonly property real windowTop: page.scroller ? (page.scroller as Flickable).contentY - page.y - y : 0
        readonly property real windowHeight: page.scroller ? page.scroller.height : height
        readonly property real shownTop: Math.max(0, Math.min(height - 1, windowTop))
        readonly property real shownBottom: Math.max(shownTop + 1, Math.min(height, windowTop + windowHeight))

        // The list's own position follows the stretch it shows, whatever moved it.
        function place(): void {
            const wanted = peopleList.originY + shownTop
            if (peopleList.contentY !== wanted)
                peopleList.contentY = wanted
        }

        onShownTopChanged: place()

        ListView {
            id: peopleList
            width: parent.width
            y: peopleArea.shownTop
            height: peopleArea.shownBottom - peopleArea.shownTop
            interactive: false
            reuseItems: true
            model: page.view.peopleRows
            onOriginYChanged: peopleArea.place()
            onContentYChanged: Qt.callLater(peopleArea.place)
            onCountChanged: Qt.callLater(peopleArea.place)

            delegate: FriendRow {
                required property var modelData
                width: ListView.view ? ListView.view.width : 0
                store: page.view.store
                person: modelData
                kind: page.view.searching ? "search" : page.view.tab === "requests" ? "incoming" : "friend"
                busy: page.view.busy
                canRequest: page.held && page.view.ownUsername !== ""
                onRequested: function (action, person) { page.view.personAction(action, person) }
            }
        }
    }

    VynText {
        Layout.fillWidth: true
        Layout.topMargin: 50
        visible: page.view.trimmedQuery !== "" && !page.view.searching
        text: page.view.store.t("interface.enterAtLeastThreeCharacters")
        color: UiTheme.muted
        wrapMode: Text.Wrap
    }

    PixelLoader {
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 40
        visible: page.view.searching && page.view.results === null && !page.view.searchFailed
        text: page.view.store.t("interface.findingPlayers")
        active: page.view.opened
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.topMargin: 40
        spacing: 12
        visible: page.held && page.view.tab === "friends" && page.view.friends.length === 0
                 && page.view.trimmedQuery === ""

        Glyph {
            Layout.alignment: Qt.AlignHCenter
            name: "user-add"
            size: 32
            color: UiTheme.muted
        }
        VynText {
            Layout.alignment: Qt.AlignHCenter
            text: page.view.store.t("interface.noFriendsYet")
            font.pixelSize: 20
            font.weight: 650
        }
        VynText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: page.view.store.t(page.view.ownUsername !== "" ? "copy.friends.enterYourFriendUsernameInSearch"
                                                        : "copy.friends.chooseAUsernameAndAddYourFirstFriend")
            color: UiTheme.muted
            wrapMode: Text.Wrap
        }
        VynButton {
            Layout.alignment: Qt.AlignHCenter
            visible: page.view.ownUsername === ""
            text: page.view.store.t("interface.chooseUsername")
            onClicked: page.view.navigate("profile")
        }
    }

    VynText {
        Layout.topMargin: 50
        visible: page.held && page.view.tab === "requests" && page.incomingCount === 0 && page.view.query.length < 3
        text: page.view.store.t("interface.noNewRequests")
        color: UiTheme.muted
    }

    VynText {
        Layout.topMargin: 50
        visible: page.view.searching && page.view.results !== null && Lists.list(page.view.results).length === 0
        text: page.view.store.t("interface.noPlayersFound")
        color: UiTheme.muted
    }

    VynText {
        Layout.topMargin: 22
        Layout.bottomMargin: 12
        visible: page.held && page.view.tab === "requests" && page.outgoingCount > 0
        text: page.view.store.t("interface.sent")
        font.weight: 650
    }

    Repeater {
        model: page.view.outgoingRows
        delegate: FriendRow {
            required property var modelData
            Layout.fillWidth: true
            store: page.view.store
            person: modelData
            kind: "outgoing"
            busy: page.view.busy
            onRequested: function (action, person) { page.view.personAction(action, person) }
        }
    }
}
