pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher

// What the player sees of the play-together dialog: the setup side while no
// session is active, the live panel while one is. It keeps no state of its own;
// every control reads the dialog and calls its operations.
ScrollView {
    id: view

    required property var dialog
    readonly property Main store: dialog.store
    readonly property var session: dialog.session || ({ active: false })
    readonly property bool live: session.active === true
    readonly property bool hosting: session.role === "host"
    readonly property real bodyHeight: column.implicitHeight + 4 + 28
    readonly property bool detailsSettled: livePanel.detailsSettled
    readonly property VynField portControl: setup.portControl
    readonly property VynField codeControl: setup.codeControl

    objectName: "lan-content-scroll"
    clip: true
    contentWidth: availableWidth
    leftPadding: 28
    rightPadding: 28
    bottomPadding: 28
    topPadding: 4

    ColumnLayout {
        id: column
        width: view.availableWidth
        spacing: 22

        RowLayout {
            objectName: "lan-intro"
            visible: !view.live
            Layout.fillWidth: true
            spacing: 18
            Rectangle {
                Layout.preferredWidth: 64
                Layout.preferredHeight: 64
                Layout.alignment: Qt.AlignTop
                radius: UiTheme.radius(17)
                color: UiTheme.raised
                border.color: UiTheme.line
                Glyph { anchors.centerIn: parent; name: "globe"; size: 48; color: UiTheme.accent }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 10
                LanLabel {
                    text: view.store.t("interface.playInTheSameWorld")
                    font.pixelSize: UiTheme.fontSize(24)
                    font.weight: 650
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 29
                }
                LanHint { text: view.store.t("interface.openYourWorldToLanAndSendAFriend") }
            }
        }

        LanSetup {
            id: setup
            objectName: "lan-setup"
            visible: !view.live
            Layout.fillWidth: true
            dialog: view.dialog
            store: view.store
        }

        LanLive {
            id: livePanel
            objectName: "lan-live"
            visible: view.live
            Layout.fillWidth: true
            Layout.preferredHeight: livePanel.panelHeight
            dialog: view.dialog
            store: view.store
            session: view.session
            hosting: view.hosting
        }

        PixelLoader {
            objectName: "lan-progress"
            visible: view.dialog.busy && view.dialog.operation !== "test"
            active: visible
            text: view.dialog.operation === "detect" ? view.store.t("copy.lanPlay.findingLanWorlds")
                  : view.dialog.operation === "stop" ? view.store.t("copy.lanPlay.closingConnection")
                  : view.store.t("copy.lanPlay.checkingConnection")
        }

        VynError {
            objectName: "lan-error"
            Layout.fillWidth: true
            maximumBodyHeight: 80
            message: view.dialog.error !== "" ? view.dialog.error
                     : view.dialog.statusError !== "" ? view.dialog.statusError
                     : view.session.error ? String(view.session.error) : ""
        }
    }
}
