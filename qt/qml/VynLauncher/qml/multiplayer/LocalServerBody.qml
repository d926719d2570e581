pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vyn.Native
import VynLauncher
import "LocalServer.js" as Look

// What the player sees of the local server dialog: the instance, the review
// of a new server or the selected server with its console. It keeps no state
// of its own; every control reads the dialog and calls its operations.
ScrollView {
    id: view

    required property var dialog
    readonly property var store: dialog.store
    readonly property var server: dialog.server
    readonly property var status: dialog.status || ({ running: false })
    readonly property bool running: status.running === true
    readonly property bool ready: status.ready === true
    readonly property bool stopping: status.stopping === true
    readonly property bool installed: !!server && server.stage === "runtime"
    readonly property bool eulaDone: Look.eulaAccepted(server)
    readonly property real bodyHeight: column.implicitHeight + 4 + 28
    readonly property ServerOptions optionsPanel: optionsPanel
    readonly property TextEdit consoleEdit: consoleEdit
    readonly property TextFeed consoleFeed: consoleFeed

    objectName: "local-server-scroll"
    clip: true
    contentWidth: availableWidth
    leftPadding: 28
    rightPadding: 28
    bottomPadding: 28
    topPadding: 4

    component Line: Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 1
        color: UiTheme.line
    }

    ColumnLayout {
        id: column
        width: view.availableWidth
        spacing: 20

        RowLayout {
            objectName: "local-server-header"
            Layout.fillWidth: true
            spacing: 16
            ContentImage {
                Layout.preferredWidth: 56
                Layout.preferredHeight: 56
                Layout.alignment: Qt.AlignTop
                store: view.store
                source: view.store && view.dialog.instance ? view.store.icon(view.dialog.instance) : ""
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8
                VynText {
                    objectName: "local-server-instance-name"
                    Layout.fillWidth: true
                    text: view.dialog.instance ? String(view.dialog.instance.name || "") : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: UiTheme.fontSize(24)
                    font.weight: 650
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 28.8
                    color: UiTheme.text
                }
                RowLayout {
                    spacing: 9
                    Image {
                        Layout.preferredWidth: 24
                        Layout.preferredHeight: 24
                        fillMode: Image.PreserveAspectFit
                        smooth: false
                        sourceSize: Qt.size(48, 48)
                        source: view.store && view.dialog.instance ? view.store.loaderIcon(view.dialog.instance) : ""
                    }
                    VynText {
                        text: view.dialog.instance ? String(view.dialog.instance.gameVersion || "") : ""
                        textFormat: Text.PlainText
                        font.pixelSize: UiTheme.fontSize(14)
                        color: UiTheme.muted
                    }
                    VynText {
                        text: view.dialog.instance ? String(view.dialog.instance.loader || "") : ""
                        textFormat: Text.PlainText
                        font.pixelSize: UiTheme.fontSize(14)
                        color: UiTheme.muted
                    }
                }
            }
            VynButton {
                objectName: "local-server-instance-folder"
                Layout.alignment: Qt.AlignTop
                glyph: "folder"
                text: view.store.t("ui.openFolder")
                enabled: !view.dialog.busy
                onClicked: view.dialog.openInstanceFolder()
            }
            VynButton {
                objectName: "local-server-new-copy"
                Layout.alignment: Qt.AlignTop
                visible: view.server !== null
                glyph: "plus"
                text: view.store.t("interface.newCopy")
                enabled: !view.dialog.busy
                onClicked: view.dialog.selectServer(null)
            }
        }

        Line {}

        PixelLoader {
            objectName: "local-server-loading"
            visible: view.dialog.loading
            active: visible
            text: view.store.t("interface.checkingModpackContent")
        }

        ServerReview {
            objectName: "server-review"
            Layout.fillWidth: true
            visible: view.server === null && view.dialog.review !== null
            dialog: view.dialog
        }

        ColumnLayout {
            objectName: "local-server-view"
            visible: view.server !== null
            Layout.fillWidth: true
            spacing: 18

            RowLayout {
                Layout.fillWidth: true
                spacing: 14
                Glyph {
                    Layout.alignment: Qt.AlignTop
                    name: view.running ? "globe" : "server"
                    color: UiTheme.accent
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    VynText {
                        objectName: "local-server-headline"
                        Layout.fillWidth: true
                        text: view.store.t(Look.headlineKey(view.server, view.status))
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: UiTheme.fontSize(20)
                        font.weight: 650
                        color: UiTheme.text
                    }
                    VynText {
                        objectName: "local-server-subline"
                        Layout.fillWidth: true
                        text: Look.subline(view.server, view.store.t("copy.localServer.newWorld"))
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: UiTheme.fontSize(15)
                        color: UiTheme.muted
                    }
                }
                VynText {
                    objectName: "local-server-address"
                    visible: view.running
                    text: Look.address(view.server)
                    textFormat: Text.PlainText
                    font.pixelSize: UiTheme.fontSize(15)
                    color: UiTheme.text
                }
            }

            Flow {
                Layout.fillWidth: true
                spacing: 10
                VynButton {
                    objectName: "local-server-install"
                    visible: !view.installed
                    primary: true
                    glyph: "download"
                    text: view.store.t("interface.installServer")
                    enabled: !view.dialog.busy
                    onClicked: view.dialog.install()
                }
                VynButton {
                    objectName: "local-server-start"
                    visible: view.installed && !view.running
                    primary: true
                    glyph: "play"
                    text: view.store.t("interface.startServer")
                    enabled: !view.dialog.busy && (view.eulaDone || view.dialog.accepted)
                    onClicked: view.dialog.start()
                }
                VynButton {
                    objectName: "local-server-stop"
                    visible: view.running
                    glyph: "stop"
                    text: view.store.t("interface.stop")
                    enabled: !view.dialog.busy && !view.stopping
                    onClicked: view.dialog.stop(false)
                }
                VynButton {
                    objectName: "local-server-invite"
                    visible: view.running && view.dialog.sharingAvailable
                    glyph: "globe"
                    text: view.store.t("interface.inviteFriends")
                    enabled: !view.dialog.busy && !view.stopping && view.ready
                    onClicked: view.dialog.shareRequested(Look.port(view.server))
                }
                VynButton {
                    objectName: "local-server-force"
                    visible: view.running
                    glyph: "alert"
                    hint: view.store.t("interface.forceStop")
                    enabled: !view.dialog.busy
                    onClicked: view.dialog.forceConfirm = !view.dialog.forceConfirm
                }
                VynButton {
                    objectName: "local-server-folder"
                    glyph: "folder"
                    text: view.store.t("ui.openFolder")
                    enabled: !view.dialog.busy
                    onClicked: view.dialog.openFolder(false)
                }
            }

            RowLayout {
                objectName: "local-server-eula"
                visible: view.installed && !view.eulaDone
                Layout.fillWidth: true
                spacing: 10
                VynCheck {
                    objectName: "local-server-eula-check"
                    checked: view.dialog.accepted
                    enabled: !view.dialog.busy
                    Accessible.name: view.store.t("interface.iAccept") + " Minecraft EULA"
                    onSelectionRequested: view.dialog.accepted = !view.dialog.accepted
                }
                VynText {
                    text: view.store.t("interface.iAccept")
                    textFormat: Text.PlainText
                    font.pixelSize: UiTheme.fontSize(14)
                    color: UiTheme.muted
                }
                VynButton {
                    objectName: "local-server-eula-link"
                    text: "Minecraft EULA"
                    trailingGlyph: "arrow"
                    background: Item {}
                    onClicked: view.dialog.openEula()
                }
                Item { Layout.fillWidth: true }
            }

            ColumnLayout {
                objectName: "local-server-force-confirm"
                visible: view.dialog.forceConfirm && view.running
                Layout.fillWidth: true
                spacing: 10
                VynText {
                    Layout.fillWidth: true
                    text: view.store.t("interface.unsavedWorldChangesMayBeLost")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: UiTheme.danger
                }
                VynButton {
                    objectName: "local-server-end-process"
                    danger: true
                    text: view.store.t("interface.endProcess")
                    enabled: !view.dialog.busy
                    onClicked: view.dialog.stop(true)
                }
            }

            ServerOptions {
                id: optionsPanel
                objectName: "server-options"
                Layout.fillWidth: true
                store: view.store
                server: view.server
                backups: view.dialog.backups
                running: view.running
                busy: view.dialog.busy
                onSaved: value => view.dialog.saveSettings(value)
                onBackupRequested: view.dialog.backup()
                onRestoreRequested: id => view.dialog.restore(id)
                onFolderRequested: view.dialog.openFolder(true)
            }

            Rectangle {
                objectName: "local-server-console"
                Layout.fillWidth: true
                Layout.preferredHeight: consoleColumn.implicitHeight + 32
                color: UiTheme.raised
                border.color: UiTheme.line
                radius: UiTheme.radius(12)

                ColumnLayout {
                    id: consoleColumn
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 12
                    RowLayout {
                        spacing: 10
                        Glyph { name: "code" }
                        VynText {
                            text: view.store.t("interface.serverLog")
                            textFormat: Text.PlainText
                            font.weight: 650
                            color: UiTheme.text
                        }
                    }
                    Flickable {
                        id: consoleScroll
                        Layout.fillWidth: true
                        Layout.preferredHeight: 220
                        clip: true
                        contentWidth: width
                        contentHeight: consoleEdit.implicitHeight
                        boundsBehavior: Flickable.StopAtBounds
                        ScrollBar.vertical: ScrollBar {}

                        TextEdit {
                            id: consoleEdit
                            objectName: "local-server-console-text"
                            width: consoleScroll.width
                            readOnly: true
                            selectByMouse: true
                            persistentSelection: true
                            textFormat: TextEdit.PlainText
                            wrapMode: TextEdit.Wrap
                            font.family: UiTheme.fontFamily
                            font.pixelSize: UiTheme.fontSize(14)
                            color: UiTheme.muted
                            selectionColor: UiTheme.accent
                            selectedTextColor: UiTheme.accentInk
                        }
                        VynText {
                            objectName: "local-server-console-placeholder"
                            visible: view.dialog.consoleText === ""
                            width: consoleScroll.width
                            text: view.store.t("copy.localServer.serverOutputWillAppearHereAfterStarting")
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: UiTheme.fontSize(14)
                            color: UiTheme.muted
                        }
                    }
                    // Each answer replaces the whole text; one that continues
                    // the shown one only appends to the document.
                    TextFeed {
                        id: consoleFeed
                        objectName: "local-server-console-feed"
                        view: consoleEdit
                        text: view.dialog.consoleText
                    }
                }
            }
        }

        PixelLoader {
            objectName: "local-server-progress"
            visible: view.dialog.busy
            active: visible
            text: view.dialog.operation
        }

        VynText {
            objectName: "local-server-error"
            visible: view.dialog.error !== ""
            Layout.fillWidth: true
            text: view.dialog.error
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: UiTheme.danger
        }
    }
}
