import QtQuick
import QtTest
import Vyn.Native
import VynLauncher
import "../../support/QuickFixture.js" as Quick

// The task dock over the animated pixel field, in the three themes, with the
// glass and with the gradient, running and failed: written to the screenshot
// folder for a look by eye.
Item {
    id: root
    width: 1280
    height: 300

    Rectangle {
        anchors.fill: parent
        color: UiTheme.base
    }

    PixelField {
        id: field
        anchors.fill: parent
        pattern: "waves"
        light: UiTheme.light
        active: true
        opacity: UiTheme.fieldIntensity * 0.75
    }

    // The window over the fake core (not started, so never shown) as the
    // dock's store, made before the dock and gone after it.
    property var store: null

    QtObject {
        id: catalogStandIn
        property var taskRows: []
        property bool taskRunning: false
        property bool taskCancelling: false
        property bool taskRetryable: false
        property var activeTask: null
        function showTasks() {}
        function retryTasks() {}
        function cancelTask() {}
    }

    property TaskDock dock: null
    Component {
        id: dockComponent
        TaskDock {
            x: 109
            y: root.height - height - 12
            width: root.width - 135
            height: implicitHeight
            store: root.store
            catalog: catalogStandIn
            backdrop: field
        }
    }

    TestCase {
        name: "TaskDockScreenshots"
        when: windowShown

        function initTestCase() {
            root.store = Quick.createWindow()
            core.push("progress", { stage: "Downloading", detail: "lumen-lanterns-2.0.0.jar", transferred: 1572864,
                                    totalBytes: 3145728 })
            root.dock = dockComponent.createObject(root)
        }
        function cleanupTestCase() {
            root.dock.destroy()
            wait(0)
            root.store.destroy()
            root.store = null
        }

        function init() { verify(i18n.useCatalogue("en")) }
        function cleanup() { UiTheme.settings = ({}) }

        function test_shots_data() {
            const shots = []
            for (const theme of ["dark", "graphite", "light"]) {
                for (const style of ["sculpted", "matte"]) {
                    for (const state of ["running", "failed"])
                        shots.push({ tag: theme + "-" + style + "-" + state, theme: theme, style: style, state: state })
                }
            }
            return shots
        }
        function test_shots(data) {
            UiTheme.settings = ({ theme: data.theme, controlStyle: data.style, background: "animated" })
            const rows = [
                { key: "a", title: "Lumen Lanterns", instanceName: "Alpha", status: "done", error: "" },
                { key: "b", title: "Copper Courier", instanceName: "Alpha", status: data.state === "running" ? "downloading" : "error",
                  error: data.state === "running" ? "" : "The download of copper-courier-1.4.jar is damaged: its size or checksum does not match" },
                { key: "c", title: "Quiet Caves", instanceName: "Alpha", status: "waiting", error: "" }
            ]
            catalogStandIn.taskRows = rows
            catalogStandIn.taskRunning = data.state === "running"
            catalogStandIn.taskRetryable = true
            catalogStandIn.activeTask = data.state === "running" ? rows[1] : null
            tryVerify(() => !root.dock.resizing && root.dock.materialSettled, Quick.ms(5000))
            compare(root.dock.glassEnabled, data.style === "sculpted")
            wait(200)
            const image = grabImage(root)
            Quick.shoot(image, "task-dock-" + data.tag)
        }
    }
}
