pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "StoreValues.js" as Values

// The launcher's disk use by kind, from the core's walk of the home, with the
// download cache clear behind a confirmation. Measuring and deleting are the
// core's; the section asks, waits and shows.
ColumnLayout {
    id: section

    property Main store
    property bool active: false
    property bool busy: false
    property var report: null
    property string error: ""
    property string result: ""
    property alias generation: requests.round
    property int pending: 0
    property int folderRequest: 0
    readonly property var kinds: [
        { id: "instances", key: "storage.instances", color: "#6294e8" },
        { id: "shared", key: "storage.shared", color: "#b590e0" },
        { id: "vyn", key: "storage.vyn", color: "#73c5a5" },
        { id: "servers", key: "storage.servers", color: "#dbb86d" },
        { id: "cache", key: "storage.cache", color: "#6bb6c9" },
        { id: "other", key: "storage.other", color: "#8d9199" }
    ]
    readonly property bool hasReport: report !== null && report !== undefined

    spacing: 20

    function bytes(kind: var): var {
        if (!hasReport)
            return 0
        const groups = Values.toList(report.groups)
        for (const group of groups) {
            if (group && group.kind === kind)
                return Number(group.bytes) || 0
        }
        return 0
    }

    function size(value: var): var {
        return store ? store.fileSize(value) : ""
    }

    function isSet(value: var): bool {
        return value !== undefined && value !== null && value !== false && value !== 0 && value !== ""
    }

    // Scans and clearings: a new one, or the section going away, drops the
    // answer of the one before.
    readonly property RequestScope requests: RequestScope {
        id: requests
        router: section.store && section.store.requests ? section.store.requests : null
        onSettled: section.pending = 0
    }
    // The folder request runs beside a scan, so a new scan must not drop it.
    readonly property RequestScope folderRequests: RequestScope {
        router: section.store && section.store.requests ? section.store.requests : null
        onSettled: section.folderRequest = 0
    }

    function refresh(): var {
        if (busy || !store)
            return
        busy = true
        error = ""
        requests.next()
        pending = requests.request("launcher_storage", {}, function (answer) {
            section.report = answer
            section.busy = false
        }, function (message) {
            section.error = String(message)
            section.busy = false
        })
    }

    function clear(): var {
        if (busy || !store)
            return
        busy = true
        error = ""
        result = ""
        requests.next()
        pending = requests.request("launcher_storage_clear", { confirmed: true }, function (answer) {
            const removed = answer ? answer.removedBytes : 0
            let text = (section.store ? section.store.t("storage.cleared") : "").replace("{size}", section.size(removed))
            if (answer && section.isSet(answer.skipped))
                text += " " + (section.store ? section.store.t("storage.someSkipped") : "")
            section.result = text
            section.busy = false
            section.refresh()
        }, function (message) {
            section.error = String(message)
            section.busy = false
        })
    }

    function openFolder(): var {
        if (!store)
            return
        folderRequest = folderRequests.request("launcher_storage_open", {}, function () {}, function (message) {
            section.error = String(message)
        })
    }

    function scanIfNeeded(): void {
        if (active && !hasReport && !busy)
            refresh()
    }

    onActiveChanged: {
        if (active)
            scanIfNeeded()
    }
    Component.onCompleted: scanIfNeeded()
    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        VynText {
            Layout.fillWidth: true
            text: section.store ? section.store.t("settings.storage") : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 26
            font.weight: UiTheme.pixelFont ? Font.Normal : 650
        }

        VynButton {
            objectName: "storage-refresh"
            glyph: "refresh"
            hint: section.store ? section.store.t("interface.refreshList") : ""
            loading: section.busy
            enabled: !section.busy
            onClicked: section.refresh()
        }

        VynButton {
            objectName: "storage-open-folder"
            glyph: "folder"
            text: section.store ? section.store.t("ui.openFolder") : ""
            enabled: section.folderRequest === 0
            onClicked: section.openFolder()
        }
    }

    RowLayout {
        Layout.fillWidth: true

        ColumnLayout {
            spacing: 5

            VynText {
                text: section.store ? section.store.t("storage.used") : ""
                textFormat: Text.PlainText
                color: UiTheme.muted
            }

            VynText {
                objectName: "storage-files"
                visible: section.hasReport && !section.report.incomplete
                text: section.hasReport ? (section.store?.requests?.plural("storage.files", section.report.files) ?? "") : ""
                textFormat: Text.PlainText
                color: UiTheme.muted
                font.pixelSize: UiTheme.fontSize(14)
            }
        }

        Item { Layout.fillWidth: true }

        VynText {
            objectName: "storage-total"
            visible: section.hasReport || section.error === ""
            text: !section.hasReport ? (section.store ? section.store.t("storage.loading") : "")
                                     : (section.report.incomplete ? (section.store ? section.store.t("storage.atLeast") : "") : "")
                                       + section.size(section.report.total)
            textFormat: Text.PlainText
            font.pixelSize: 28
            font.weight: UiTheme.pixelFont ? Font.Normal : 650
        }
    }

    Rectangle {
        id: usageBar
        objectName: "storage-usage-bar"
        Layout.fillWidth: true
        implicitHeight: 14
        radius: 7
        color: UiTheme.raised
        clip: true
        visible: section.hasReport

        Row {
            height: parent.height

            Repeater {
                model: section.kinds

                delegate: Rectangle {
                    required property var modelData
                    readonly property string kindId: modelData.id
                    objectName: "storage-segment-" + kindId
                    height: 14
                    color: modelData.color
                    width: section.hasReport
                           ? usageBar.width * section.bytes(kindId) / Math.max(1, Number(section.report.total) || 0)
                           : 0
                }
            }
        }
    }

    GridLayout {
        objectName: "storage-breakdown"
        Layout.fillWidth: true
        columns: width >= 560 ? 2 : 1
        columnSpacing: 36
        rowSpacing: 0
        visible: section.hasReport

        Repeater {
            model: section.kinds

            delegate: RowLayout {
                id: kind
                required property var modelData
                required property string key
                required property color color
                readonly property string kindId: modelData.id
                objectName: "storage-kind-" + kindId
                Layout.fillWidth: true
                Layout.preferredWidth: 0
                Layout.preferredHeight: 48
                spacing: 12

                Rectangle {
                    implicitWidth: 10
                    implicitHeight: 10
                    radius: 3
                    color: kind.color
                }

                VynText {
                    Layout.fillWidth: true
                    text: section.store ? section.store.t(kind.key) : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                }

                VynText {
                    objectName: "storage-size-" + kind.kindId
                    text: section.size(section.bytes(kind.kindId))
                    textFormat: Text.PlainText
                    color: UiTheme.muted
                }
            }
        }
    }

    VynText {
        objectName: "storage-home"
        Layout.fillWidth: true
        visible: section.hasReport
        text: section.hasReport && section.report.home !== undefined ? String(section.report.home) : ""
        textFormat: Text.PlainText
        wrapMode: Text.WrapAnywhere
        color: UiTheme.muted
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: UiTheme.line
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 18

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 7

            VynText {
                Layout.fillWidth: true
                text: section.store ? section.store.t("storage.downloadCache") : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.weight: UiTheme.pixelFont ? Font.Normal : 650
            }

            VynText {
                Layout.fillWidth: true
                text: section.store ? section.store.t("storage.cacheHint") : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: UiTheme.muted
            }
        }

        VynButton {
            objectName: "storage-clear"
            glyph: "trash"
            text: section.store ? section.store.t("storage.clearCache") : ""
            enabled: !section.busy && section.hasReport && Number(section.report.clearable) > 0
            onClicked: confirmClear.open()
        }
    }

    VynText {
        objectName: "storage-clearable"
        Layout.fillWidth: true
        visible: section.hasReport
        text: section.hasReport ? (section.store ? section.store.t("storage.clearable") : "").replace("{size}", section.size(section.report.clearable)) : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: UiTheme.muted
    }

    VynText {
        objectName: "storage-result"
        Layout.fillWidth: true
        visible: section.result !== ""
        text: section.result
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: UiTheme.success
    }

    VynError {
        objectName: "storage-error"
        Layout.fillWidth: true
        message: section.error
        maximumBodyHeight: 80
    }

    VynConfirm {
        id: confirmClear
        objectName: "storage-confirm"
        heading: section.store ? section.store.t("storage.clearCache") : ""
        message: section.store ? section.store.t("storage.clearConfirm") : ""
        acceptLabel: section.store ? section.store.t("storage.clearCache") : ""
        acceptDanger: false
        onConfirmed: section.clear()
    }
}
