pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher

// Lists the version sources the core knows, adds one by name and address and
// removes one the user added. The core judges the address; one request at a
// time, and each new one or a stop retires the replies of an earlier one.
VynDialog {
    id: dialog

    property var store
    property var sources: []
    property string error: ""
    property int request: 0
    property alias epoch: requests.round
    readonly property bool fieldsFilled: nameField.text.trim() !== "" && urlField.text.trim() !== ""

    signal changed()
    signal selected(var source)

    title: store.t("versions.manage")
    titleGlyph: "folder"
    width: parent ? Math.min(760, parent.width - 48) : 760
    height: parent ? Math.min(780, parent.height - 48) : 780

    function show(): void {
        stop()
        error = ""
        nameField.text = ""
        urlField.text = ""
        open()
        load()
    }

    readonly property RequestScope requests: RequestScope {
        id: requests
        router: dialog.store && dialog.store.requests ? dialog.store.requests : null
        onSettled: dialog.request = 0
    }

    function load(): var {
        if (!store)
            return
        requests.next()
        request = requests.mc("version_sources", {}, function (rows) {
            sources = rows === null || rows === undefined ? [] : Array.prototype.slice.call(rows)
        }, function (message) {
            error = message
        })
    }

    function add(): var {
        if (request !== 0 || !store)
            return
        error = ""
        busy = true
        requests.next()
        // Sent as typed: the core trims and judges.
        request = requests.mc("version_source_save", { name: nameField.text, url: urlField.text }, function (source) {
            busy = false
            dialog.changed()
            dialog.selected(source)
            close()
        }, function (message) {
            busy = false
            error = message
        })
    }

    function remove(id: var): var {
        if (request !== 0 || !store)
            return
        error = ""
        requests.next()
        request = requests.mc("version_source_remove", { id: id }, function () {
            dialog.changed()
            load()
        }, function (message) {
            error = message
        })
    }

    function stop(): void {
        requests.next()
        request = 0
    }

    // From the start of closing, so a reply during the fade-out is dropped too.
    onAboutToHide: {
        stop()
        busy = false
    }
    Component.onDestruction: stop()

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 12

        VynText {
            Layout.fillWidth: true
            text: dialog.store.t("versions.help")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: UiTheme.muted
            font.family: UiTheme.fontFamily
            font.pixelSize: UiTheme.fontSize(15)
        }

        ListView {
            objectName: "version-source-list"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 8
            boundsBehavior: Flickable.StopAtBounds
            model: dialog.sources
            ScrollBar.vertical: ScrollBar {}

            delegate: ControlSurface {
                id: sourceRow
                required property var modelData
                width: ListView.view.width
                height: 76
                radius: UiTheme.radius(12)

                RowLayout {
                    anchors.fill: parent
                    anchors.margins: 14
                    spacing: 12

                    Glyph {
                        name: "minecraft"
                        color: UiTheme.accent
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 5

                        VynText {
                            Layout.fillWidth: true
                            text: sourceRow.modelData.name ? String(sourceRow.modelData.name) : ""
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: UiTheme.text
                            font.family: UiTheme.fontFamily
                            font.pixelSize: UiTheme.fontSize(15)
                            font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
                        }

                        VynText {
                            Layout.fillWidth: true
                            text: sourceRow.modelData.url ? String(sourceRow.modelData.url) : ""
                            textFormat: Text.PlainText
                            elide: Text.ElideMiddle
                            color: UiTheme.muted
                            font.family: UiTheme.fontFamily
                            font.pixelSize: UiTheme.fontSize(14)
                        }
                    }

                    VynButton {
                        objectName: "version-source-remove-" + sourceRow.modelData.id
                        visible: String(sourceRow.modelData.id).startsWith("repo-")
                        enabled: dialog.request === 0
                        glyph: "trash"
                        hint: dialog.store.t("versions.remove")
                        onClicked: dialog.remove(String(sourceRow.modelData.id))
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: UiTheme.line
        }

        VynText {
            Layout.fillWidth: true
            text: dialog.store.t("versions.add")
            textFormat: Text.PlainText
            color: UiTheme.text
            font.family: UiTheme.fontFamily
            font.pixelSize: UiTheme.fontSize(18)
            font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
        }

        VynField {
            id: nameField
            objectName: "version-source-name"
            Layout.fillWidth: true
            placeholderText: dialog.store.t("ui.name")
            maximumLength: 80
            enabled: !dialog.busy
            onAccepted: urlField.forceActiveFocus()
        }

        VynField {
            id: urlField
            objectName: "version-source-url"
            Layout.fillWidth: true
            placeholderText: "https://…"
            maximumLength: 4096
            enabled: !dialog.busy
            onAccepted: {
                if (dialog.fieldsFilled)
                    dialog.add()
            }
        }

        VynText {
            Layout.fillWidth: true
            text: dialog.store.t("versions.trust")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: UiTheme.muted
            font.family: UiTheme.fontFamily
            font.pixelSize: UiTheme.fontSize(14)
        }

        VynError {
            Layout.fillWidth: true
            message: dialog.error
            maximumBodyHeight: 76
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            Item { Layout.fillWidth: true }

            PixelLoader {
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                visible: dialog.busy
                active: dialog.busy
            }

            VynButton {
                text: dialog.store.t("common.cancel")
                enabled: !dialog.busy
                onClicked: dialog.close()
            }

            VynButton {
                objectName: "version-source-add"
                primary: true
                glyph: "plus"
                text: dialog.store.t("versions.add")
                enabled: dialog.request === 0 && dialog.fieldsFilled
                onClicked: dialog.add()
            }
        }
    }
}
