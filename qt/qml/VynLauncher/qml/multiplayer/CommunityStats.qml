pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "CommunityStats.js" as Rules

// The community's figures and the LAN relay's, under the title bar's online
// figure. Activity is polled while the window is active, so the trigger stays
// current; the relay is asked only around the popup's opening.
Popup {
    id: popup

    property Main store
    property Item trigger: null
    property bool active: false
    property var activity: null
    property var lan: null
    property bool activityPending: false
    property bool lanPending: false
    property bool activityError: false
    property bool lanError: false
    property var clock: function () { return Date.now() }
    property real now: clock.call(null)
    property int pollInterval: 60000

    readonly property bool settled: opened && !activityPending && !lanPending
    readonly property bool stale: Rules.stale(activityError, activity, now)
    readonly property bool lanStale: Rules.stale(lanError, lan, now)
    readonly property string online: activity && !stale ? number(activity.online) : "—"
    // The time the figures were taken; -1 when they never were.
    readonly property real takenAt: activity && activity.updatedAt !== undefined && activity.updatedAt !== null
                                    && isFinite(Number(activity.updatedAt)) ? Number(activity.updatedAt) : -1
    // A stale record with no time holds no figures at all: nothing was ever taken.
    readonly property bool figures: !!activity && !(activity.stale === true && takenAt < 0)
    readonly property string localeName: Rules.localeName(store && store.hostEnv.translations ? store.hostEnv.translations.language : "")
    readonly property var figureLocale: Qt.locale(localeName)

    signal renderSettled()

    // Both figures are asked for while the popup is closed too: only the
    // popup's end drops their answers.
    readonly property RequestScope requests: RequestScope {
        router: popup.store ? popup.store.requests : null
    }

    function number(value: var): var { return Rules.number(value, figureLocale) }
    function date(value: var): var { return Rules.date(value, figureLocale) }
    // The form follows the figure as `number()` writes it (whole), not that text.
    function countText(key: var, value: var): var {
        const n = Number(value)
        const count = isFinite(n) ? Math.round(n) : 0
        return popup.store.requests.plural(key, count, popup.number(count))
    }
    function traffic(bytes: var): var {
        return Rules.traffic(bytes, figureLocale, { gb: popup.store.t("units.gb"), mb: popup.store.t("units.mb"), kb: popup.store.t("units.kb") })
    }

    function refresh(): var {
        now = clock.call(null)
        if (activityPending || !store)
            return
        activityPending = true
        requests.request("launcher_activity", {}, function (value) {
            popup.activityPending = false
            popup.activity = value || null
            popup.activityError = false
            popup.now = popup.clock.call(null)
        }, function () {
            popup.activityPending = false
            popup.activityError = true
        })
    }

    function refreshLan(): var {
        if (lanPending || !store)
            return
        lanPending = true
        requests.request("lan_session", { action: "activity", args: {} }, function (value) {
            popup.lanPending = false
            popup.lan = value || null
            popup.lanError = false
            popup.now = popup.clock.call(null)
        }, function () {
            popup.lanPending = false
            popup.lanError = true
        })
    }

    // A resize moves the trigger in the title bar's next layout, which the
    // binding below may read before it is done: after a resize the popup is
    // placed again after each frame until it stays where it is.
    property int placementPass: 0
    property bool placementDue: false
    Connections {
        target: popup.parent
        function onWidthChanged() { popup.placementDue = popup.opened }
        function onHeightChanged() { popup.placementDue = popup.opened }
    }
    Connections {
        target: popup.placementDue && popup.parent ? popup.parent.Window.window : null
        function onFrameSwapped() {
            const before = popup.position
            popup.placementPass += 1
            if (popup.position.x === before.x && popup.position.y === before.y)
                popup.placementDue = false
        }
    }

    readonly property var position: {
        void placementPass
        const overlay = parent
        if (!overlay)
            return { x: 16, y: 16 }
        let edges = null
        if (trigger) {
            // The title bar's layout moves the trigger after a resize: reading
            // every ancestor's place ties the binding to that move as well.
            for (let item = trigger; item && item !== overlay; item = item.parent)
                void (item.x + item.y)
            const corner = trigger.mapToItem(overlay, trigger.width, trigger.height)
            edges = { right: corner.x, bottom: corner.y }
        }
        return Rules.placement(overlay.width, overlay.height, width, height, edges)
    }

    parent: Overlay.overlay
    z: 130
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 23
    width: parent ? Math.min(452, parent.width - 32) : 452
    height: parent ? Math.min(parent.height - 90, (contentLoader.item ? (contentLoader.item as Item).implicitHeight : 0) + 46) : 200
    x: position.x
    y: position.y

    onActiveChanged: if (active) refresh()
    onOpened: {
        refresh()
        refreshLan()
    }
    onSettledChanged: if (settled) renderSettled()

    Timer {
        interval: popup.pollInterval
        repeat: true
        running: popup.active
        onTriggered: {
            popup.refresh()
            if (popup.opened)
                popup.refreshLan()
        }
    }

    enter: Transition {
        ParallelAnimation {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: UiMotion.duration(180); easing.type: Easing.OutCubic }
            NumberAnimation { property: "scale"; from: 0.98; to: 1; duration: UiMotion.duration(180); easing.type: Easing.OutCubic }
        }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; to: 0; duration: UiMotion.duration(120) }
    }

    background: Rectangle {
        color: UiTheme.panel
        radius: UiTheme.radius(18)
        border.color: UiTheme.line
        border.width: 1
    }

    contentItem: Loader {
        id: contentLoader
        active: popup.visible
        sourceComponent: Flickable {
            id: area
            implicitHeight: body.implicitHeight
            contentWidth: width
            contentHeight: body.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Accessible.name: popup.store.t("community.statistics")
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            ColumnLayout {
                id: body
                width: area.width
                spacing: 16

                RowLayout {
                    Layout.fillWidth: true
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        VynText { text: "VynHub"; color: UiTheme.accent; font.pixelSize: 14 }
                        VynText {
                            Layout.fillWidth: true
                            text: popup.store.t("community.title")
                            font.pixelSize: 24
                            font.weight: 650
                            wrapMode: Text.Wrap
                        }
                    }
                    VynButton {
                        objectName: "community-refresh"
                        Layout.preferredWidth: 36
                        Layout.preferredHeight: 36
                        glyph: "refresh"
                        hint: popup.store.t("community.refresh")
                        enabled: !popup.activityPending && !popup.lanPending
                        onClicked: {
                            popup.refresh()
                            popup.refreshLan()
                        }
                    }
                }

                VynText {
                    objectName: "community-placeholder"
                    Layout.fillWidth: true
                    visible: !popup.figures
                    text: popup.store.t(popup.activity ? "community.none"
                                        : popup.activityError ? "community.unavailable" : "community.loading")
                    color: UiTheme.muted
                    wrapMode: Text.Wrap
                }

                RowLayout {
                    Layout.fillWidth: true
                    visible: popup.figures
                    spacing: 12
                    Repeater {
                        model: popup.activity ? [
                            { label: "community.online", value: popup.online, accent: true,
                              detail: popup.stale ? popup.store.t("community.stale")
                                                  : popup.countText("community.playing", popup.activity.playing) },
                            { label: "community.today", value: popup.number(popup.activity.today ? popup.activity.today.active : 0),
                              detail: popup.countText("community.new", popup.activity.today ? popup.activity.today.new : 0) },
                            { label: "community.total", value: popup.number(popup.activity.total),
                              detail: popup.store.t("community.since").replace("{date}", popup.date(popup.activity.trackingSince)) }
                        ] : []
                        ColumnLayout {
                            id: card
                            required property var modelData
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            spacing: 4
                            VynText { Layout.fillWidth: true; text: popup.store.t(card.modelData.label); color: UiTheme.muted; font.pixelSize: 14; elide: Text.ElideRight }
                            VynText {
                                objectName: "community-card-value"
                                Layout.fillWidth: true
                                text: card.modelData.value
                                color: card.modelData.accent ? "#8fbaff" : UiTheme.text
                                font.pixelSize: 32
                                font.weight: 650
                                elide: Text.ElideRight
                            }
                            VynText { objectName: "community-card-detail"; Layout.fillWidth: true; text: card.modelData.detail; color: UiTheme.muted; font.pixelSize: 14; wrapMode: Text.Wrap }
                        }
                    }
                }

                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: UiTheme.line; visible: popup.figures }

                RowLayout {
                    Layout.fillWidth: true
                    visible: popup.figures
                    VynText { Layout.fillWidth: true; text: popup.store.t("community.week"); color: UiTheme.muted }
                    VynText { text: popup.activity ? popup.number(popup.activity.newThisWeek) : ""; font.weight: 650 }
                }

                RowLayout {
                    Layout.fillWidth: true
                    visible: popup.figures
                    VynText { Layout.fillWidth: true; text: popup.store.t("community.newUsers"); font.weight: 650 }
                    VynText { text: popup.store.t("community.days"); color: UiTheme.muted; font.pixelSize: 14 }
                }

                Item {
                    id: chart
                    objectName: "community-chart"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 82
                    visible: popup.figures
                    readonly property var slotRows: Rules.slots(popup.activity ? popup.activity.series : null)
                    readonly property real slotWidth: (width - 13 * 7) / 14

                    Repeater {
                        model: chart.slotRows
                        Item {
                            id: slot
                            required property var modelData
                            required property int index
                            objectName: "community-slot"
                            x: index * (chart.slotWidth + 7)
                            width: chart.slotWidth
                            height: 82

                            Rectangle {
                                objectName: "community-bar"
                                visible: slot.modelData !== null
                                anchors.bottom: parent.bottom
                                width: parent.width
                                height: slot.modelData ? slot.modelData.height : 0
                                radius: 3
                                color: barHover.hovered ? "#bfd8ff" : slot.modelData && slot.modelData.newest ? "#a1c8ff" : "#608fe0"
                                HoverHandler { id: barHover; enabled: slot.modelData !== null }
                            }
                            VynToolTip {
                                objectName: "community-bar-tip"
                                requested: barHover.hovered && slot.modelData !== null
                                text: slot.modelData ? Rules.day(slot.modelData.day, popup.figureLocale) + ": " + popup.number(slot.modelData.count) : ""
                            }
                        }
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    visible: popup.figures
                    VynText {
                        objectName: "community-chart-start"
                        Layout.fillWidth: true
                        text: popup.takenAt >= 0 ? Qt.formatDate(new Date(popup.takenAt - 13 * 86400000), "dd.MM") : "—"
                        color: UiTheme.muted
                        font.pixelSize: 14
                    }
                    VynText { text: popup.store.t("community.dateToday"); color: UiTheme.muted; font.pixelSize: 14 }
                }

                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: UiTheme.line }

                RowLayout {
                    spacing: 8
                    Glyph { name: "globe"; size: 20 }
                    VynText { text: popup.store.t("ui.playTogether"); font.weight: 650 }
                }

                VynText {
                    Layout.fillWidth: true
                    visible: !popup.lan
                    text: popup.store.t(popup.lanError ? "community.lanUnavailable" : "community.lanLoading")
                    color: UiTheme.muted
                    wrapMode: Text.Wrap
                }

                // Labels above, values below: a label that takes two lines
                // lowers the whole row of values, so they stay in line.
                GridLayout {
                    id: relayGrid
                    readonly property var cards: popup.lan ? [
                        { label: "community.worlds", value: popup.lanStale ? "—" : popup.number(popup.lan.activeRooms) },
                        { label: "community.accounts", value: popup.lanStale ? "—" : popup.number(popup.lan.activeAccounts) },
                        { label: "community.traffic",
                          value: popup.traffic(popup.lan.history && popup.lan.history.totals ? popup.lan.history.totals.payloadBytes : 0) }
                    ] : []
                    Layout.fillWidth: true
                    visible: !!popup.lan
                    columns: 3
                    uniformCellWidths: true
                    columnSpacing: 12
                    rowSpacing: 4
                    Repeater {
                        model: relayGrid.cards
                        VynText {
                            required property var modelData
                            objectName: "community-relay-label"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.alignment: Qt.AlignTop
                            text: popup.store.t(modelData.label)
                            color: UiTheme.muted
                            font.pixelSize: 14
                            wrapMode: Text.WordWrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                    }
                    Repeater {
                        model: relayGrid.cards
                        VynText {
                            required property var modelData
                            objectName: "community-relay-value"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            text: modelData.value
                            font.weight: 650
                            font.pixelSize: UiTheme.fontSize(24)
                            elide: Text.ElideRight
                        }
                    }
                }

                VynText {
                    objectName: "community-sessions"
                    Layout.fillWidth: true
                    visible: !!popup.lan
                    text: popup.lan ? popup.countText("community.sessions", popup.lan.history && popup.lan.history.totals ? popup.lan.history.totals.sessions : 0)
                                      .replace("{date}", () => popup.date(popup.lan.history ? popup.lan.history.since : null)) : ""
                    color: UiTheme.muted
                    wrapMode: Text.Wrap
                }

                // "Saved" only beside the time the figures were saved at.
                RowLayout {
                    Layout.fillWidth: true
                    visible: popup.takenAt >= 0
                    VynText {
                        objectName: "community-footer"
                        Layout.fillWidth: true
                        text: popup.store.t(popup.stale ? "community.saved" : "community.interval")
                        color: UiTheme.muted
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                    }
                    VynText {
                        objectName: "community-footer-time"
                        text: popup.takenAt >= 0 ? Qt.formatTime(new Date(popup.takenAt), "hh:mm") : ""
                        color: UiTheme.muted
                        font.pixelSize: 14
                    }
                }
                VynText { Layout.fillWidth: true; text: popup.store.t("community.installations"); color: UiTheme.muted; font.pixelSize: 14; wrapMode: Text.Wrap }
            }
        }
    }
}
