pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "StoreValues.js" as Values

// Finds instances of other launchers in a folder and copies the ticked ones
// into the library, one at a time in tick order. A later scan always wins; a
// run holds the store's busy flag, so it cannot start beside an install and
// its Cancel names only its own import.
VynDialog {
    id: dialog

    property Main store
    property string initialPath: ""
    property var candidates: []
    property var selected: []
    property bool scanning: false
    property bool cancelling: false
    property int completed: 0
    property int total: 0
    property alias generation: requests.round
    property string error: ""
    // The run's queue and the request of the import in flight.
    property var queue: []
    property int importRequest: 0

    signal imported()

    objectName: "instance-import"
    title: store.t("ui.importInstances")
    headerSeparator: false
    width: parent ? Math.min(832, parent.width - 48) : 832
    height: Math.min(parent ? parent.height - 48 : 900,
                     76 + 3 + 48 + 16 + 42 + listArea + 82 + (error !== "" ? errorNotice.implicitHeight + 12 : 0))
    readonly property real listArea: Math.min(448, Math.max(112, candidates.length * 110 + 4))

    headingComponent: Component {
        Label {
            text: dialog.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: UiTheme.text
            font.family: UiTheme.fontFamily
            font.pixelSize: UiTheme.fontSize(22)
            font.weight: UiTheme.pixelFont ? Font.Normal : Font.Bold
        }
    }

    function isChosen(path: var): bool {
        return selected.indexOf(path) >= 0
    }

    // A new scan or a closing drops the answer of the scan before. A run's
    // imports go through it too: no scan starts and the dialog cannot close
    // while the run holds `busy`, so only the dialog's going away lets them
    // go, and the router then gives the window's busy flag back.
    readonly property RequestScope requests: RequestScope {
        id: requests
        router: dialog.store && dialog.store.requests ? dialog.store.requests : null
        onSettled: {
            dialog.scanning = false
            dialog.importRequest = 0
        }
    }

    function scan(path: var): var {
        if (!store)
            return
        requests.next()
        scanning = true
        error = ""
        selected = []
        requests.mc("detect_instances", { path: path ? String(path) : "" }, function (answer) {
            candidates = Values.toList(answer)
        }, function (message) {
            error = String(message)
        })
    }

    function chooseFolder(): void {
        const path = store.hostEnv.bridge.pickDirectory(store.t("ui.chooseFolder"))
        if (path)
            scan(path)
    }

    function toggle(path: var): void {
        const copy = selected.slice()
        const at = copy.indexOf(path)
        if (at >= 0)
            copy.splice(at, 1)
        else
            copy.push(path)
        selected = copy
    }

    function allSelected(): bool {
        return selected.length === candidates.length
    }

    function selectAll(): void {
        if (allSelected())
            selected = []
        else
            selected = candidates.map(c => String(c.path))
    }

    function copy(): void {
        if (busy || scanning || selected.length === 0 || !store || store.busy)
            return
        queue = selected.slice()
        total = queue.length
        completed = 0
        busy = true
        store.busy = true
        cancelling = false
        error = ""
        step()
    }

    function step(): var {
        if (cancelling || queue.length === 0) {
            finish("")
            return
        }
        const path = queue[0]
        queue = queue.slice(1)
        importRequest = requests.mc("import_instance", { path: path }, function () {
            completed += 1
            const at = selected.indexOf(path)
            if (at >= 0) {
                const rest = selected.slice()
                rest.splice(at, 1)
                selected = rest
            }
            step()
        }, function (message) {
            finish(String(message))
        })
    }

    function finish(message: var): void {
        busy = false
        store.busy = false
        queue = []
        error = message
        imported()
        if (message === "" && !cancelling)
            close()
        cancelling = false
    }

    function cancelRun(): void {
        if (!busy || cancelling)
            return
        cancelling = true
        // Past the scope: the run may end and the dialog close before the
        // core answers, and a failed cancel is the banner's.
        if (importRequest !== 0)
            store.request("cancel", { requestId: importRequest })
    }

    onOpened: {
        completed = 0
        total = 0
        candidates = []
        cancelling = false
        scan(initialPath)
    }
    onClosed: {
        requests.next()
        scanning = false
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 28
        anchors.rightMargin: 28
        anchors.topMargin: 3
        anchors.bottomMargin: 82
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            spacing: 16

            VynText {
                Layout.fillWidth: true
                text: dialog.store.t("interface.prismMultimcPolymcAndAtlauncher")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: UiTheme.muted
                font.family: UiTheme.fontFamily
                font.pixelSize: UiTheme.fontSize(16)
            }

            VynButton {
                Layout.preferredHeight: 48
                text: dialog.store.t("ui.chooseFolder")
                glyph: "folder"
                foreground: UiTheme.muted
                font.weight: Font.Medium
                enabled: !dialog.busy && !dialog.scanning
                onClicked: dialog.chooseFolder()
            }
        }

        Item { Layout.preferredHeight: 16 }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 42

            Button {
                id: selectAllButton
                objectName: "instance-import-select-all"
                height: 42
                visible: dialog.candidates.length > 0 && !dialog.scanning
                enabled: !dialog.busy
                hoverEnabled: true
                text: dialog.store.t(dialog.allSelected() ? "ui.deselectAllAction" : "ui.selectAll")
                font.family: UiTheme.fontFamily
                font.pixelSize: UiTheme.fontSize(14)
                font.weight: Font.Medium
                contentItem: Label {
                    text: selectAllButton.text
                    font: selectAllButton.font
                    color: UiTheme.text
                    verticalAlignment: Text.AlignVCenter
                    textFormat: Text.PlainText
                }
                background: Rectangle {
                    radius: 8
                    color: selectAllButton.hovered ? UiTheme.hover : "transparent"
                }
                onClicked: dialog.selectAll()
            }
        }

        VynError {
            id: errorNotice
            objectName: "instance-import-error"
            Layout.fillWidth: true
            Layout.preferredHeight: dialog.error !== "" ? implicitHeight : 0
            Layout.bottomMargin: dialog.error !== "" ? 12 : 0
            visible: dialog.error !== ""
            message: dialog.error
            maximumBodyHeight: 80
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            PixelLoader {
                anchors.centerIn: parent
                visible: dialog.scanning
                active: dialog.scanning
                text: dialog.store.t("ui.lookingForInstances")
            }

            VynText {
                objectName: "instance-import-empty"
                anchors.centerIn: parent
                width: Math.min(520, parent.width)
                horizontalAlignment: Text.AlignHCenter
                visible: !dialog.scanning && dialog.error === "" && dialog.candidates.length === 0
                text: dialog.store.t("ui.noInstancesFoundChooseALauncherFolderOrAnInstanceFolder")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: UiTheme.muted
                font.family: UiTheme.fontFamily
                font.pixelSize: UiTheme.fontSize(16)
            }

            ListView {
                objectName: "instance-import-list"
                anchors.fill: parent
                visible: !dialog.scanning
                clip: true
                spacing: 8
                topMargin: 6
                bottomMargin: 6
                boundsBehavior: Flickable.StopAtBounds
                model: dialog.candidates
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                delegate: Rectangle {
                    id: row
                    required property var modelData
                    readonly property string path: String(modelData.path)
                    readonly property var record: modelData.instance && typeof modelData.instance === "object" ? modelData.instance : ({})
                    readonly property bool chosen: dialog.isChosen(path)

                    objectName: "instance-import-row-" + (record.name === undefined ? "" : String(record.name))
                    width: ListView.view.width
                    height: 102
                    radius: UiTheme.radius(12)
                    color: chosen ? UiTheme.mix(UiTheme.surface, UiTheme.accent, 0.1) : UiTheme.surface
                    border.color: chosen ? UiTheme.accent : UiTheme.line
                    Behavior on color { ColorAnimation { duration: UiMotion.duration(140) } }
                    Behavior on border.color { ColorAnimation { duration: UiMotion.duration(140) } }

                    MouseArea {
                        anchors.fill: parent
                        enabled: !dialog.busy
                        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                        onClicked: dialog.toggle(row.path)
                    }

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 16
                        anchors.rightMargin: 16
                        spacing: 16

                        VynCheck {
                            Layout.preferredWidth: 24
                            Layout.preferredHeight: 24
                            checked: row.chosen
                            enabled: !dialog.busy
                            onSelectionRequested: dialog.toggle(row.path)
                        }

                        Image {
                            Layout.preferredWidth: 40
                            Layout.preferredHeight: 40
                            smooth: false
                            fillMode: Image.PreserveAspectFit
                            source: dialog.store ? dialog.store.icon(row.record) : ""
                        }

                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4

                            Label {
                                Layout.fillWidth: true
                                text: row.record.name === undefined ? "" : String(row.record.name)
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                lineHeight: 22.4
                                lineHeightMode: Text.FixedHeight
                                color: UiTheme.text
                                font.family: UiTheme.fontFamily
                                font.pixelSize: UiTheme.fontSize(16)
                                font.weight: UiTheme.pixelFont ? Font.Normal : Font.Bold
                            }
                            Label {
                                Layout.fillWidth: true
                                text: String(row.record.gameVersion || "") + " / " + String(row.record.loader || "")
                                      + (row.record.loaderVersion ? " " + String(row.record.loaderVersion) : "")
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                lineHeight: 22.4
                                lineHeightMode: Text.FixedHeight
                                color: UiTheme.muted
                                font.family: UiTheme.fontFamily
                                font.pixelSize: UiTheme.fontSize(14)
                            }
                            Label {
                                Layout.fillWidth: true
                                text: row.modelData.source === undefined ? "" : String(row.modelData.source)
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                lineHeight: 22.4
                                lineHeightMode: Text.FixedHeight
                                color: UiTheme.muted
                                font.family: UiTheme.fontFamily
                                font.pixelSize: UiTheme.fontSize(14)
                            }
                        }
                    }
                }
            }
        }
    }

    Item {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 82

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: 1
            color: UiTheme.line
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 28
            anchors.rightMargin: 28
            anchors.topMargin: 16
            anchors.bottomMargin: 16
            spacing: 11

            PixelLoader {
                visible: dialog.busy
                active: dialog.busy
            }

            VynText {
                objectName: "instance-import-progress"
                Layout.fillWidth: true
                visible: dialog.busy
                text: dialog.store.t("copy.instanceImport.copyingPrefix") + dialog.completed
                      + dialog.store.t("copy.accountMenu.ofSuffixPrefix") + dialog.total
                textFormat: Text.PlainText
                color: UiTheme.muted
                font.family: UiTheme.fontFamily
                font.pixelSize: UiTheme.fontSize(14)
            }

            Item {
                Layout.fillWidth: true
                visible: !dialog.busy
            }

            VynButton {
                objectName: "instance-import-close"
                Layout.preferredHeight: 49
                text: dialog.store.t(dialog.busy ? "common.cancel" : "common.close")
                enabled: !dialog.cancelling
                onClicked: {
                    if (dialog.busy)
                        dialog.cancelRun()
                    else
                        dialog.close()
                }
            }

            VynButton {
                objectName: "instance-import-copy"
                Layout.preferredHeight: 49
                primary: true
                glyph: "download"
                text: dialog.store.t("ui.import") + (dialog.selected.length > 0 ? " (" + dialog.selected.length + ")" : "")
                enabled: !dialog.busy && !dialog.scanning && dialog.selected.length > 0
                onClicked: dialog.copy()
            }
        }
    }
}
