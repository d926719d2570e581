pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VynLauncher

// One installed content file on the instance page: its check, picture, title,
// version line, size and its own switch, version and delete controls. The row
// acts only through the store; the page decides when it exists.
Item {
    id: row

    property Main store
    property var file: ({})
    property bool entranceCounted: false
    readonly property string fileKey: store.content.fileKey(file)
    readonly property string filename: String(file.filename || "")
    readonly property string title: String(file.title || "")
    readonly property bool fileEnabled: file.enabled !== false
    readonly property bool selected: selectedKeys[fileKey] === true
    // The page hands in one key set per change of the selection.
    property var selectedKeys: ({})
    readonly property bool idle: !store.busy
    readonly property string subtitle: {
        let text = String(file.version || "") !== "" ? String(file.version) : store.t("ui.localFile")
        if (String(file.source || "") !== "")
            text += " — " + String(file.source)
        if (String(file.world || "") !== "")
            text += " — " + String(file.world)
        return text
    }

    signal menuRequested(real x, real y)

    objectName: "installed-file-row"
    implicitHeight: 66
    opacity: 0

    function enter(): void {
        entrance.start()
    }

    function releaseEntrance(): void {
        if (!entranceCounted)
            return
        entranceCounted = false
        if (store)
            store.pendingEntrances -= 1
    }

    function settle(): void {
        entrance.stop()
        row.opacity = 1
        shift.y = 0
        releaseEntrance()
    }

    transform: Translate { id: shift }

    Component.onDestruction: releaseEntrance()

    Connections {
        target: UiMotion
        function onEnabledChanged() {
            if (!UiMotion.enabled)
                row.settle()
        }
    }

    ParallelAnimation {
        id: entrance
        NumberAnimation {
            target: row
            property: "opacity"
            from: 0
            to: 1
            duration: UiMotion.duration(320)
            easing.type: Easing.BezierSpline
            easing.bezierCurve: UiMotion.settleCurve
        }
        NumberAnimation {
            target: shift
            property: "y"
            from: 8
            to: 0
            duration: UiMotion.duration(320)
            easing.type: Easing.BezierSpline
            easing.bezierCurve: UiMotion.settleCurve
        }
        onRunningChanged: {
            if (!running)
                row.releaseEntrance()
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: UiTheme.radius(12)
        color: row.selected ? UiTheme.selected
                            : pointer.containsMouse ? UiTheme.hover : UiTheme.mix(UiTheme.surface, UiTheme.text, 0.025)
        border.width: 1
        border.color: row.selected ? UiTheme.edge : "transparent"
        Behavior on color {
            enabled: UiMotion.enabled
            ColorAnimation { duration: UiMotion.duration(150) }
        }
    }

    MouseArea {
        id: pointer
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton) {
                row.menuRequested(mouse.x, mouse.y)
            } else if (row.idle) {
                row.store.content.toggleSelection(row.file, (mouse.modifiers & Qt.ShiftModifier) !== 0)
            }
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 12

        VynCheck {
            objectName: "file-selection-" + row.filename
            checked: row.selected
            enabled: row.idle
            Accessible.name: row.title
            onSelectionRequested: range => row.store.content.toggleSelection(row.file, range)
        }

        ContentImage {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            store: row.store
            // Without a picture the placeholder shows: the game's logo from the assets.
            source: String(row.file.icon || "") !== "" ? String(row.file.icon) : String(row.file.iconUrl || "")
            opacity: row.fileEnabled ? 1 : 0.5
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 5

            T.AbstractButton {
                id: titleButton
                objectName: "file-details-open-" + row.filename
                Layout.fillWidth: true
                implicitHeight: 22
                Accessible.name: row.title
                contentItem: VynText {
                    text: row.title
                    textFormat: Text.PlainText
                    color: UiTheme.text
                    font.pixelSize: UiTheme.fontSize(17)
                    font.weight: UiTheme.pixelFont ? Font.Normal : 650
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                }
                HoverHandler { cursorShape: titleButton.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
                onClicked: row.store.showContentDetails(row.file)
            }

            VynText {
                Layout.fillWidth: true
                text: row.subtitle
                textFormat: Text.PlainText
                color: UiTheme.muted
                font.pixelSize: UiTheme.fontSize(15)
                elide: Text.ElideRight
            }
        }

        VynText {
            text: row.store.fileSize(row.file.size)
            textFormat: Text.PlainText
            color: UiTheme.muted
            font.pixelSize: UiTheme.fontSize(14)
        }

        VynButton {
            id: versionButton
            objectName: "file-version-" + row.filename
            visible: row.file.kind === "mod" && String(row.file.projectId || "") !== ""
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            glyph: "refresh"
            padding: 6
            hint: row.store.t("interface.changeVersion")
            enabled: row.idle
            onClicked: {
                const picker = row.store.ensureModVersionPicker()
                if (picker)
                    picker.show(row.store.current, row.file)
            }
            background: Rectangle {
                radius: UiTheme.radius(8)
                color: versionButton.hovered || versionButton.visualFocus ? UiTheme.hover : "transparent"
                border.width: 1
                border.color: versionButton.visualFocus ? UiTheme.edge : "transparent"
                Behavior on color {
                    enabled: UiMotion.enabled
                    ColorAnimation { duration: UiMotion.duration(140) }
                }
            }
        }

        VynSwitch {
            objectName: "file-switch-" + row.filename
            checked: row.fileEnabled
            // A running game keeps its files as they are.
            enabled: row.idle && !row.store.running
            Accessible.name: row.title !== "" ? row.title : row.filename
            onToggled: {
                checked = Qt.binding(() => row.fileEnabled)
                row.store.content.fileAction(row.file, "toggle")
            }
        }

        VynButton {
            objectName: "file-delete-" + row.filename
            glyph: "trash"
            danger: true
            padding: 6
            hint: row.store.t("ui.delete")
            enabled: row.idle
            background: null
            onClicked: row.store.content.confirmFileDeletion(row.file)
        }
    }
}
