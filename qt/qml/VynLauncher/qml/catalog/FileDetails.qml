pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import VynLauncher

// What the launcher knows about one installed content file, read-only. It
// shows a copy of the record it was given, so later changes of the file list do
// not reach it; every text of the record is plain text.
VynDialog {
    id: dialog

    property Main store
    property var file: null

    function show(value: var): void {
        file = value === undefined || value === null ? null : JSON.parse(JSON.stringify(value))
        open()
    }

    function text(name: var): string {
        if (!file || file[name] === undefined || file[name] === null)
            return ""
        return String(file[name])
    }

    function fields(): var {
        if (!file)
            return []
        const rows = [
            { nameKey: "interface.version", value: text("version") || store.t("copy.minecraftLauncher.notSpecified") },
            { nameKey: "copy.minecraftLauncher.file", value: text("filename") },
            { nameKey: "copy.minecraftLauncher.size", value: store ? store.fileSize(file.size) : String(file.size || 0) },
            { nameKey: "copy.minecraftLauncher.source", value: text("source") || store.t("ui.localFile") },
            { nameKey: "copy.minecraftLauncher.status", value: store.t(file.enabled === true ? "copy.app.enabled" : "interface.disabled") }
        ]
        if (text("world") !== "")
            rows.push({ nameKey: "interface.world", value: text("world") })
        return rows
    }

    // Records come from outside: only web pictures, inline images and files of
    // the assets folder are shown; anything else keeps the placeholder.
    function acceptedPicture(address: var): bool {
        const value = String(address || "")
        if (value.startsWith("https://") || value.startsWith("data:image/"))
            return true
        const bridge = store.hostEnv.bridge
        return value.startsWith("/assets/") && !!bridge && bridge.assetPath(value.substring(8)) !== ""
    }

    function picture(): var {
        for (const name of ["icon", "iconUrl"]) {
            if (acceptedPicture(text(name)))
                return text(name)
        }
        return ""
    }

    readonly property var rows: file ? fields() : []
    readonly property string authors: file && Array.isArray(file.authors)
                                      ? file.authors.map(author => String(author)).join(", ") : ""

    objectName: "file-details-dialog"
    title: file ? text("title") : store.t("copy.minecraftLauncher.fileInformation")
    width: parent ? Math.min(760, parent.width - 48) : 760
    // The heading (77), the margins (48), the gap (20) and the button row (42)
    // around the body, so that a short file needs no scroll bar.
    height: Math.min(Math.ceil(body.implicitHeight) + 187, parent ? parent.height - 48 : 760)

    Column {
        id: detailColumn
        anchors.fill: parent
        anchors.margins: 24
        spacing: 20

        Flickable {
            id: area
            width: parent.width
            height: detailColumn.height - buttons.height - detailColumn.spacing
            clip: true
            contentWidth: width
            contentHeight: body.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.VerticalFlick
            ScrollBar.vertical: ScrollBar { policy: area.contentHeight > area.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

            Column {
                id: body
                width: area.width
                spacing: 20

                Row {
                    id: fileRow
                    width: parent.width
                    spacing: 18

                    ContentImage {
                        width: 72
                        height: 72
                        store: dialog.store
                        source: dialog.picture()
                    }

                    Column {
                        width: fileRow.width - 72 - fileRow.spacing
                        spacing: 10

                        VynText {
                            width: parent.width
                            text: dialog.text("description") || dialog.store.t("copy.minecraftLauncher.noDescriptionInTheFile")
                            color: UiTheme.text
                            font.pixelSize: UiTheme.fontSize(16)
                            wrapMode: Text.Wrap
                        }

                        VynText {
                            width: parent.width
                            visible: text !== ""
                            text: dialog.authors
                            color: UiTheme.muted
                            font.pixelSize: UiTheme.fontSize(14)
                            wrapMode: Text.Wrap
                        }
                    }
                }

                Column {
                    width: parent.width
                    spacing: 12

                    Repeater {
                        model: dialog.rows

                        Column {
                            id: fieldRow
                            required property var modelData
                            width: parent.width
                            spacing: 12

                            Row {
                                id: metaRow
                                width: parent.width
                                spacing: 15

                                VynText {
                                    width: 100
                                    text: dialog.store.t(fieldRow.modelData.nameKey)
                                    color: UiTheme.muted
                                    font.pixelSize: UiTheme.fontSize(15)
                                    wrapMode: Text.Wrap
                                }

                                VynText {
                                    width: metaRow.width - 100 - metaRow.spacing
                                    text: fieldRow.modelData.value
                                    color: UiTheme.text
                                    font.pixelSize: UiTheme.fontSize(15)
                                    wrapMode: Text.WrapAnywhere
                                }
                            }

                            Rectangle {
                                width: parent.width
                                height: 1
                                color: UiTheme.line
                            }
                        }
                    }
                }
            }
        }

        Row {
            id: buttons
            anchors.right: parent.right
            layoutDirection: Qt.RightToLeft

            VynButton {
                text: dialog.store.t("common.close")
                onClicked: dialog.close()
            }
        }
    }
}
