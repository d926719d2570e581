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
    readonly property bool held: view.data !== null
    readonly property var snapshot: view.data || ({})
    readonly property int incomingCount: Lists.list(snapshot.incoming).length
    readonly property int outgoingCount: Lists.list(snapshot.outgoing).length

    spacing: 0

    function t(key) { return view.t(key) }

    RowLayout {
        Layout.fillWidth: true
        Layout.bottomMargin: 12
        spacing: 10
        VynText {
            text: page.t(page.view.trimmedQuery !== "" ? "interface.search"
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

    Repeater {
        model: page.view.peopleRows
        delegate: FriendRow {
            required property var modelData
            Layout.fillWidth: true
            store: page.view.store
            person: modelData
            kind: page.view.searching ? "search" : page.view.tab === "requests" ? "incoming" : "friend"
            busy: page.view.busy
            canRequest: page.held && page.view.ownUsername !== ""
            onRequested: function (action, person) { page.view.personAction(action, person) }
        }
    }

    VynText {
        Layout.fillWidth: true
        Layout.topMargin: 50
        visible: page.view.trimmedQuery !== "" && !page.view.searching
        text: page.t("interface.enterAtLeastThreeCharacters")
        color: UiTheme.muted
        wrapMode: Text.Wrap
    }

    PixelLoader {
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 40
        visible: page.view.searching && page.view.results === null && !page.view.searchFailed
        text: page.t("interface.findingPlayers")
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
            text: page.t("interface.noFriendsYet")
            font.pixelSize: 20
            font.weight: 650
        }
        VynText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: page.t(page.view.ownUsername !== "" ? "copy.friends.enterYourFriendUsernameInSearch"
                                                        : "copy.friends.chooseAUsernameAndAddYourFirstFriend")
            color: UiTheme.muted
            wrapMode: Text.Wrap
        }
        VynButton {
            Layout.alignment: Qt.AlignHCenter
            visible: page.view.ownUsername === ""
            text: page.t("interface.chooseUsername")
            onClicked: page.view.navigate("profile")
        }
    }

    VynText {
        Layout.topMargin: 50
        visible: page.held && page.view.tab === "requests" && page.incomingCount === 0 && page.view.query.length < 3
        text: page.t("interface.noNewRequests")
        color: UiTheme.muted
    }

    VynText {
        Layout.topMargin: 50
        visible: page.view.searching && page.view.results !== null && Lists.list(page.view.results).length === 0
        text: page.t("interface.noPlayersFound")
        color: UiTheme.muted
    }

    VynText {
        Layout.topMargin: 22
        Layout.bottomMargin: 12
        visible: page.held && page.view.tab === "requests" && page.outgoingCount > 0
        text: page.t("interface.sent")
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
