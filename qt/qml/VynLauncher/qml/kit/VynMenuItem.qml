pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Vyn.Native
import VynLauncher

// A menu entry with an optional tinted glyph or animated feature icon and a
// danger style for destructive entries.
T.MenuItem {
    id: control

    property string glyph: ""
    property string feature: ""
    property bool danger: false
    readonly property bool hasIcon: glyph !== "" || feature !== ""

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 42
    leftPadding: 12
    rightPadding: 12
    hoverEnabled: true
    opacity: enabled ? 1 : 0.45

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: 24

        Row {
            id: row
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12

            Glyph {
                anchors.verticalCenter: parent.verticalCenter
                name: control.glyph
                color: control.danger ? UiTheme.danger : UiTheme.muted
                visible: control.glyph !== "" && control.feature === ""
            }

            FeatureIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                kind: control.feature !== "" ? control.feature : "dna"
                framed: false
                visible: control.feature !== ""
                active: visible && control.visible && control.Window.window !== null
                        && control.Window.window.active && UiMotion.enabled
            }

            VynText {
                anchors.verticalCenter: parent.verticalCenter
                width: control.hasIcon ? Math.max(0, control.availableWidth - 36) : control.availableWidth
                text: control.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: UiTheme.fontFamily
                font.pixelSize: UiTheme.fontSize(15)
                color: control.danger ? UiTheme.danger : UiTheme.text
            }
        }
    }

    arrow: Glyph {
        x: control.mirrored ? control.leftPadding : control.width - width - control.rightPadding
        y: (control.height - height) / 2
        name: "chevron-right"
        visible: control.subMenu !== null
    }

    background: Rectangle {
        implicitWidth: 200
        radius: UiTheme.radius(8)
        color: control.down ? UiTheme.surface
                            : control.highlighted ? UiTheme.mix(UiTheme.raised, UiTheme.text, 0.08) : "transparent"

        Behavior on color {
            enabled: UiMotion.enabled
            ColorAnimation { duration: UiMotion.duration(100) }
        }
    }

    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
