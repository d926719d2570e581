pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "StoreValues.js" as Values

// Updates of one instance from the catalogue or from the channel it follows.
// The core checks, backs up and applies; the dialog shows the plan, collects
// the player's choices and sends them back with the plan's id.
VynDialog {
    id: dialog

    property Main store
    property var instance: null
    property string mode: "catalog"
    property var plan: null
    property var channel: null
    property var channelPlan: null
    property var selected: []
    property string operation: ""
    property string error: ""
    property string expanded: ""
    property bool replace: false
    property bool overwrite: false
    property bool portable: true
    property bool showCurrent: false
    // One round per showing: whatever was asked, an operation included, is
    // detached at a close or with a retired dialog.
    property alias generation: requests.round
    readonly property RequestScope requests: RequestScope {
        id: requests
        router: dialog.store && dialog.store.requests ? dialog.store.requests : null
        // The router ends the store's flag for a detached operation; the
        // dialog's own is ended here.
        onRoundChanged: dialog.operation = ""
    }

    readonly property bool storeBusy: !!store && store.busy === true
    readonly property bool hasReview: mode === "catalog" ? plan !== null : channelPlan !== null
    readonly property var rows: plan && Values.isList(plan.rows) ? plan.rows : []
    // One pass over the rows for every list the page shows.
    readonly property var digest: {
        const found = { updates: [], attention: [], pending: [], current: 0 }
        for (const row of rows) {
            const status = row.status
            if (status === "current") {
                ++found.current
                continue
            }
            found.pending.push(row)
            if (status === "update")
                found.updates.push(row)
            else if (status === "blocked" || status === "error" || status === "unknown")
                found.attention.push(row)
        }
        return found
    }
    readonly property var updates: digest.updates
    readonly property var attention: digest.attention
    readonly property int currentCount: digest.current
    readonly property var shownRows: showCurrent ? rows : digest.pending
    readonly property var chosen: {
        const set = Object.create(null)
        for (const id of selected)
            set[id] = true
        return set
    }
    readonly property bool following: channel !== null
    readonly property var changes: channelPlan ? Values.toList(channelPlan.changes) : []
    readonly property var conflicts: channelPlan ? Values.toList(channelPlan.conflicts) : []
    readonly property bool ready: {
        if (mode === "catalog")
            return plan !== null && selected.length > 0
        if (channelPlan === null)
            return false
        const moved = following && revisionOf(channel) !== revisionOf(channelPlan.latest)
        return (changes.length > 0 || moved) && (conflicts.length === 0 || overwrite)
    }

    signal applied(var instance)

    // Revisions arrive as numbers or as their text; 4 and "4" are the same one.
    function revisionOf(state) {
        const inner = Values.isMap(state) && Values.isMap(state.channel) ? state.channel : null
        if (!inner || inner.revision === undefined || inner.revision === null || inner.revision === "")
            return NaN
        return Number(inner.revision)
    }

    function show(value) {
        if (busy)
            return
        requests.next()
        instance = value ? value : null
        mode = "catalog"
        error = ""
        plan = null
        channel = null
        channelPlan = null
        selected = []
        expanded = ""
        replace = false
        overwrite = false
        portable = true
        showCurrent = false
        open()
        if (!store || !instance)
            return
        const id = String(instance.id)
        requests.mc("pack_update_cached", { id: id }, function (value) {
            dialog.acceptPlan(value)
        }, function (message) {
            dialog.error = String(message)
        })
        requests.mc("pack_channel_info", { id: id }, function (value) {
            dialog.channel = Values.isMap(value) ? value : null
        }, function (message) {
            dialog.error = String(message)
        })
    }

    // The rows are copied out of the core's answer once: reading them through
    // the answer's list wrapper converts every row again on each access.
    function acceptPlan(value) {
        if (!Values.isMap(value)) {
            plan = null
            selected = []
            return
        }
        const copy = Object.assign({}, value)
        copy.rows = Values.toList(value.rows).map(row => Values.isMap(row) ? Object.assign({}, row) : ({}))
        plan = copy
        selected = copy.rows.filter(row => row.status === "update").map(row => String(row.versionId))
    }

    function begin(label: var): bool {
        if (operation !== "" || storeBusy || !instance || !store)
            return false
        operation = label
        error = ""
        store.busy = true
        return true
    }

    function finish(): void {
        operation = ""
        if (store)
            store.busy = false
    }

    // An operation belongs to its showing: a close detaches it, and the router
    // gives back the busy flag when its answer comes.
    function run(action, args, success, onRetry) {
        requests.mc(action, args, function (value) {
            dialog.finish()
            success(value)
        }, function (message) {
            dialog.finish()
            dialog.error = String(message)
        }, onRetry)
    }

    function inspect(): var {
        if (!begin(dialog.store.t("copy.packUpdates.checkingContent")))
            return
        const catalog = mode === "catalog"
        run(catalog ? "pack_update_review" : "pack_channel_review", { id: String(instance.id) }, function (value) {
            if (catalog) {
                dialog.acceptPlan(value)
            } else {
                dialog.channelPlan = Values.isMap(value) ? value : null
                dialog.overwrite = false
            }
        })
    }

    function apply(): var {
        if (!ready)
            return
        const label = dialog.store.t("copy.packUpdates.applyingChanges")
        if (!begin(label))
            return
        const expected = generation
        const catalog = mode === "catalog"
        const args = {
            id: String(instance.id),
            planId: String(catalog ? plan.id : channelPlan.id),
            selected: selected.slice(),
            replace: replace,
            overwriteLocal: overwrite,
            portable: portable
        }
        run(catalog ? "pack_update_apply" : "pack_channel_apply", args, function (value) {
            dialog.plan = null
            dialog.channelPlan = null
            dialog.selected = []
            dialog.applied(value)
            dialog.close()
        }, function () {
            // A resumed apply runs again only for the same showing of an open
            // dialog, and takes the busy flags again.
            return !!dialog && dialog.generation === expected && dialog.opened && dialog.begin(label)
        })
    }

    function detach(): var {
        if (!begin(dialog.store.t("copy.packUpdates.unfollowing")))
            return
        run("pack_channel_detach", { id: String(instance.id) }, function () {
            dialog.channel = null
            dialog.channelPlan = null
        })
    }

    function toggle(id: var): void {
        const copy = selected.slice()
        const at = copy.indexOf(id)
        if (at >= 0)
            copy.splice(at, 1)
        else
            copy.push(id)
        selected = copy
    }

    function selectAll(): void {
        selected = selected.length === updates.length ? [] : updates.map(row => String(row.versionId))
    }

    function kindLabel(kind: var): var {
        switch (kind) {
        case "add": return dialog.store.t("copy.packUpdates.added")
        case "remove": return dialog.store.t("copy.packUpdates.removed")
        case "update": return dialog.store.t("copy.packUpdates.updated")
        case "config": return dialog.store.t("copy.packUpdates.config")
        case "settings": return dialog.store.t("ui.instanceSettings")
        }
        return dialog.store.t("ui.details")
    }

    busy: operation !== ""
    titleGlyph: "refresh"
    title: dialog.store.t("copy.packUpdates.modpackUpdates") + (instance ? " — " + String(instance.name || "") : "")
    height: Math.min(hasReview || busy ? 760 : error !== "" ? 560 : 420, parent ? parent.height - 48 : 760)

    onAboutToHide: requests.next()

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        PackUpdatesBar {
            Layout.fillWidth: true
            store: dialog.store
            mode: dialog.mode
            context: dialog.mode === "catalog"
                     ? "Minecraft " + String(dialog.instance ? dialog.instance.gameVersion || "" : "")
                     : dialog.following && Values.isMap(dialog.channel.channel) ? "r" + String(dialog.channel.channel.revision) : ""
            busy: dialog.busy
            canRecover: !dialog.busy && !dialog.storeBusy
            canCheck: !dialog.busy && !dialog.storeBusy && (dialog.mode === "catalog" || dialog.following)
            onRecoveryRequested: dialog.store.showRecovery(dialog.instance)
            onModeRequested: value => dialog.mode = value
            onCheckRequested: dialog.inspect()
        }

        VynText {
            objectName: "pack-not-following"
            Layout.fillWidth: true
            visible: dialog.mode === "channel" && !dialog.following
            text: dialog.store.t("copy.packUpdates.notFollowingImportTheAuthorLinkInDna")
            color: UiTheme.muted
            font.pixelSize: UiTheme.fontSize(16)
            wrapMode: Text.Wrap
        }

        RowLayout {
            Layout.fillWidth: true
            visible: dialog.mode === "catalog" && dialog.plan !== null
            spacing: 14

            VynText {
                objectName: "pack-summary"
                text: dialog.store.t("interface.updates") + " " + dialog.updates.length
                font.pixelSize: UiTheme.fontSize(16)
                font.weight: UiTheme.pixelFont ? Font.Normal : 650
            }
            VynText {
                Layout.fillWidth: true
                text: dialog.attention.length + " " + dialog.store.requests.plural("interface.needAttention", dialog.attention.length)
                color: UiTheme.muted
                font.pixelSize: UiTheme.fontSize(16)
                elide: Text.ElideRight
            }
            VynButton {
                objectName: "pack-select-all"
                glyph: "check"
                text: dialog.store.t("ui.selectAll")
                enabled: !dialog.busy && dialog.updates.length > 0
                onClicked: dialog.selectAll()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            visible: dialog.busy
            spacing: 10

            PixelLoader { active: dialog.busy }
            VynText {
                text: dialog.operation
                font.pixelSize: UiTheme.fontSize(16)
            }
            VynText {
                Layout.fillWidth: true
                text: dialog.store && dialog.store.progress && dialog.store.progress.detail ? String(dialog.store.progress.detail) : ""
                color: UiTheme.muted
                font.pixelSize: UiTheme.fontSize(15)
                elide: Text.ElideRight
            }
        }

        ListView {
            id: body
            objectName: "pack-body"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            spacing: 10
            model: dialog.mode === "catalog" ? dialog.shownRows : []
            ScrollBar.vertical: ScrollBar {}

            delegate: PackUpdateRow {
                width: body.width - 12
                owner: dialog
            }

            footer: PackChannelReview {
                width: body.width - 12
                store: dialog.store
                mode: dialog.mode
                currentCount: dialog.currentCount
                showCurrent: dialog.showCurrent
                changes: dialog.changes
                conflicts: dialog.conflicts
                changeLabels: dialog.changes.map(change => dialog.kindLabel(change.kind))
                hasPlan: dialog.channelPlan !== null
                following: dialog.following
                overwrite: dialog.overwrite
                portable: dialog.portable
                busy: dialog.busy
                canUnfollow: !dialog.busy && !dialog.storeBusy
                onShowCurrentToggled: dialog.showCurrent = !dialog.showCurrent
                onOverwriteRequested: value => dialog.overwrite = value
                onPortableRequested: value => dialog.portable = value
                onUnfollowRequested: dialog.detach()
            }
        }

        VynError {
            objectName: "pack-update-error"
            Layout.fillWidth: true
            message: dialog.error
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            visible: dialog.hasReview
            color: UiTheme.line
        }

        RowLayout {
            Layout.fillWidth: true
            visible: dialog.hasReview
            spacing: 16

            SettingToggle {
                objectName: "pack-replace"
                Layout.fillWidth: true
                label: dialog.store.t("interface.updateThisInstance")
                description: dialog.store.t(dialog.replace ? "copy.packUpdates.theInstanceIsBackedUpBeforeReplacingFiles"
                                                                     : "copy.packUpdates.aSeparateUpdatedCopyWillBeCreated")
                value: dialog.replace
                enabled: !dialog.busy
                onRequested: value => dialog.replace = value
            }
            VynButton {
                objectName: "pack-apply"
                primary: true
                glyph: dialog.replace ? "refresh" : "copy"
                text: dialog.store.t(dialog.replace ? "copy.packUpdates.applyChanges" : "copy.packUpdates.createUpdatedCopy")
                enabled: dialog.ready && !dialog.busy && !dialog.storeBusy
                onClicked: dialog.apply()
            }
        }
    }
}
