pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher

// The player's consent to a copy that leaves out the unavailable dependencies.
AbstractButton {
    id: consent

    required property Main store
    required property bool chosen

    padding: 16
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: chosen
    Accessible.name: store.t("interface.saveCopyWithoutUnavailableDependencies")

    HoverHandler { cursorShape: consent.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }

    background: Rectangle {
        radius: UiTheme.radius(11)
        color: Qt.rgba(0.68, 0.51, 0.2, 0.035)
        border.width: 1
        border.color: Qt.rgba(0.66, 0.5, 0.23, 0.33)
    }

    contentItem: RowLayout {
        spacing: 12

        Rectangle {
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
            Layout.alignment: Qt.AlignTop
            radius: 3
            color: consent.chosen ? UiTheme.accent : UiTheme.raised
            border.width: 1
            border.color: consent.chosen ? UiTheme.accent : UiTheme.muted

            Glyph {
                anchors.centerIn: parent
                visible: consent.chosen
                name: "check"
                color: UiTheme.accentInk
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 7

            VynText {
                Layout.fillWidth: true
                text: consent.store.t("interface.saveCopyWithoutUnavailableDependencies")
                font.pixelSize: 16
                font.weight: 650
                wrapMode: Text.Wrap
            }
            ReviewText {
                Layout.fillWidth: true
                text: consent.store.t("interface.thisCopyMayNotLaunchMissingFilesWillBe")
                color: UiTheme.muted
                font.pixelSize: 14
                lineHeight: 21
            }
        }
    }
}
