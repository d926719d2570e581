pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import VynLauncher
import "StoreValues.js" as Values

// Background preparation of a shared pack's accepted revisions: each one is
// downloaded by the core as a separate copy that the member can open.
ColumnLayout {
    id: panel

    property Main store
    property string packId: ""
    property int revision: 0
    property bool active: false
    property var reviewValue: null

    property var value: null
    property string error: ""
    property string operation: ""
    // Every reset, action and hiding is a new round: a poll or an action still
    // on its way is detached.
    property alias epoch: requests.round
    property bool polling: false
    readonly property RequestScope requests: RequestScope {
        id: requests
        router: panel.store && panel.store.requests ? panel.store.requests : null
        onSettled: panel.polling = false
    }

    readonly property var presented: reviewValue ? reviewValue : value
    readonly property string accountId: store && store.vyn && store.vyn.accountId ? String(store.vyn.accountId) : ""
    readonly property bool busy: operation !== ""
    readonly property var state: Values.isMap(presented) ? presented : null
    readonly property bool preparing: !!state && state.preparing === true
    readonly property int readyRevision: state && Number(state.readyRevision) > 0 ? Number(state.readyRevision) : 0
    readonly property string shownError: error !== "" ? error : state && state.error ? String(state.error) : ""
    readonly property var hostWindow: Window.window

    signal imported(var instance)

    function reset(): void {
        requests.next()
        value = null
        error = ""
        operation = ""
        polling = false
        if (active)
            refresh()
    }

    function refresh(): var {
        if (reviewValue || !active || packId === "" || accountId === "" || busy || polling || !store)
            return
        polling = true
        requests.mc("workshop_preparation", { packId: packId }, function (answer) {
            panel.value = answer
            panel.error = ""
        }, function (message) {
            panel.error = String(message)
        })
    }

    // A new round of its own: a later one detaches it, and the router gives
    // back the busy flag when its answer comes.
    function run(action: var, enabled: var): var {
        if (reviewValue || busy || !store || store.busy || !active || packId === "" || accountId === "")
            return
        requests.next()
        polling = false
        operation = action
        error = ""
        store.busy = true
        requests.mc("workshop_preparation_" + action, { packId: packId, enabled: !!enabled }, function (answer) {
            panel.store.busy = false
            panel.operation = ""
            if (action === "open")
                panel.imported(answer)
            else
                panel.value = answer
        }, function (message) {
            panel.store.busy = false
            panel.operation = ""
            panel.error = String(message)
        })
    }

    spacing: 14

    Component.onCompleted: if (active) refresh()
    onPackIdChanged: reset()
    onAccountIdChanged: reset()
    onActiveChanged: {
        if (active) {
            refresh()
        } else {
            requests.next()
            polling = false
            operation = ""
        }
    }

    // The first poll after the timer starts comes one interval later.
    Timer {
        id: pollTimer
        interval: 10000
        repeat: true
        running: panel.active && panel.visible && !panel.busy && !!panel.hostWindow
                 && panel.hostWindow.visible && panel.hostWindow.visibility !== Window.Minimized
        onTriggered: panel.refresh()
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: UiTheme.line
    }

    SettingToggle {
        Layout.fillWidth: true
        label: panel.store.t("interface.downloadNewRevisionsInTheBackground")
        description: panel.store.t("interface.eachRevisionIsSavedAsASeparateCopy")
        gap: 12
        topAligned: true
        labelLineHeight: 24
        descriptionLineHeight: 21
        verticalPadding: 0
        minimumRowHeight: 44
        value: !!panel.state && panel.state.enabled === true
        enabled: !!panel.state && !panel.busy
        onRequested: wanted => panel.run("set", wanted)
    }

    RowLayout {
        Layout.fillWidth: true
        visible: panel.preparing
        spacing: 9

        Glyph {
            id: turning
            Layout.alignment: Qt.AlignTop
            name: "refresh"
            RotationAnimator on rotation {
                from: 0
                to: 360
                duration: 1400
                loops: Animation.Infinite
                running: panel.visible && panel.preparing && UiMotion.enabled
                         && !!panel.hostWindow && panel.hostWindow.active
            }
        }
        VynText {
            Layout.fillWidth: true
            text: panel.store.t("interface.downloadingAcceptedRevision")
            font.pixelSize: UiTheme.fontSize(14)
            color: UiTheme.muted
            wrapMode: Text.Wrap
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        visible: panel.readyRevision !== 0 && !panel.preparing
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Glyph {
                name: "check"
                color: UiTheme.success
            }
            VynText {
                Layout.fillWidth: true
                text: panel.store.t("interface.revisionFiles") + " " + panel.readyRevision + " " + panel.store.t("interface.ready")
                      + (panel.readyRevision < panel.revision ? " " + panel.store.t("copy.workshopPreparation.newRevisionAvailableSuffix") : "")
                font.pixelSize: UiTheme.fontSize(14)
                wrapMode: Text.Wrap
            }
        }
        VynButton {
            text: panel.store.t("interface.openCopy")
            glyph: "folder"
            enabled: !panel.busy
            onClicked: panel.run("open", false)
        }
    }

    RowLayout {
        Layout.fillWidth: true
        visible: panel.shownError !== ""
        spacing: 12

        VynText {
            Layout.fillWidth: true
            text: panel.shownError
            color: UiTheme.danger
            wrapMode: Text.Wrap
        }
        VynButton {
            glyph: "refresh"
            hint: panel.store.t("interface.retryPreparation")
            enabled: !panel.busy
            onClicked: {
                if (Values.isMap(panel.value) && panel.value.enabled === true)
                    panel.run("set", true)
                else
                    panel.refresh()
            }
        }
    }
}
