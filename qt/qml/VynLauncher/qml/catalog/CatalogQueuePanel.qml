pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vyn.Native
import VynLauncher

// The install queue on the catalogue page: counts and buttons, the rows grouped
// by instance (a keyed model, so row items survive status changes) and the
// run's progress.
PanelSurface {
    id: panel

    // The catalogue page, untyped: its own type is made of these parts.
    property var page
    property Main store
    property string activeKey: ""
    property bool expanded: false
    property bool running: false
    property bool cancelling: false
    // Set by the page while it gives the panel less than it asks for: the list
    // part then gives way and scrolls.
    property bool squeezed: false
    readonly property InstallQueue rows: page.queueRows
    readonly property bool anyDone: rows.doneCount > 0
    readonly property bool anyPending: rows.waitingCount + rows.errorCount > 0

    visible: rows.count > 0
    color: UiTheme.surface
    border.color: UiTheme.line
    radius: UiTheme.radius(14)
    implicitHeight: body.implicitHeight + 28
    // The least the page gives the panel: its heading, the note and room for
    // an instance's heading and one row of the list, which scrolls.
    // Its height with the list part open, whether open or not: the page's
    // choice to squeeze it holds through a fold, so the list keeps its place.
    readonly property real unfoldedHeight: 28 + queueHeading.implicitHeight + 12 + listColumn.implicitHeight
    readonly property real leastHeight: Math.ceil(Math.min(implicitHeight, 28 + queueHeading.implicitHeight + 12
                                                           + (expanded ? queueNote.implicitHeight + 12 + 116 : 0)))

    ColumnLayout {
        id: body
        x: 14
        y: 14
        width: Math.max(0, panel.width - 28)
        // Given less room than it asks for, the list part gives way.
        height: Math.max(0, panel.height - 28)
        spacing: 12

        RowLayout {
            id: queueHeading
            Layout.fillWidth: true
            spacing: 12

            Glyph { name: "download" }

            VynText {
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                text: panel.store.t("interface.downloadQueue") + " " + panel.rows.count
                font.pixelSize: UiTheme.fontSize(18)
                font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
                elide: Text.ElideRight
            }

            VynText {
                objectName: "catalog-queue-errors"
                visible: panel.rows.errorCount > 0
                text: panel.store.requests.plural("catalog.queueErrors", panel.rows.errorCount)
                color: UiTheme.danger
                font.pixelSize: 16
            }

            VynButton {
                objectName: "catalog-clear-completed"
                Layout.preferredHeight: 36
                text: panel.store.t("interface.clearCompleted")
                visible: panel.anyDone
                enabled: !panel.running
                onClicked: panel.page.clearCompleted()
            }

            VynButton {
                objectName: "catalog-download-all"
                Layout.preferredHeight: 36
                primary: true
                glyph: "download"
                text: panel.store.t("interface.downloadAll")
                enabled: !!panel.store && !panel.store.busy && panel.anyPending
                onClicked: panel.page.downloadQueue()
            }

            VynButton {
                objectName: "catalog-queue-toggle"
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                hint: panel.store.t("interface.downloadQueue")
                onClicked: panel.page.queueExpanded = !panel.expanded

                Glyph {
                    anchors.centerIn: parent
                    name: "chevron-down"
                    rotation: panel.expanded ? 180 : 0
                    Behavior on rotation {
                        NumberAnimation { duration: UiMotion.duration(180) }
                    }
                }
            }
        }

        Item {
            id: details
            objectName: "catalog-queue-details"
            Layout.fillWidth: true
            // Filling only to give way: a layout holds other items at their size.
            Layout.fillHeight: panel.squeezed
            Layout.minimumHeight: 0
            Layout.maximumHeight: implicitHeight
            clip: true
            enabled: panel.expanded
            // Shown as soon as it opens again: the layout gives a hidden item
            // no height, so `height > 0` alone would keep it folded for good.
            visible: height > 0 || panel.expanded
            implicitHeight: panel.expanded ? listColumn.implicitHeight : 0
            opacity: panel.expanded ? 1 : 0

            Behavior on implicitHeight {
                NumberAnimation { duration: UiMotion.duration(220); easing.type: Easing.OutCubic }
            }
            Behavior on opacity {
                NumberAnimation { duration: UiMotion.duration(140) }
            }

            ColumnLayout {
                id: listColumn
                width: details.width
                // Held to the room the page leaves, the list scrolls instead of being cut.
                height: panel.squeezed ? details.height : implicitHeight
                spacing: 12

                VynText {
                    id: queueNote
                    Layout.fillWidth: true
                    text: panel.store.t("interface.requiredDependenciesWillBeInstalledWithTheMods")
                    color: UiTheme.muted
                    font.pixelSize: UiTheme.fontSize(14)
                    wrapMode: Text.Wrap
                }

                ListView {
                    id: queueList
                    objectName: "catalog-task-list"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.min(400, Math.max(260, 0.42 * panel.page.height), contentHeight)
                    Layout.fillHeight: true
                    Layout.minimumHeight: 0
                    model: panel.page.queueRows
                    spacing: 8
                    cacheBuffer: 260
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    contentWidth: width
                    ScrollBar.vertical: ScrollBar {
                        policy: queueList.contentHeight > queueList.height + 0.5 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                    }
                    Component.onCompleted: panel.page.queueList = queueList

                    section.property: "instanceId"
                    section.criteria: ViewSection.FullString
                    section.delegate: Item {
                        required property string section
                        readonly property var group: panel.rows.group(section)
                        width: queueList.width
                        height: sectionTitle.implicitHeight + 14
                        VynText {
                            id: sectionTitle
                            y: 4
                            width: parent.width
                            text: parent.group ? parent.group.name + " — Minecraft " + parent.group.gameVersion : ""
                            wrapMode: Text.Wrap
                            color: UiTheme.muted
                            font.pixelSize: 16
                            font.weight: 600
                        }
                    }

                    delegate: DownloadTask {
                        id: row
                        required property var model
                        required property string key
                        objectName: "catalog-task-" + key
                        width: queueList.width
                        height: implicitHeight
                        store: panel.store
                        item: model
                        working: panel.running || (!!panel.store && panel.store.busy)
                        expansion: Object.prototype.hasOwnProperty.call(panel.page.taskExpansion, key)
                                   ? panel.page.taskExpansion[key] : null
                        progress: key === panel.activeKey && panel.store ? panel.store.progress : ({})
                        onExpansionRequested: (value) => panel.page.expandTask(key, value)
                        onRetryRequested: panel.page.downloadQueue(key)
                        onRemoveRequested: panel.page.removeQueue(key)
                    }
                }
            }
        }

        TransferProgress {
            objectName: "catalog-queue-progress"
            Layout.fillWidth: true
            visible: panel.running
            value: panel.store && panel.store.progress ? panel.store.progress : ({})
            cancellable: !panel.cancelling
            onCancelled: panel.page.cancel()
        }
    }
}
