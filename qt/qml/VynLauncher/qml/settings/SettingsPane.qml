pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import VynLauncher

// The scrolling pane beside the navigation: the save error, the sections'
// loaders in their order, the inline launcher section and the connection
// section under the heading the page draws for it. The loaders are the page's
// own component; the pane only places them and fades the column in.
Flickable {
    id: pane

    required property Main store
    required property string section
    required property string error
    required property var upperSections
    required property var sectionComponents
    required property Component sectionLoader
    // The current section's loader is still building it.
    required property bool loading
    required property bool trayAvailable
    required property bool commitPending

    readonly property real columnWidth: paneColumn.width
    readonly property bool entering: paneEntrance.running
    readonly property alias launcher: launcherSection

    signal patchProposed(var patch)
    signal volumeMoved()

    // Lays the column out now, so that the content height is final before scrolling.
    function settleLayout(): void {
        paneColumn.forceLayout()
        paneColumn.ensurePolished()
    }

    function enter(): void {
        paneEntrance.restart()
    }

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    contentWidth: width
    contentHeight: paneColumn.height + 56
    ScrollBar.vertical: ScrollBar {
        policy: pane.contentHeight > pane.height + 0.5 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
    }

    Column {
        id: paneColumn
        // Where the entrance starts, so that the first frame does not flash the content.
        property real entranceOffset: 5
        opacity: 0
        x: 24
        y: 24 + entranceOffset
        width: Math.max(0, pane.width - 48)
        spacing: 22

        VynError {
            objectName: "settings-save-error"
            width: parent.width
            message: pane.error
            maximumBodyHeight: 80
        }

        Repeater {
            model: pane.upperSections
            delegate: pane.sectionLoader
        }

        Item {
            id: loadingIndicator
            width: parent.width
            height: 80
            visible: pane.loading

            PixelLoader {
                anchors.centerIn: parent
                width: 28
                height: 28
                dotSize: 8
                active: loadingIndicator.visible
            }
        }

        Repeater {
            model: pane.sectionComponents.advanced !== undefined ? ["advanced"] : []
            delegate: pane.sectionLoader
        }

        LauncherSection {
            id: launcherSection
            width: parent.width
            visible: pane.section === "launcher"
            store: pane.store
            trayAvailable: pane.trayAvailable
            commitPending: pane.commitPending
            onChanged: patch => pane.patchProposed(patch)
            onVolumeMoved: pane.volumeMoved()
        }

        // The one section whose heading the page draws.
        Column {
            width: parent.width
            spacing: 22
            visible: pane.section === "connection" && pane.sectionComponents.connection !== undefined

            VynText {
                width: parent.width
                visible: pane.sectionComponents.connection !== undefined
                text: pane.store.t("settings.connection")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 26
                font.weight: UiTheme.pixelFont ? Font.Normal : 650
            }

            Repeater {
                model: pane.sectionComponents.connection !== undefined ? ["connection"] : []
                delegate: pane.sectionLoader
            }
        }
    }

    ParallelAnimation {
        id: paneEntrance
        NumberAnimation {
            target: paneColumn
            property: "opacity"
            from: 0
            to: 1
            duration: UiMotion.duration(200)
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            target: paneColumn
            property: "entranceOffset"
            from: 5
            to: 0
            duration: UiMotion.duration(200)
            easing.type: Easing.OutCubic
        }
    }
}
