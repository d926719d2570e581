pragma ComponentBehavior: Bound

import QtQuick
import Vyn.Native
import VynLauncher

// A friend's picture in a rounded tile, with the first letter of the name
// until (and unless) the picture arrives. Only a visible tile asks for it.
Rectangle {
    id: portrait

    property var store
    property var person: ({})
    property string image: ""
    property int generation: 0
    // The address last asked for: a new record with the same picture keeps it.
    property string requested: ""
    readonly property string initial: {
        const record = person || {}
        for (const name of [record.name, record.username]) {
            if (typeof name === "string" && name !== "")
                return String.fromCodePoint(name.codePointAt(0)).toUpperCase()
        }
        return "?"
    }

    function refresh(): var {
        const expected = generation + 1
        generation = expected
        const target = portrait
        image = ""
        const url = (person || {}).avatarUrl
        requested = typeof url === "string" ? url : ""
        if (!visible || !store || typeof store.loadFriendAvatar !== "function" || typeof url !== "string" || url === "")
            return
        store.loadFriendAvatar(url, function (value) {
            if (!target || target.generation !== expected)
                return
            target.image = value ? String(value) : ""
        })
    }

    implicitWidth: 48
    implicitHeight: 48
    color: UiTheme.raised
    border.width: 1
    border.color: UiTheme.line
    radius: UiTheme.radius(width / 4)

    Component.onCompleted: refresh()
    Component.onDestruction: generation += 1
    onPersonChanged: {
        const url = (person || {}).avatarUrl
        if ((typeof url === "string" ? url : "") !== requested)
            refresh()
    }
    onVisibleChanged: refresh()

    ContentArt {
        anchors.fill: parent
        anchors.margins: 1
        source: portrait.image
        visible: portrait.image !== ""
    }

    VynText {
        anchors.centerIn: parent
        visible: portrait.image === ""
        text: portrait.initial
        textFormat: Text.PlainText
        font.pixelSize: Math.max(1, portrait.width * 0.42)
        font.weight: 650
    }
}
