pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "StoreValues.js" as Values

// Switches one installed mod to another published version of its project. The
// core decides which versions fit; the dialog offers them in its order. Each
// opening and closing raises the generation, which detaches what the dialog
// still awaits, so a list for an earlier mod is dropped; a change holds both
// busy flags until the core answers, or until the router hears the answer of
// a change the dialog no longer awaits.
VynDialog {
    id: dialog

    property Main store
    property var instance: null
    property var file: null
    property var versions: []
    property string selected: ""
    property string error: ""
    property bool loading: false
    property alias generation: requests.round
    // Shared with the retry the store keeps for a manual download, which may
    // outlive the dialog.
    readonly property var life: ({ alive: true })

    readonly property RequestScope requests: RequestScope {
        id: requests
        router: dialog.store ? dialog.store.requests : null
        onSettled: dialog.loading = false
    }
    // The change in flight, so its Cancel names only it.
    property int changeRequest: 0

    signal changed(string instanceId)

    objectName: "mod-version-picker"
    title: store.t("interface.modVersion")
    inlineHeading: true
    headerSeparator: false
    closeButtonVisible: false
    width: parent ? Math.min(520, parent.width - 48) : 520
    height: Math.min(parent ? parent.height - 48 : 600, column.implicitHeight + 2)

    readonly property var versionChoice: {
        const locale = store.hostEnv.translations
        const installed = file ? String(file.versionId || "") : ""
        const english = !!locale && locale.language === "en"
        return versions.map(function (record) {
            const id = String(record.id)
            const type = record.version_type
            const kind = type === "release" ? store.t("copy.app.release")
                       : type === "beta" ? store.t("copy.modVersionPicker.beta") : store.t("common.alpha")
            const published = new Date(record.date_published)
            const date = isNaN(published.getTime()) ? "" : Qt.formatDate(published, english ? "M/d/yyyy" : "dd.MM.yyyy")
            return {
                value: id,
                label: String(record.version_number === undefined ? "" : record.version_number),
                detail: (id === installed ? store.t("copy.modVersionPicker.installedPrefix") : "") + kind + " — " + date
            }
        })
    }
    readonly property bool canApply: !loading && !busy && selected !== "" && file !== null
                                     && selected !== String(file.versionId || "")

    function show(instanceValue, fileValue) {
        if (busy)
            return
        instance = JSON.parse(JSON.stringify(instanceValue === undefined ? null : instanceValue))
        file = JSON.parse(JSON.stringify(fileValue === undefined ? null : fileValue))
        versions = []
        selected = ""
        error = ""
        loading = true
        requests.next()
        open()
        if (!store || !instance || !file)
            return
        requests.mc("project_versions", {
            projectId: file.projectId,
            kind: "mod",
            gameVersion: instance.gameVersion,
            loader: instance.loader
        }, function (answer) {
            const rows = Values.toList(answer)
            versions = rows
            const installed = String(file.versionId || "")
            if (rows.some(r => String(r.id) === installed))
                selected = installed
            else
                selected = rows.length > 0 ? String(rows[0].id) : ""
        }, function (message) {
            error = String(message)
        })
    }

    function apply(): var {
        if (busy || loading || !store || store.busy || selected === "" || !file || !instance)
            return
        if (selected === String(file.versionId || "") || !versions.some(r => String(r.id) === selected))
            return
        busy = true
        store.busy = true
        store.progress = ({})
        error = ""
        const instanceId = String(instance.id)
        // Kept here: the retry may come after the dialog is gone.
        const host = store
        const life = dialog.life
        changeRequest = requests.mc("change_mod_version", {
            id: instanceId,
            filename: file.filename,
            versionId: selected
        }, function () {
            host.busy = false
            changeRequest = 0
            busy = false
            changed(instanceId)
            close()
        }, function (message) {
            host.busy = false
            changeRequest = 0
            busy = false
            error = String(message)
        }, function () {
            // The manual-download dialog retries: only into a dialog that is
            // still there, open and idle, which then holds both flags again.
            if (!life.alive || !dialog.visible || dialog.busy || host.busy)
                return false
            busy = true
            host.busy = true
            error = ""
            return true
        })
    }

    function cancelChange(): void {
        if (busy && store && changeRequest !== 0)
            requests.request("cancel", { requestId: changeRequest })
    }

    // A change still awaited is the router's now: it clears the window's flag.
    onClosed: {
        requests.next()
        changeRequest = 0
        busy = false
    }
    Component.onDestruction: life.alive = false

    background: Rectangle {
        radius: UiTheme.radius(22)
        color: UiTheme.surface
        border.color: UiTheme.line
        opacity: dialog.presentationOpacity
        transform: Translate { y: dialog.presentationY }
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        anchors.rightMargin: 1
        clip: true
        contentWidth: availableWidth

        ColumnLayout {
            id: column
            width: scroller.availableWidth
            spacing: 0

            VynText {
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 64
                Layout.topMargin: 24
                Layout.bottomMargin: 20
                text: dialog.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                lineHeight: 30.24
                lineHeightMode: Text.FixedHeight
                color: UiTheme.text
                font.family: UiTheme.fontFamily
                font.pixelSize: UiTheme.fontSize(22)
                font.weight: UiTheme.pixelFont ? Font.Normal : 650
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.bottomMargin: 25
                spacing: 16

                ContentImage {
                    Layout.preferredWidth: 48
                    Layout.preferredHeight: 48
                    Layout.alignment: Qt.AlignTop
                    store: dialog.store
                    source: dialog.file ? String(dialog.file.icon || dialog.file.iconUrl || "") : ""
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0

                    VynText {
                        Layout.fillWidth: true
                        text: dialog.file ? String(dialog.file.title || "") : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        lineHeight: 24
                        lineHeightMode: Text.FixedHeight
                        color: UiTheme.text
                        font.family: UiTheme.fontFamily
                        font.pixelSize: UiTheme.fontSize(16)
                        font.weight: UiTheme.pixelFont ? Font.Normal : 650
                    }
                    VynText {
                        Layout.fillWidth: true
                        text: dialog.instance ? String(dialog.instance.gameVersion || "") + " — " + String(dialog.instance.loader || "") : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        lineHeight: 24.32
                        lineHeightMode: Text.FixedHeight
                        color: UiTheme.muted
                        font.family: UiTheme.fontFamily
                        font.pixelSize: UiTheme.fontSize(15)
                    }
                    Item { Layout.preferredHeight: 16 }
                    VynText {
                        Layout.fillWidth: true
                        text: dialog.store.t("interface.installed") + " "
                              + (dialog.file && dialog.file.version ? String(dialog.file.version) : dialog.store.t("copy.modVersionPicker.unknown"))
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        lineHeight: 24.32
                        lineHeightMode: Text.FixedHeight
                        color: UiTheme.muted
                        font.family: UiTheme.fontFamily
                        font.pixelSize: UiTheme.fontSize(15)
                    }
                    Item { Layout.preferredHeight: 8 }
                }
            }

            PixelLoader {
                Layout.alignment: Qt.AlignHCenter
                visible: dialog.loading
                active: dialog.loading
            }

            Choice {
                objectName: "mod-version-choice"
                Layout.fillWidth: true
                Layout.preferredHeight: 58
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.bottomMargin: 24
                visible: !dialog.loading
                store: dialog.store
                label: dialog.store.t("interface.modVersion")
                options: dialog.versionChoice
                value: dialog.selected
                searchable: dialog.versions.length > 8
                enabled: !dialog.busy
                onChosen: (value) => dialog.selected = value
            }

            VynText {
                objectName: "mod-version-none"
                Layout.fillWidth: true
                Layout.margins: 24
                visible: !dialog.loading && dialog.versions.length === 0
                text: dialog.store.t("interface.noCompatibleVersions")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: UiTheme.muted
                font.family: UiTheme.fontFamily
                font.pixelSize: UiTheme.fontSize(15)
            }

            VynText {
                objectName: "mod-version-error"
                Layout.fillWidth: true
                Layout.margins: 24
                visible: dialog.error !== ""
                text: dialog.error
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: UiTheme.danger
                font.family: UiTheme.fontFamily
                font.pixelSize: UiTheme.fontSize(15)
            }

            TransferProgress {
                Layout.fillWidth: true
                Layout.margins: 24
                visible: dialog.busy
                value: dialog.store ? dialog.store.progress : ({})
                cancellable: true
                onCancelled: dialog.cancelChange()
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: UiTheme.line
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.topMargin: 16
                Layout.bottomMargin: 16
                spacing: 10

                Item { Layout.fillWidth: true }

                VynButton {
                    Layout.preferredHeight: 44
                    Layout.preferredWidth: implicitContentWidth + 36
                    text: dialog.store.t("common.cancel")
                    font.pixelSize: UiTheme.fontSize(15)
                    font.weight: Font.Medium
                    enabled: !dialog.busy
                    onClicked: dialog.close()
                }

                VynButton {
                    objectName: "mod-version-install"
                    Layout.preferredHeight: 44
                    Layout.preferredWidth: implicitContentWidth + 36
                    primary: true
                    glyph: "refresh"
                    text: dialog.store.t(dialog.busy ? "copy.modVersionPicker.changingVersionPending" : "copy.modVersionPicker.installVersion")
                    font.pixelSize: UiTheme.fontSize(15)
                    font.weight: Font.Medium
                    enabled: dialog.canApply
                    onClicked: dialog.apply()
                }
            }
        }
    }

    VynButton {
        id: closeButton
        parent: dialog.contentItem
        z: 10
        width: 36
        height: 36
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 14
        anchors.rightMargin: 14
        glyph: "close"
        hint: dialog.store.t("common.close")
        enabled: !dialog.busy
        background: Rectangle {
            radius: UiTheme.radius(10)
            color: closeButton.hovered ? UiTheme.hover : UiTheme.raised
        }
        onClicked: dialog.close()
    }
}
