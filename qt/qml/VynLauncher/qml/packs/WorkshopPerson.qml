pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Vyn.Native
import VynLauncher
import "StoreValues.js" as Values

// A member, an invitation or a proposal's author: avatar or initial, name and a detail line.
RowLayout {
    id: row

    property Main store
    property var person: ({})
    property string detail: ""
    property bool tagged: false
    property string avatar: ""
    property int generation: 0

    readonly property var shown: Values.isMap(row.person) ? row.person : ({})
    readonly property string name: shown.name ? String(shown.name) : ""
    readonly property string username: shown.username ? String(shown.username) : ""

    // Late answers for an earlier person, a hidden row or a destroyed one are dropped.
    function refresh(): var {
        const expected = generation + 1
        generation = expected
        avatar = ""
        const shownNow = Values.isMap(person) ? person : {}
        const address = shownNow.avatarUrl ? String(shownNow.avatarUrl) : ""
        if (!visible || !store || address === "")
            return
        const target = row
        store.loadFriendAvatar(address, function (value) {
            if (!target || target.generation !== expected)
                return
            target.avatar = value ? String(value) : ""
        })
    }

    spacing: 12

    Component.onCompleted: refresh()
    Component.onDestruction: generation += 1
    onPersonChanged: refresh()
    onVisibleChanged: refresh()

    Rectangle {
        Layout.preferredWidth: 36
        Layout.preferredHeight: 36
        Layout.alignment: Qt.AlignTop
        radius: UiTheme.radius(10)
        color: UiTheme.raised
        border.color: UiTheme.line
        border.width: 1

        ContentArt {
            anchors.fill: parent
            anchors.margins: 1
            visible: row.avatar !== ""
            source: row.avatar
        }
        VynText {
            anchors.centerIn: parent
            visible: row.avatar === ""
            text: (row.name || row.username || "?").charAt(0).toUpperCase()
            font.weight: 650
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 4

        VynText {
            Layout.fillWidth: true
            text: row.tagged && row.username !== "" ? "@" + row.username : row.name || row.username
            font.weight: 650
            elide: Text.ElideRight
        }
        VynText {
            Layout.fillWidth: true
            visible: row.detail !== ""
            text: row.detail
            font.pixelSize: UiTheme.fontSize(14)
            color: UiTheme.muted
            wrapMode: Text.Wrap
        }
    }
}
