pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "StoreValues.js" as Values

// Files the core may not fetch itself: the player opens their pages, lets the
// core find them in a folder or hands one over, then the interrupted request is
// sent again. The dialog knows nothing about that request; it only holds its
// retry. It never takes the busy flag, so it can be closed at any moment.
VynDialog {
    id: dialog

    readonly property bool reviewing: !!store && store.hostEnv.captureName === "manual-downloads"
    property Main store
    property var files: []
    // Without a prototype, so a version id such as "constructor" is not ready by inheritance.
    property var ready: Object.create(null)
    property var resume: null
    property string directory: ""
    property string error: ""
    property bool scanning: false
    // A new plan or the start of hiding is a new round: a scan or supply still
    // on its way then reaches nothing.
    property alias generation: requests.round
    readonly property RequestScope requests: RequestScope {
        id: requests
        router: dialog.store && dialog.store.requests ? dialog.store.requests : null
        onSettled: dialog.scanning = false
    }
    readonly property int remaining: {
        const marks = ready
        let count = 0
        for (const file of files) {
            if (marks[idOf(file)] !== true)
                ++count
        }
        return count
    }

    function idOf(file: var): var {
        return file && file.versionId !== undefined && file.versionId !== null ? String(file.versionId) : ""
    }

    function isReady(file: var): bool { return ready[idOf(file)] === true }

    function mark(ids) {
        const copy = Object.create(null)
        for (const key of Object.keys(ready))
            copy[key] = true
        for (const id of Values.toList(ids))
            copy[String(id)] = true
        ready = copy
    }

    function show(plan, retry) {
        requests.next()
        const value = Values.isMap(plan) ? plan : ({})
        files = Values.toList(value.files)
        ready = Object.create(null)
        directory = ""
        error = ""
        scanning = false
        resume = retry === undefined ? null : retry
        if (reviewing) {
            mark(value.ready)
            error = value.error ? String(value.error) : ""
        }
        if (opened)
            scan()
        else
            open()
    }

    function scan(): var {
        if (reviewing || scanning || !opened || remaining === 0 || !store)
            return
        scanning = true
        const versions = files.filter(file => !isReady(file)).map(idOf)
        requests.mc("manual_download_scan", { versions: versions, directory: directory }, function (reply) {
            const answer = Values.isMap(reply) ? reply : ({})
            if (answer.directory)
                dialog.directory = String(answer.directory)
            dialog.mark(answer.ready)
        }, function (message) {
            dialog.error = String(message)
        })
    }

    function chooseFolder(): void {
        const path = store.hostEnv.bridge.pickDirectory(store.t("manual.folder"))
        if (!path)
            return
        directory = String(path)
        error = ""
        scan()
    }

    function supply(file) {
        if (!store)
            return
        const path = store.hostEnv.bridge.pickContentFile(store.t("manual.choose"))
        if (!path)
            return
        const id = idOf(file)
        scanning = true
        error = ""
        requests.mc("manual_download_supply", { versionId: id, path: String(path) }, function () {
            dialog.mark([id])
        }, function (message) {
            dialog.error = String(message)
        })
    }

    // Pages open in the browser only over https with a host; anything else
    // (file:, script or custom schemes, UNC paths) is refused.
    function openPage(file) {
        const address = file && typeof file.url === "string" ? file.url : ""
        if (!/^https:\/\/[^\/\\?#@\s:]+(:[0-9]+)?([\/?#][^\s]*)?$/i.test(address)) {
            error = dialog.store.t("manual.badLink")
            return
        }
        Qt.openUrlExternally(address)
    }

    function continueInstallation(): void {
        if (remaining > 0 || scanning || !opened || (store && store.busy))
            return
        const retry = resume
        if (retry) {
            if (retry() === false) {
                error = dialog.store.t("message.gameOrInstall")
                return
            }
        }
        resume = null
        close()
    }

    objectName: "manual-downloads-dialog"
    title: dialog.store.t("manual.title")
    titleGlyph: "download"
    width: parent ? Math.min(820, parent.width - 64) : 820
    height: Math.min(330 + 92 * Math.min(files.length, 5) + (error !== "" ? manualError.implicitHeight + 18 : 0),
                     parent ? parent.height - 64 : 790)

    onOpened: scan()
    onAboutToHide: {
        requests.next()
        scanning = false
        resume = null
    }

    Timer {
        interval: 2500
        repeat: true
        running: !dialog.reviewing && dialog.opened && dialog.remaining > 0 && dialog.error === ""
        onTriggered: dialog.scan()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 18

        VynText {
            Layout.fillWidth: true
            text: dialog.store.t("manual.hint")
            color: UiTheme.muted
            font.pixelSize: UiTheme.fontSize(16)
            wrapMode: Text.Wrap
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            Glyph {
                name: dialog.remaining > 0 ? "download" : "check"
                color: dialog.remaining > 0 ? UiTheme.accent : UiTheme.success
            }
            VynText {
                objectName: "manual-remaining"
                Layout.fillWidth: true
                text: dialog.store.t("manual.remaining").replace("{count}", String(dialog.remaining))
                font.weight: UiTheme.pixelFont ? Font.Normal : 650
            }
            VynButton {
                objectName: "manual-folder"
                glyph: "folder"
                text: dialog.store.t("manual.folder")
                enabled: !dialog.scanning
                onClicked: dialog.chooseFolder()
            }
        }

        ScrollView {
            id: manualScroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: availableWidth
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

            ColumnLayout {
                width: manualScroll.availableWidth
                spacing: 10

                Repeater {
                    model: dialog.files

                    PanelSurface {
                        id: panel
                        required property var modelData
                        readonly property bool done: dialog.isReady(modelData)
                        objectName: "manual-file-" + dialog.idOf(modelData)
                        Layout.fillWidth: true
                        implicitHeight: row.implicitHeight + 28
                        color: UiTheme.raised
                        radius: 12
                        border.color: UiTheme.line

                        RowLayout {
                            id: row
                            x: 14
                            y: 14
                            width: panel.width - 28
                            spacing: 14

                            Image {
                                Layout.preferredWidth: 28
                                Layout.preferredHeight: 28
                                source: dialog.store.hostEnv.bridge.assets + "brands/curseforge.svg"
                                sourceSize: Qt.size(56, 56)
                                fillMode: Image.PreserveAspectFit
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 5

                                VynText {
                                    Layout.fillWidth: true
                                    text: String(panel.modelData.title || "")
                                    textFormat: Text.PlainText
                                    font.weight: UiTheme.pixelFont ? Font.Normal : 650
                                    wrapMode: Text.Wrap
                                }
                                VynText {
                                    Layout.fillWidth: true
                                    text: String(panel.modelData.filename || "")
                                    textFormat: Text.PlainText
                                    color: UiTheme.muted
                                    font.pixelSize: UiTheme.fontSize(14)
                                    wrapMode: Text.WrapAnywhere
                                }
                            }
                            Glyph {
                                objectName: "manual-ready"
                                visible: panel.done
                                name: "check"
                                color: UiTheme.success
                            }
                            VynButton {
                                objectName: "manual-website"
                                visible: !panel.done
                                glyph: "arrow"
                                hint: dialog.store.t("manual.website")
                                onClicked: dialog.openPage(panel.modelData)
                            }
                            VynButton {
                                objectName: "manual-choose"
                                visible: !panel.done
                                enabled: !dialog.scanning
                                glyph: "import"
                                text: dialog.store.t("manual.choose")
                                onClicked: dialog.supply(panel.modelData)
                            }
                        }
                    }
                }
            }
        }

        VynError {
            id: manualError
            objectName: "manual-error"
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            // The notice never passes 153 px however long the text is.
            maximumBodyHeight: 125
            message: dialog.error
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            VynButton {
                objectName: "manual-close"
                text: dialog.store.t("common.close")
                onClicked: dialog.close()
            }
            VynButton {
                objectName: "manual-scan"
                glyph: "refresh"
                text: dialog.store.t("manual.scan")
                enabled: !dialog.scanning
                onClicked: {
                    dialog.error = ""
                    dialog.scan()
                }
            }
            Item { Layout.fillWidth: true }
            VynButton {
                objectName: "manual-continue"
                primary: true
                glyph: "check"
                text: dialog.store.t("common.continue")
                enabled: dialog.remaining === 0 && !dialog.scanning && !(dialog.store && dialog.store.busy)
                onClicked: dialog.continueInstallation()
            }
        }
    }
}
