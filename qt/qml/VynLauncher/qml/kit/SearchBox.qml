pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import VynLauncher

// The search input of lists and pickers: a leading search glyph and a clear
// button that empties the field like a user edit.
T.TextField {
    id: control

    // A narrow box whose placeholder is long in some languages lets it take
    // a second line and grows to hold it, rather than cutting it.
    property bool placeholderWraps: false

    implicitWidth: implicitBackgroundWidth + leftInset + rightInset
                   || Math.max(contentWidth, placeholder.implicitWidth) + leftPadding + rightPadding
    implicitHeight: placeholderWraps ? Math.max(44, Math.ceil(placeholder.implicitHeight) + 16) : 44
    leftPadding: 48
    topPadding: 10
    bottomPadding: 10
    rightPadding: length > 0 ? 44 : 14
    verticalAlignment: TextInput.AlignVCenter
    font.family: UiTheme.fontFamily
    font.pixelSize: UiTheme.fontSize(15)
    color: UiTheme.text
    placeholderTextColor: UiTheme.muted
    selectionColor: UiTheme.accent
    selectedTextColor: UiTheme.accentInk
    selectByMouse: true
    hoverEnabled: true

    VynText {
        id: placeholder
        x: control.leftPadding
        y: control.placeholderWraps ? 0 : control.topPadding
        width: control.width - control.leftPadding - control.rightPadding
        height: control.placeholderWraps ? control.height : control.height - control.topPadding - control.bottomPadding
        text: control.placeholderText
        textFormat: Text.PlainText
        font: control.font
        color: control.placeholderTextColor
        verticalAlignment: control.verticalAlignment
        wrapMode: control.placeholderWraps ? Text.Wrap : Text.NoWrap
        maximumLineCount: 2
        lineHeight: control.placeholderWraps ? 1.1 : 1
        elide: Text.ElideRight
        visible: !control.length && !control.preeditText
    }

    Glyph {
        x: 13
        anchors.verticalCenter: parent.verticalCenter
        name: "search"
        color: control.activeFocus ? UiTheme.accent : UiTheme.muted

        Behavior on color {
            enabled: UiMotion.enabled
            ColorAnimation { duration: UiMotion.duration(120) }
        }
    }

    T.AbstractButton {
        id: clearButton
        width: 36
        height: 36
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        visible: control.length > 0
        enabled: control.enabled
        focusPolicy: Qt.TabFocus
        hoverEnabled: true
        // Root context: the kit translates through the host's locale itself.
        Accessible.name: (i18n.revision, i18n.text("common.clearSearch")) // qmllint disable unqualified

        contentItem: Item {
            Glyph {
                anchors.centerIn: parent
                name: "close"
                size: 16
                color: UiTheme.muted
            }
        }

        background: Rectangle {
            radius: UiTheme.radius(6)
            color: clearButton.hovered ? UiTheme.hover : "transparent"
            border.color: clearButton.visualFocus ? UiTheme.accent : "transparent"
        }

        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }

        onClicked: {
            control.clear()
            control.textEdited()
            control.forceActiveFocus()
        }
    }

    background: ControlSurface {
        implicitWidth: 200
        inset: true
        hovered: control.hovered
        focused: control.activeFocus
    }
}
