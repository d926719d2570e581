pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VynLauncher

// One entry of the account list: the head and name, the Microsoft badge and,
// for a stored account, its delete button. The choice button covers the row
// but the delete button's strip.
Rectangle {
    id: row

    property var store
    property string playerName: ""
    property bool chosen: false
    property bool microsoft: false
    property bool removable: false
    property bool removeArmed: false
    property bool working: false
    property string choiceName: ""
    property string deleteText: ""
    readonly property alias choice: choiceButton

    signal activated()
    signal removeRequested()
    signal upRequested()
    signal downRequested()

    height: 38
    radius: UiTheme.radius(8)
    color: chosen ? UiTheme.selected : rowHover.hovered ? UiTheme.hover : "transparent"
    border.width: 1
    border.color: choiceButton.activeFocus ? UiTheme.accent : chosen ? UiTheme.edge : "transparent"

    HoverHandler { id: rowHover }

    T.AbstractButton {
        id: choiceButton
        objectName: row.choiceName
        width: parent.width - (row.removable ? 36 : 0)
        height: parent.height
        enabled: !row.working
        Accessible.role: Accessible.RadioButton
        Accessible.checkable: true
        Accessible.checked: row.chosen
        Accessible.name: row.playerName
        onClicked: {
            const sounds = row.store && row.store.hostEnv ? row.store.hostEnv.sounds : null
            if (sounds)
                sounds.play("switch")
            row.activated()
        }
        Keys.onUpPressed: row.upRequested()
        Keys.onDownPressed: row.downRequested()
        Keys.onReturnPressed: row.activated()
        Keys.onEnterPressed: row.activated()
        HoverHandler { cursorShape: choiceButton.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 4
        spacing: 9

        SkinHead {
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            store: row.store
            name: row.playerName
        }
        VynText {
            Layout.fillWidth: true
            text: row.playerName
            font.pixelSize: UiTheme.fontSize(14)
            font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
            elide: Text.ElideRight
        }
        MicrosoftBadge {
            Layout.preferredWidth: 12
            Layout.preferredHeight: 12
            visible: row.microsoft
        }
        VynButton {
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
            implicitWidth: 28
            implicitHeight: 28
            padding: 0
            visible: row.removable
            danger: true
            glyph: row.removeArmed ? "check" : "trash"
            hint: row.deleteText
            enabled: !row.working
            Accessible.name: row.deleteText + ": " + row.playerName
            onClicked: row.removeRequested()
        }
    }
}
