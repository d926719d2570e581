pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "ServerSelection.js" as Selection
import "LocalServer.js" as Look

// The review of a new server: the world to copy, the config files and the
// mods by the side they run on, and the servers already made from the
// instance. The selection lives on the dialog; every control calls it.
RowLayout {
    id: reviewView

    required property var dialog
    readonly property var review: dialog.review
    readonly property bool busy: dialog.busy
    readonly property var configRows: Selection.configRows(review)
    readonly property int modCount: Selection.rows(review).length
    readonly property int selectableCount: Selection.selectableMods(review).length

    spacing: 28

    component Heading: VynText {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        font.weight: 650
        color: UiTheme.text
        wrapMode: Text.Wrap
    }
    component Muted: VynText {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        font.pixelSize: UiTheme.fontSize(14)
        color: UiTheme.muted
        wrapMode: Text.Wrap
    }

    Item {
        Layout.preferredWidth: 250
        Layout.alignment: Qt.AlignTop
        Layout.preferredHeight: Math.max(left.implicitHeight, right.implicitHeight)

        Rectangle {
            anchors.right: parent.right
            width: 1
            height: parent.height
            color: UiTheme.line
        }

        ColumnLayout {
            id: left
            width: parent.width - 24
            spacing: 12

            Heading { text: reviewView.dialog.store.t("interface.world") }
            Choice {
                objectName: "server-review-world"
                Layout.fillWidth: true
                store: reviewView.dialog.store
                label: reviewView.dialog.store.t("interface.serverWorld")
                value: reviewView.dialog.world
                enabled: !reviewView.busy
                options: Selection.worldOptions(reviewView.review, reviewView.dialog.store.t("copy.localServer.createNew"))
                onChosen: choice => reviewView.dialog.world = choice
            }
            Muted {
                Layout.bottomMargin: 14
                text: reviewView.dialog.store.t("interface.theSelectedWorldWillBeCopiedIntoTheServer")
                lineHeightMode: Text.FixedHeight
                lineHeight: 21
            }
            Heading { text: reviewView.dialog.store.t("ui.configs") + " " + String(reviewView.dialog.configs.length) }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 7
                VynButton {
                    objectName: "server-configs-select-all"
                    Layout.fillWidth: true
                    text: reviewView.dialog.store.t("ui.selectAll")
                    enabled: !reviewView.busy && reviewView.review !== null
                             && reviewView.dialog.configs.length < reviewView.configRows.length
                    onClicked: reviewView.dialog.selectAllConfigs()
                }
                VynButton {
                    objectName: "server-configs-deselect-all"
                    Layout.fillWidth: true
                    text: reviewView.dialog.store.t("ui.deselectAll")
                    enabled: !reviewView.busy && reviewView.dialog.configs.length > 0
                    onClicked: reviewView.dialog.clearConfigs()
                }
            }
            ListView {
                id: configList
                objectName: "server-review-configs"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(contentHeight, 220)
                visible: reviewView.configRows.length > 0
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                cacheBuffer: 120
                reuseItems: true
                model: reviewView.configRows
                ScrollBar.vertical: ScrollBar {}
                delegate: ServerFileRow {
                    required property var modelData
                    width: configList.width
                    separator: false
                    label: Selection.configLabel(modelData.path)
                    selected: reviewView.dialog.configs.indexOf(modelData.path) >= 0
                    enabled: !reviewView.busy
                    onSelectionRequested: reviewView.dialog.toggleConfig(modelData.path)
                }
            }
            Muted {
                visible: reviewView.configRows.length === 0
                text: reviewView.dialog.store.t("interface.noConfigsToTransfer")
            }
            Heading {
                visible: reviewView.dialog.servers.length > 0
                text: reviewView.dialog.store.t("interface.preparedServers")
            }
            Repeater {
                model: reviewView.dialog.servers
                VynButton {
                    required property var modelData
                    objectName: "server-review-prepared"
                    Layout.fillWidth: true
                    glyph: "server"
                    text: Look.worldName(modelData, reviewView.dialog.store.t("copy.localServer.newWorld"))
                    enabled: !reviewView.busy
                    onClicked: reviewView.dialog.selectServer(modelData)
                }
            }
        }
    }

    ColumnLayout {
        id: right
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            Heading {
                objectName: "server-review-mod-count"
                text: reviewView.dialog.store.t("interface.serverContent") + " " + String(reviewView.dialog.mods.length)
            }
            VynText {
                objectName: "server-review-excluded"
                text: String(Selection.clientCount(reviewView.review)) + " " + reviewView.dialog.store.t("interface.clientOnlyExcluded")
                textFormat: Text.PlainText
                font.pixelSize: UiTheme.fontSize(14)
                color: UiTheme.muted
            }
        }
        SearchBox {
            objectName: "server-review-search"
            Layout.fillWidth: true
            placeholderText: reviewView.dialog.store.t("interface.findInInstance")
            Accessible.name: reviewView.dialog.store.t("interface.findInInstance")
            text: reviewView.dialog.query
            onTextEdited: reviewView.dialog.query = text
        }
        RowLayout {
            spacing: 10
            VynButton {
                objectName: "server-mods-select-all"
                text: reviewView.dialog.store.t("ui.selectAll")
                enabled: !reviewView.busy && reviewView.review !== null
                         && reviewView.dialog.mods.length < reviewView.selectableCount
                onClicked: reviewView.dialog.selectAllMods()
            }
            VynButton {
                objectName: "server-mods-deselect-all"
                text: reviewView.dialog.store.t("ui.deselectAll")
                enabled: !reviewView.busy && reviewView.dialog.mods.length > 0
                onClicked: reviewView.dialog.clearMods()
            }
        }
        ListView {
            id: modList
            objectName: "server-review-mods"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight, 330)
            visible: count > 0
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            cacheBuffer: 160
            reuseItems: true
            model: reviewView.dialog.visibleMods
            ScrollBar.vertical: ScrollBar {}
            delegate: ServerFileRow {
                required property var modelData
                readonly property var look: Selection.sideLook(Selection.sideOf(modelData))
                objectName: "server-review-mod-" + modelData.filename
                width: modList.width
                label: modelData.title === undefined || modelData.title === null ? "" : String(modelData.title)
                detail: reviewView.dialog.store.t(look.detail)
                glyph: look.glyph
                selected: reviewView.dialog.mods.indexOf(modelData.filename) >= 0
                enabled: !reviewView.busy && Selection.sideOf(modelData) !== "client"
                onSelectionRequested: reviewView.dialog.toggleMod(modelData.filename)
            }
        }
        Muted {
            objectName: "server-review-no-mods"
            visible: reviewView.modCount === 0
            text: reviewView.dialog.store.t("interface.thereAreNoEnabledModsInTheModpack")
        }
        Muted {
            objectName: "server-review-nothing-found"
            visible: reviewView.modCount > 0 && reviewView.dialog.visibleMods.length === 0
            text: reviewView.dialog.store.t("interface.nothingFound")
        }
        ServerFileRow {
            objectName: "server-review-confirm-unknown"
            visible: reviewView.dialog.needsUnknown
            Layout.fillWidth: true
            separator: false
            label: reviewView.dialog.store.t("interface.includeSelectedModsWithUnknownServerCompatibility")
            selected: reviewView.dialog.confirmUnknown
            enabled: !reviewView.busy
            onSelectionRequested: reviewView.dialog.confirmUnknown = !reviewView.dialog.confirmUnknown
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            Layout.bottomMargin: 6
            color: UiTheme.line
        }
        VynButton {
            objectName: "server-review-prepare"
            Layout.alignment: Qt.AlignRight
            primary: true
            glyph: "copy"
            text: reviewView.dialog.store.t("interface.prepareServer")
            enabled: !reviewView.busy && (!reviewView.dialog.needsUnknown || reviewView.dialog.confirmUnknown)
            onClicked: reviewView.dialog.prepare()
        }
    }
}
