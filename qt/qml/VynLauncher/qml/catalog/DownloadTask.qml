pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VynLauncher

// One install task: a queue row or the project installation. The row owns no
// task state and never changes its own fold: it asks its host, which stores
// the choice per task and feeds it back as `expansion`.
Rectangle {
    id: task

    property Main store
    property var item: ({})
    property var progress: ({})
    property bool working: false
    property var expansion: null

    readonly property string key: field("key")
    readonly property string status: field("status") !== "" ? field("status") : "waiting"
    readonly property bool canRetry: (status === "error" || status === "cancelled") && !working
                                     && !!store && !store.running
    readonly property bool expanded: expansion === null
                                     ? (field("status") === "downloading" || field("status") === "error")
                                     : !!expansion
    readonly property bool animating: foldHeight.running || foldOpacity.running
    readonly property bool failed: status === "error" || status === "cancelled"

    signal removeRequested()
    signal retryRequested()
    signal expansionRequested(bool expanded)

    function field(name) {
        const value = item ? item[name] : undefined
        return value === undefined || value === null ? "" : String(value)
    }
    function toggle(): void { expansionRequested(!expanded) }
    function kindLabel(): var {
        const keys = { mod: "storage.mods", resourcepack: "storage.resourcepacks", shader: "storage.shaders",
                       datapack: "interface.dataPacks", modpack: "interface.modpacks" }
        const kind = field("kind")
        return store.t(Object.prototype.hasOwnProperty.call(keys, kind) ? keys[kind] : "ui.contents")
    }
    function statusLabel(): var {
        const keys = { done: "ui.done", downloading: "copy.minecraftLauncher.downloadingPending",
                       error: "copy.minecraftLauncher.error", cancelled: "copy.minecraftLauncher.cancelled" }
        const value = field("status")
        return store.t(Object.prototype.hasOwnProperty.call(keys, value) ? keys[value] : "copy.minecraftLauncher.waiting")
    }

    implicitHeight: 68 + fold.height
    color: UiTheme.raised
    radius: expanded ? UiTheme.radius(14) : UiTheme.radius(20)
    border.width: 1
    border.color: disclosure.activeFocus ? UiTheme.accent : UiTheme.line

    Behavior on radius {
        NumberAnimation { duration: UiMotion.duration(300) }
    }
    Behavior on border.color {
        ColorAnimation { duration: UiMotion.duration(300) }
    }

    RowLayout {
        x: 14
        y: 12
        width: Math.max(0, task.width - 28)
        height: 44
        spacing: 14

        T.Button {
            id: disclosure
            objectName: "download-task-disclosure-" + task.key
            Layout.fillWidth: true
            Layout.fillHeight: true
            Accessible.name: task.field("title")
            focusPolicy: Qt.StrongFocus
            onClicked: task.toggle()
            background: Item {}

            HoverHandler {
                enabled: disclosure.enabled
                cursorShape: Qt.PointingHandCursor
            }

            contentItem: RowLayout {
                spacing: 12

                ContentImage {
                    Layout.preferredWidth: 36
                    Layout.preferredHeight: 36
                    store: task.store
                    source: task.field("icon").startsWith("https://") ? task.field("icon") : ""
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 5

                    VynText {
                        Layout.fillWidth: true
                        text: task.field("title")
                        font.pixelSize: 16
                        font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
                        elide: Text.ElideRight
                    }
                    VynText {
                        Layout.fillWidth: true
                        text: task.kindLabel()
                        font.pixelSize: 14
                        color: UiTheme.muted
                        elide: Text.ElideRight
                    }
                }

                Glyph {
                    name: "chevron-down"
                    rotation: task.expanded ? 180 : 0
                    Behavior on rotation {
                        NumberAnimation {
                            duration: UiMotion.duration(300)
                            easing.type: Easing.BezierSpline
                            easing.bezierCurve: UiMotion.settleCurve
                        }
                    }
                }
            }
        }

        Rectangle {
            id: tile
            objectName: "download-task-status-" + task.key
            readonly property string label: task.statusLabel()
            Layout.preferredWidth: badgeText.implicitWidth + 20
            Layout.preferredHeight: 30
            radius: UiTheme.radius(15)
            color: task.field("status") === "done" ? UiTheme.successSurface
                 : task.field("status") === "error" ? UiTheme.errorSurface : UiTheme.surface

            VynText {
                id: badgeText
                anchors.centerIn: parent
                visible: task.field("status") !== "downloading"
                text: tile.label
                font.pixelSize: 14
                color: task.field("status") === "done" ? UiTheme.success
                     : task.field("status") === "error" ? UiTheme.danger : UiTheme.text
            }
            PixelLoader {
                anchors.centerIn: parent
                visible: task.field("status") === "downloading"
            }
        }

        VynButton {
            objectName: "download-task-retry-" + task.key
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            glyph: "refresh"
            hint: task.store.t("interface.retry")
            visible: task.failed
            enabled: task.canRetry
            onClicked: task.retryRequested()
        }

        VynButton {
            objectName: "download-task-remove-" + task.key
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
            glyph: "close"
            hint: task.store.t("interface.removeFromQueue")
            enabled: !task.working
            background: Item {}
            onClicked: task.removeRequested()
        }
    }

    Item {
        id: fold
        x: 66
        y: 68
        width: Math.max(0, task.width - 84)
        height: task.expanded ? details.implicitHeight + 14 : 0
        opacity: task.expanded ? 1 : 0
        visible: height > 0
        clip: true

        Behavior on height {
            NumberAnimation {
                id: foldHeight
                duration: UiMotion.duration(300)
                easing.type: Easing.BezierSpline
                easing.bezierCurve: UiMotion.settleCurve
            }
        }
        Behavior on opacity {
            NumberAnimation {
                id: foldOpacity
                duration: UiMotion.duration(250)
                easing.type: Easing.BezierSpline
                easing.bezierCurve: UiMotion.settleCurve
            }
        }

        Rectangle {
            width: 1
            height: details.implicitHeight
            color: UiTheme.line
        }

        ColumnLayout {
            id: details
            x: 14
            width: Math.max(0, fold.width - 14)
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                spacing: 14
                VynText { text: task.store.t("interface.version"); font.pixelSize: 14; color: UiTheme.muted }
                VynText {
                    Layout.fillWidth: true
                    text: task.field("version")
                    font.pixelSize: 14
                    horizontalAlignment: Text.AlignRight
                    wrapMode: Text.WrapAnywhere
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 14
                VynText { text: task.store.t("interface.instance"); font.pixelSize: 14; color: UiTheme.muted }
                VynText {
                    Layout.fillWidth: true
                    text: task.field("instanceName")
                    font.pixelSize: 14
                    horizontalAlignment: Text.AlignRight
                    wrapMode: Text.WordWrap
                }
            }
            TransferProgress {
                Layout.fillWidth: true
                Layout.topMargin: 4
                visible: task.field("status") === "downloading"
                value: task.progress || ({})
            }
            VynError {
                objectName: "download-task-error-" + task.key
                Layout.fillWidth: true
                Layout.topMargin: 4
                message: task.field("error")
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: (mouse) => taskMenu.popup(task, mouse.x, mouse.y)
    }

    VynMenu {
        id: taskMenu
        VynMenuItem {
            glyph: "refresh"
            text: task.store.t("interface.retry")
            visible: task.failed
            height: visible ? implicitHeight : 0
            enabled: task.canRetry
            onTriggered: task.retryRequested()
        }
        VynMenuItem {
            glyph: "file"
            text: task.expanded ? task.store.t("copy.minecraftLauncher.hideDetails") : task.store.t("copy.minecraftLauncher.showDetails")
            onTriggered: task.toggle()
        }
        VynMenuItem {
            glyph: "close"
            danger: true
            text: task.store.t("interface.removeFromQueue")
            enabled: !task.working
            onTriggered: task.removeRequested()
        }
    }
}
