pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "StoreValues.js" as Values

// Restore points of one instance (or of the whole library) and the recent
// changes. Checkpoints and restores hold the application's busy flag and always
// give it back, whatever happens to the dialog meanwhile.
VynDialog {
    id: dialog

    property Main store
    property var instance: null
    property var entries: []
    property var events: []
    property bool historyError: false
    property int unreadable: 0
    property string tab: "points"
    property var pending: null
    property bool loading: false
    property bool working: false
    property string operation: "recovery.creating"
    property string error: ""
    // Raised by every list request and every closing. Checkpoints and restores
    // stay outside the scope: their answers clear the window's busy flag.
    property alias generation: requests.round

    readonly property bool storeFree: !!store && !store.busy && !store.running
    readonly property var shown: tab === "recent" ? events : entries

    function show(value) {
        if (working)
            return
        instance = value ? value : null
        entries = []
        events = []
        historyError = false
        unreadable = 0
        tab = "points"
        error = ""
        open()
        refresh()
    }

    readonly property RequestScope requests: RequestScope {
        id: requests
        router: dialog.store && dialog.store.requests ? dialog.store.requests : null
    }

    function refresh(): var {
        if (!store)
            return
        requests.next()
        loading = true
        error = ""
        requests.mc("recovery_list", { id: instance ? String(instance.id) : "" }, function (value) {
            const answer = value || {}
            dialog.entries = Values.toList(answer.entries)
            dialog.events = Values.toList(answer.events)
            dialog.historyError = !!answer.historyError
            dialog.unreadable = Number(answer.unreadable) || 0
            dialog.loading = false
        }, function (message) {
            dialog.loading = false
            dialog.error = String(message)
        })
    }

    function createPoint(): var {
        if (!instance || working || !storeFree)
            return
        operation = "recovery.creating"
        working = true
        store.busy = true
        error = ""
        const target = store
        target.mc("recovery_checkpoint", { id: String(instance.id) }, function () {
            dialog.working = false
            target.busy = false
            dialog.refresh()
        }, function (message) {
            dialog.working = false
            target.busy = false
            dialog.error = String(message)
        })
    }

    function restorePoint(): var {
        if (!pending || working || !storeFree)
            return
        operation = "recovery.restoring"
        working = true
        store.busy = true
        restoreConfirm.failure = ""
        const target = store
        target.mc("recovery_restore", { kind: String(pending.kind || ""), key: String(pending.key || "") }, function (restored) {
            dialog.working = false
            target.busy = false
            restoreConfirm.close()
            if (restored && dialog.instance && String(dialog.instance.id) === String(restored.id))
                dialog.instance = restored
            target.completeRestore(restored)
            dialog.refresh()
        }, function (message) {
            dialog.working = false
            target.busy = false
            restoreConfirm.failure = String(message)
        })
    }

    function timestamp(value: var): var {
        const when = new Date(Number(value) * 1000)
        const locale = store.hostEnv.translations
        return when.toLocaleDateString(Qt.locale(locale ? String(locale.language) : ""), Locale.ShortFormat) + " "
               + Qt.formatTime(when, "HH:mm:ss")
    }

    function detailLine(row: var): var {
        if (tab === "recent")
            return store.t("recovery.update." + String(row.kind || "")) + (row.title ? " — " + String(row.title) : "")
        return String(row.gameVersion || "") + "  " + String(row.loader || "")
    }

    function timeLine(row: var): var {
        const saved = row.savedAt !== undefined && row.savedAt !== null && row.savedAt !== ""
        if (tab === "recent")
            return saved ? timestamp(row.savedAt) : ""
        return store.t(row.kind === "deleted" ? "recovery.deleted" : "recovery.checkpoint")
               + (saved ? " — " + timestamp(row.savedAt) : "")
    }

    objectName: "instance-recovery"
    busy: working
    titleGlyph: "clock"
    title: store.t(tab === "recent" ? "recovery.recent" : "recovery.title")
           + (instance ? " — " + String(instance.name || "") : "")
    width: parent ? Math.min(980, parent.width - 48) : 980
    height: parent ? Math.min(760, parent.height - 48) : 760

    onClosed: requests.next()

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 18

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            VynButton {
                objectName: "recovery-points-tab"
                text: dialog.store.t("recovery.title")
                selected: dialog.tab === "points"
                enabled: !dialog.working
                onClicked: dialog.tab = "points"
            }
            VynButton {
                objectName: "recovery-recent-tab"
                text: dialog.store.t("recovery.recent")
                selected: dialog.tab === "recent"
                enabled: !dialog.working
                onClicked: dialog.tab = "recent"
            }
            Item { Layout.fillWidth: true }
            VynButton {
                objectName: "recovery-refresh"
                glyph: "refresh"
                hint: dialog.store.t("interface.refreshList")
                enabled: !dialog.loading && !dialog.working
                onClicked: dialog.refresh()
            }
            VynButton {
                objectName: "recovery-create"
                glyph: "plus"
                text: dialog.store.t("recovery.create")
                visible: dialog.tab === "points" && dialog.instance !== null
                enabled: !dialog.loading && !dialog.working && dialog.storeFree
                onClicked: createConfirm.open()
            }
        }

        VynText {
            Layout.fillWidth: true
            visible: dialog.tab === "points"
            text: dialog.store.t("recovery.scope")
            color: UiTheme.muted
            wrapMode: Text.Wrap
        }

        Row {
            visible: dialog.loading || dialog.working
            spacing: 12
            PixelLoader {
                width: 24
                height: 24
                anchors.verticalCenter: parent.verticalCenter
            }
            VynText {
                anchors.verticalCenter: parent.verticalCenter
                text: dialog.store.t(dialog.working ? dialog.operation : "common.loading")
                color: UiTheme.muted
            }
        }

        VynText {
            objectName: "recovery-error"
            Layout.fillWidth: true
            visible: dialog.error !== ""
            text: dialog.error
            color: UiTheme.danger
            wrapMode: Text.Wrap
        }

        VynText {
            objectName: "recovery-unreadable"
            Layout.fillWidth: true
            visible: dialog.tab === "points" && dialog.unreadable > 0
            text: dialog.store.requests.plural("recovery.unreadable", dialog.unreadable)
            color: UiTheme.muted
            wrapMode: Text.Wrap
        }

        VynText {
            objectName: "recovery-history-error"
            Layout.fillWidth: true
            visible: dialog.tab === "recent" && dialog.historyError
            text: dialog.store.t("recovery.historyUnreadable")
            color: UiTheme.danger
            wrapMode: Text.Wrap
        }

        ListView {
            id: pointList
            objectName: "recovery-list"
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 10
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            reuseItems: true
            model: dialog.shown
            ScrollBar.vertical: ScrollBar { policy: pointList.contentHeight > pointList.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }

            delegate: PanelSurface {
                id: pointRow
                required property var modelData
                width: pointList.width
                height: pointLayout.implicitHeight + 32

                RowLayout {
                    id: pointLayout
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.margins: 16
                    spacing: 16

                    Glyph {
                        objectName: "recovery-glyph"
                        name: pointRow.modelData.kind === "deleted" ? "trash" : "clock"
                        color: UiTheme.muted
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        VynText {
                            Layout.fillWidth: true
                            text: String(pointRow.modelData.name || "")
                            font.weight: 650
                            font.pixelSize: UiTheme.fontSize(18)
                            elide: Text.ElideRight
                        }
                        VynText {
                            objectName: "recovery-detail"
                            Layout.fillWidth: true
                            text: dialog.detailLine(pointRow.modelData)
                            color: UiTheme.muted
                            wrapMode: Text.Wrap
                        }
                        VynText {
                            objectName: "recovery-when"
                            Layout.fillWidth: true
                            visible: text !== ""
                            text: dialog.timeLine(pointRow.modelData)
                            color: UiTheme.muted
                            wrapMode: Text.Wrap
                        }
                    }
                    VynButton {
                        objectName: "recovery-restore"
                        visible: dialog.tab === "points"
                        glyph: "refresh"
                        text: dialog.store.t("interface.restore")
                        enabled: !dialog.working && dialog.storeFree
                        onClicked: {
                            dialog.pending = JSON.parse(JSON.stringify(pointRow.modelData))
                            restoreConfirm.failure = ""
                            restoreConfirm.open()
                        }
                    }
                }
            }

            VynText {
                objectName: "recovery-empty"
                anchors.centerIn: parent
                width: Math.min(pointList.width - 48, 520)
                horizontalAlignment: Text.AlignHCenter
                visible: pointList.count === 0 && !dialog.loading && dialog.error === ""
                         && !(dialog.tab === "recent" && dialog.historyError)
                text: dialog.store.t(dialog.tab === "recent" ? "recovery.recentEmpty" : "recovery.empty")
                color: UiTheme.muted
                wrapMode: Text.Wrap
            }
        }
    }

    VynConfirm {
        id: restoreConfirm
        objectName: "recovery-restore-confirm"
        parent: dialog.parent
        title: translate("interface.restoreBackup")
        heading: dialog.pending ? String(dialog.pending.name || "") : ""
        message: translate("recovery.restoreHint")
        acceptLabel: translate("interface.restore")
        acceptGlyph: "refresh"
        acceptDanger: false
        actionEnabled: dialog.storeFree
        busy: dialog.working
        closeOnConfirm: false
        onConfirmed: dialog.restorePoint()
    }

    VynConfirm {
        id: createConfirm
        objectName: "recovery-create-confirm"
        parent: dialog.parent
        title: translate("recovery.create")
        heading: dialog.instance ? String(dialog.instance.name || "") : ""
        message: translate("recovery.createHint")
        acceptLabel: translate("recovery.create")
        acceptGlyph: "plus"
        acceptDanger: false
        actionEnabled: dialog.storeFree
        onConfirmed: dialog.createPoint()
    }
}
