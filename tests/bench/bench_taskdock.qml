import QtQuick
import QtTest
import Vyn.Native
import VynLauncher
import "../support/QuickFixture.js" as Quick

// Figures, not checks: frame times of a 1280×840 window over the animated
// pixel field with a running task, the glass dock shown and hidden. Run
// through `tools/bench taskdock`; prints "BENCH taskdock ..." lines: the p95
// frame interval in ms of each, their ratio, and the capture's texture width
// before and after widening the window by 20 px.
Item {
    id: root
    width: 1280
    height: 840

    Rectangle { anchors.fill: parent; color: UiTheme.base }

    PixelField {
        id: field
        anchors.fill: parent
        anchors.topMargin: 40
        pattern: "waves"
        light: UiTheme.light
        active: true
        opacity: UiTheme.fieldIntensity * 0.75
    }

    QtObject {
        id: fakeStore
        property bool busy: true
        property bool running: false
        property var progress: ({ stage: "Downloading", detail: "lanterns.jar", transferred: 1000, totalBytes: 4000 })
        property var settings: ({})
        readonly property StoreHost hostEnv: StoreHost {}
        function t(key) { return i18n.text(key) }
    }

    QtObject {
        id: catalog
        readonly property var row: ({ key: "a", title: "Lumen Lanterns", instanceName: "Alpha", status: "downloading", error: "" })
        property var taskRows: [row]
        property bool taskRunning: true
        property bool taskCancelling: false
        property bool taskRetryable: false
        property var activeTask: row
        function showTasks() {}
        function retryTasks() {}
        function cancelTask() {}
    }

    TaskDock {
        id: dock
        x: 109
        y: root.height - height - 12
        width: root.width - 135
        height: implicitHeight
        store: fakeStore
        catalog: catalog
        backdrop: field
    }

    TestCase {
        name: "TaskDockBench"
        when: windowShown

        function p95(values) {
            const sorted = values.slice().sort((a, b) => a - b)
            return sorted[Math.floor(sorted.length * 0.95)]
        }

        // Frame intervals over about two seconds.
        function frames() {
            const window = root.Window.window
            const stamps = []
            const note = () => stamps.push(Date.now())
            window.frameSwapped.connect(note)
            wait(2000)
            window.frameSwapped.disconnect(note)
            const gaps = []
            for (let i = 1; i < stamps.length; ++i)
                gaps.push(stamps[i] - stamps[i - 1])
            return gaps
        }

        function test_figures() {
            UiTheme.settings = ({ background: "animated" })
            tryVerify(() => dock.materialSettled, Quick.ms(5000))
            const glass = p95(frames())
            dock.visible = false
            const hidden = p95(frames())
            console.log("BENCH taskdock glass " + dock.glassEnabled + " p95-ms shown " + glass + " hidden " + hidden
                        + " ratio " + (hidden > 0 ? (glass / hidden).toFixed(2) : "n/a"))
            console.log("BENCH taskdock hidden-material " + (dock.materialLoader.item === null))
            dock.visible = true
            tryVerify(() => dock.materialLoader.item !== null, Quick.ms(2000))
            const capture = dock.materialLoader.item.capture
            const before = capture.textureSize.width
            dock.width += 20
            console.log("BENCH taskdock texture-width " + before + " after-20px " + capture.textureSize.width
                        + " live " + capture.live)
            UiTheme.settings = ({ background: "static" })
            console.log("BENCH taskdock static-background live " + capture.live)
            UiTheme.settings = ({})
        }
    }
}
