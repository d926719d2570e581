pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import VynLauncher

// One of an open pack's sections: glyph, label and the count beside it.
ItemDelegate {
    id: sectionTab

    required property Main store
    // { id, label, glyph }
    required property var section
    required property bool current
    required property string count

    implicitHeight: 48
    implicitWidth: tabContent.implicitWidth + 28
    leftPadding: 14
    rightPadding: 14
    topPadding: 11
    bottomPadding: 11
    hoverEnabled: true
    Accessible.role: Accessible.PageTab
    Accessible.checkable: true
    Accessible.checked: sectionTab.current
    Accessible.name: sectionTab.store.t(sectionTab.section.label)
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    background: Rectangle {
        radius: UiTheme.radius(12)
        color: sectionTab.current || sectionTab.hovered ? UiTheme.raised : "transparent"
        border.width: sectionTab.activeFocus ? 1 : 0
        border.color: UiTheme.accent
        Behavior on color {
            enabled: UiMotion.enabled
            ColorAnimation { duration: UiMotion.duration(150) }
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 3
            radius: 1.5
            color: UiTheme.accent
            opacity: sectionTab.current ? 1 : 0
            Behavior on opacity {
                enabled: UiMotion.enabled
                NumberAnimation { duration: UiMotion.duration(150) }
            }
        }
    }
    contentItem: Row {
        id: tabContent
        spacing: 9
        Glyph {
            anchors.verticalCenter: parent.verticalCenter
            name: sectionTab.section.glyph
            size: 20
        }
        VynText {
            anchors.verticalCenter: parent.verticalCenter
            text: sectionTab.store.t(sectionTab.section.label)
            font.pixelSize: UiTheme.fontSize(15)
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            visible: sectionTab.count !== ""
            height: 24
            width: badgeText.implicitWidth + 12
            radius: 5
            color: UiTheme.hover
            VynText {
                id: badgeText
                anchors.centerIn: parent
                text: sectionTab.count
                font.pixelSize: UiTheme.fontSize(14)
                color: UiTheme.muted
            }
        }
    }
}
