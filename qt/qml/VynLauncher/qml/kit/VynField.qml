pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import VynLauncher

// The plain themed single-line input of the forms.
T.TextField {
    id: control

    implicitWidth: implicitBackgroundWidth + leftInset + rightInset
                   || Math.max(contentWidth, placeholder.implicitWidth) + leftPadding + rightPadding
    implicitHeight: 46
    padding: 13
    leftPadding: padding + 4
    rightPadding: padding + 4
    verticalAlignment: TextInput.AlignVCenter
    font.family: UiTheme.fontFamily
    font.pixelSize: UiTheme.fontSize(16)
    color: UiTheme.text
    placeholderTextColor: UiTheme.muted
    selectionColor: UiTheme.accent
    selectedTextColor: UiTheme.accentInk
    selectByMouse: true
    hoverEnabled: true

    VynText {
        id: placeholder
        x: control.leftPadding
        y: control.topPadding
        width: control.width - control.leftPadding - control.rightPadding
        height: control.height - control.topPadding - control.bottomPadding
        text: control.placeholderText
        textFormat: Text.PlainText
        font: control.font
        color: control.placeholderTextColor
        verticalAlignment: control.verticalAlignment
        elide: Text.ElideRight
        visible: !control.length && !control.preeditText
    }

    background: ControlSurface {
        implicitWidth: 200
        inset: true
        hovered: control.hovered
        focused: control.activeFocus
    }
}
