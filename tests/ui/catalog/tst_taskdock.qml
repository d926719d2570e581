import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

// The task dock over a stand-in catalogue page and the real window as its
// store, placed as the shell places it: bottom edge fixed, growing upwards.
Item {
    id: root
    width: 1100
    height: 420

    Rectangle {
        id: field
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#d03050" }
            GradientStop { position: 1; color: "#3050d0" }
        }
    }

    Rectangle {
        id: behind
        anchors.fill: parent
        visible: false
    }

    // The window over the fake core (not started, so never shown) as the store
    // of every dock here, made before the docks and gone after them.
    property var store: null
    readonly property var progress: ({ stage: "Copying", detail: "lanterns.jar", transferred: 512, totalBytes: 1024 })

    Component {
        id: catalogComponent
        QtObject {
            property var taskRows: []
            property bool taskRunning: false
            property bool taskCancelling: false
            property bool taskRetryable: false
            property var activeTask: null
            property var log: []
            function showTasks() { log = log.concat(["show"]) }
            function retryTasks() { log = log.concat(["retry"]) }
            function cancelTask() { log = log.concat(["cancel"]); taskCancelling = true }
        }
    }

    // The shell keeps one dock for the window's lifetime, and so do these tests:
    // a lens made again from a shader already loaded need not report a status.
    property TaskDock sharedDock: null
    Component {
        id: sharedDockComponent
        TaskDock {
            x: 40
            y: root.height - height - 12
            width: 900
            // Whole pixels, so grabbed rows line up with the panel's edges.
            height: Math.ceil(implicitHeight)
            store: root.store
            backdrop: field
        }
    }

    Component {
        id: dockComponent
        TaskDock {
            x: 40
            y: root.height - height - 12
            width: 900
            height: implicitHeight
            store: root.store
            backdrop: field
        }
    }

    function row(key, status, extra) {
        const record = { key: key, title: "Project " + key, instanceName: "Alpha", kind: "mod",
                         status: status, version: "1.0", error: "", icon: "" }
        for (const name in extra || {})
            record[name] = extra[name]
        return record
    }

    TestCase {
        name: "TaskDock"
        when: windowShown

        function initTestCase() {
            root.store = Quick.createWindow()
            root.sharedDock = sharedDockComponent.createObject(root)
        }
        function cleanupTestCase() {
            root.sharedDock.destroy()
            wait(0)
            root.store.destroy()
            root.store = null
        }

        function part(dock, name) { return Quick.byName(dock, name) }
        function material(dock) { return dock.materialLoader.item }

        function makeDock(catalogProperties) {
            const catalog = catalogProperties === null ? null
                          : createTemporaryObject(catalogComponent, root, catalogProperties || {})
            root.sharedDock.catalog = catalog
            root.sharedDock.expanded = true
            root.sharedDock.visible = true
            root.sharedDock.width = 900
            root.sharedDock.border.width = 1
            root.forceActiveFocus()
            tryVerify(() => !root.sharedDock.resizing, Quick.ms(1000))
            // A still scene draws no frame unless one is asked for.
            root.sharedDock.Window.window.update()
            waitForRendering(root.sharedDock, Quick.ms(5000))
            return root.sharedDock
        }

        function idle() {
            return { taskRows: [row("a", "done"), row("b", "error", { error: "Disk full" }), row("c", "waiting")],
                     taskRetryable: true }
        }
        function runningQueue() {
            const rows = [row("a", "error", { error: "Disk full" }), row("b", "downloading"), row("c", "waiting")]
            return { taskRows: rows, taskRunning: true, activeTask: rows[1] }
        }

        function init() {
            mouseMove(root, 2, 2)
            UiMotion.enabled = true
            root.store.busy = false
            root.store.running = false
            // The window hands its settings on to the theme.
            root.store.settings = ({})
            UiTheme.settings = ({ background: "animated" })
            core.push("progress", root.progress)
            // The keys are their own texts.
            i18n.testSetMessages({})
            field.visible = true
        }
        function cleanup() {
            UiTheme.settings = ({})
            UiMotion.enabled = true
            motionPreferences.reset()
            core.reset()
            const window = Window.window
            if (!window.visible) {
                window.show()
                window.requestActivate()
            }
        }

        // Each condition of the glass turns it off at once and back on when undone.
        function test_glassConditions_data() {
            return [
                { tag: "matte controls", off: () => UiTheme.settings = ({ background: "animated", controlStyle: "matte" }),
                  on: () => UiTheme.settings = ({ background: "animated" }) },
                { tag: "pixel controls", off: () => UiTheme.settings = ({ background: "animated", controlStyle: "pixel" }),
                  on: () => UiTheme.settings = ({ background: "animated" }) },
                { tag: "backdrop hidden", off: () => field.visible = false, on: () => field.visible = true },
                { tag: "software device", off: () => core.softwareRenderer = true, on: () => core.softwareRenderer = false },
                { tag: "acceleration off", off: () => root.store.settings = ({ background: "animated", hardwareAcceleration: false }),
                  on: () => root.store.settings = ({ background: "animated" }) },
                { tag: "no transparency", off: () => motionPreferences.transparencyAllowed = false,
                  on: () => motionPreferences.transparencyAllowed = true }
            ]
        }
        function test_glassConditions(data) {
            const dock = makeDock(idle())
            verify(dock.glassEnabled)
            compare(dock.color, Qt.color("transparent"))
            compare(dock.gradient, null)
            tryVerify(() => dock.opticalReady, Quick.ms(5000))

            data.off()
            verify(!dock.glassEnabled)
            compare(dock.color, UiTheme.surface)
            verify(dock.gradient !== null)
            compare(dock.gradient.stops[0].color, UiTheme.mix(UiTheme.surface, UiTheme.text, UiTheme.surfaceLight))
            compare(dock.gradient.stops[1].color, UiTheme.surface)
            compare(dock.materialLoader.item, null)
            verify(dock.materialSettled)

            data.on()
            verify(dock.glassEnabled)
            tryVerify(() => dock.opticalReady, Quick.ms(5000))
        }

        // What the dock reads from the tasks, for every shape the catalogue gives.
        function test_contents_data() {
            const projectFailed = row("project-1", "error", { error: "No space left", instanceName: "Pack", title: "Pack" })
            return [
                { tag: "done, failed and waiting", catalog: idle(), title: "interface.downloadQueue", counter: "1 / 3",
                  failures: 1, glyph: "alert", failure: "Disk full", retryHint: "interface.retry" },
                { tag: "a failure without text", catalog: { taskRows: [row("a", "error"), row("b", "waiting")], taskRetryable: true },
                  title: "interface.downloadQueue", counter: "0 / 2", failures: 1, glyph: "alert", failure: null,
                  retryHint: "interface.retry" },
                { tag: "only waiting rows", catalog: { taskRows: [row("a", "waiting")], taskRetryable: true },
                  title: "interface.downloadQueue", counter: "0 / 1", failures: 0, glyph: "download", failure: null,
                  retryHint: "interface.downloadQueue" },
                { tag: "a failed project installation last", title: "Pack", counter: "1 / 2", failures: 1, glyph: "alert",
                  catalog: { taskRows: [row("a", "done"), projectFailed], taskRetryable: true, activeTask: projectFailed },
                  failure: "No space left", retryHint: "interface.retry" },
                { tag: "a cancelled project installation", title: "Project project-1", counter: "0 / 1", failures: 0,
                  glyph: "download", failure: null, retryHint: "interface.retry",
                  catalog: { taskRows: [row("project-1", "cancelled")], taskRetryable: true,
                             activeTask: row("project-1", "cancelled") } }
            ]
        }
        function test_contents(data) {
            const dock = makeDock(data.catalog)
            verify(dock.pending)
            compare(part(dock, "task-title").text, data.title)
            compare(part(dock, "task-counter").text, data.counter)
            compare(dock.failures, data.failures)
            compare(part(dock, "task-failures").visible, data.failures > 0)
            compare(part(dock, "task-glyph").name, data.glyph)
            compare(part(dock, "task-failure").visible, data.failure !== null)
            if (data.failure !== null)
                compare(part(dock, "task-failure").text, data.failure)
            verify(part(dock, "task-retry").visible)
            compare(part(dock, "task-retry").hint, data.retryHint)
            verify(part(dock, "task-retry").enabled)
            verify(!part(dock, "task-cancel").visible)
            verify(!part(dock, "task-collapse").visible)
            compare(dock.resizing, false)
            verify(!Quick.byType(dock, "TransferProgress").parent.visible)
        }

        function test_runningRow() {
            const dock = makeDock(runningQueue())
            compare(part(dock, "task-title").text, "Project b")
            verify(part(dock, "task-instance").visible)
            compare(part(dock, "task-instance").text, "Alpha")
            compare(part(dock, "task-glyph").name, "download")
            verify(part(dock, "task-cancel").visible)
            verify(part(dock, "task-collapse").visible)
            verify(!part(dock, "task-retry").visible)
            verify(!part(dock, "task-failure").visible)
            const transfer = Quick.byType(dock, "TransferProgress")
            tryVerify(() => transfer.parent.visible && transfer.parent.height === transfer.implicitHeight, Quick.ms(2000))
            compare(transfer.value.detail, "lanterns.jar")
            compare(transfer.cancellable, false)

            // The instance line only says something the title does not.
            dock.catalog.activeTask = row("p", "downloading", { title: "Pack", instanceName: "Pack" })
            verify(!part(dock, "task-instance").visible)

            mouseClick(part(dock, "task-open"))
            compare(dock.catalog.log, ["show"])
        }

        function test_cancelDisabledOnceClicked() {
            const dock = makeDock(runningQueue())
            const cancel = part(dock, "task-cancel")
            verify(cancel.enabled)
            mouseClick(cancel)
            compare(dock.catalog.log, ["cancel"])
            verify(cancel.visible)
            verify(!cancel.enabled)
        }

        function test_retryAdmission_data() {
            return [
                { tag: "free", busy: false, game: false, retryable: true, enabled: true },
                { tag: "store busy", busy: true, game: false, retryable: true, enabled: false },
                { tag: "game running", busy: false, game: true, retryable: true, enabled: false },
                { tag: "nothing to retry", busy: false, game: false, retryable: false, enabled: false }
            ]
        }
        function test_retryAdmission(data) {
            root.store.busy = data.busy
            root.store.running = data.game
            const properties = idle()
            properties.taskRetryable = data.retryable
            const dock = makeDock(properties)
            compare(part(dock, "task-retry").enabled, data.enabled)
            mouseClick(part(dock, "task-retry"))
            compare(dock.catalog.log, data.enabled ? ["retry"] : [])
        }

        function test_withoutCatalog() {
            const dock = makeDock(null)
            verify(!dock.pending)
            compare(part(dock, "task-title").text, "interface.downloadQueue")
            compare(part(dock, "task-counter").text, "0 / 0")
            verify(part(dock, "task-open").visible)
            for (const name of ["task-cancel", "task-retry", "task-collapse", "task-failure"])
                verify(!part(dock, name).visible, name)
            mouseClick(part(dock, "task-open"))
        }

        // The fold button keeps its place on screen while the dock resizes, so
        // synthetic clicks at one window position keep hitting it.
        function test_foldKeepsButtonInPlace() {
            const dock = makeDock(runningQueue())
            const fold = part(dock, "task-collapse")
            tryVerify(() => !dock.resizing && Quick.byType(dock, "TransferProgress").parent.height > 0, Quick.ms(2000))
            const openHeight = dock.height
            const spot = fold.mapToItem(root, fold.width / 2, fold.height / 2)

            mouseClick(root, spot.x, spot.y)
            verify(!dock.expanded)
            tryVerify(() => dock.resizing, Quick.ms(1000))
            // Within the pixel this test rounds the dock's height to.
            let moved = fold.mapToItem(root, fold.width / 2, fold.height / 2)
            fuzzyCompare(moved.y, spot.y, 1)
            compare(fold.glyph, "chevron-down")

            // Reversed at once: the same spot is still the fold button.
            mouseClick(root, spot.x, spot.y)
            verify(dock.expanded)
            moved = fold.mapToItem(root, fold.width / 2, fold.height / 2)
            fuzzyCompare(moved.y, spot.y, 1)
            mouseClick(root, spot.x, spot.y)
            verify(!dock.expanded)
            tryVerify(() => !dock.resizing, Quick.ms(2000))
            fuzzyCompare(fold.mapToItem(root, fold.width / 2, fold.height / 2).y, spot.y, 1)
            verify(dock.height < openHeight)
            verify(dock.materialSettled || !dock.opticalReady)

            // With motion off the area opens and closes at once.
            UiMotion.enabled = false
            mouseClick(root, spot.x, spot.y)
            verify(!dock.resizing)
            tryCompare(dock, "height", openHeight, Quick.ms(200))
            mouseClick(root, spot.x, spot.y)
            verify(!dock.resizing)
            tryVerify(() => dock.height < openHeight, Quick.ms(200))
        }

        function test_lensCompilesAndReacts() {
            const dock = makeDock(runningQueue())
            tryVerify(() => dock.opticalReady, Quick.ms(5000))
            const lens = part(material(dock), "task-glass-effect")
            verify(lens.status !== ShaderEffect.Error, lens.log)
            verify(dock.shaderPrepared)
            verify(!dock.shaderFailed)
            compare(lens.capturePadding, 32)
            compare(lens.chroma, 0.24)
            compare(lens.cornerRadius, dock.radius)
            compare(lens.panelSize, Qt.size(dock.width, dock.height))
            tryVerify(() => dock.materialSettled, Quick.ms(2000))
            compare(dock.lensBend, 0.85)
            compare(lens.engagement, 0)

            const open = part(dock, "task-open")
            mouseMove(open, open.width / 2, open.height / 2)
            compare(lens.engagement, 1)
            tryCompare(dock, "lensBend", 1.12, Quick.ms(1000))
            mousePress(open, open.width / 2, open.height / 2)
            verify(dock.materialPressed)
            tryCompare(dock, "lensBend", 0.62, Quick.ms(1000))
            tryCompare(dock, "lensBevel", 12, Quick.ms(1000))
            mouseRelease(open, open.width / 2, open.height / 2)
            tryCompare(dock, "lensBend", 1.12, Quick.ms(1000))
            tryCompare(dock, "lensBevel", 20, Quick.ms(1000))
            tryVerify(() => dock.materialSettled, Quick.ms(1000))

            // Keyboard focus engages the lens like the pointer: the pressed
            // button kept it until now.
            compare(dock.focusedControl, open)
            root.forceActiveFocus()
            mouseMove(root, 5, 5)
            tryCompare(dock, "lensBend", 0.85, Quick.ms(1000))
            open.forceActiveFocus()
            compare(dock.focusedControl, open)
            compare(lens.engagement, 1)

            // With motion off the lens jumps.
            UiMotion.enabled = false
            open.focus = false
            compare(dock.lensBend, 0.85)
            verify(dock.materialSettled)
        }

        // Grabbed pixels of the glass: nothing outside the rounded outline, the
        // panel opaque inside and a soft band at the edge.
        function test_glassPixels_data() {
            return [
                { tag: "rounded", settings: { background: "animated" }, radius: 20 },
                { tag: "square corners", settings: { background: "animated", corners: "square" }, radius: 3 }
            ]
        }
        function test_glassPixels(data) {
            UiTheme.settings = data.settings
            const dock = makeDock(idle())
            dock.border.width = 0
            compare(dock.radius, data.radius)
            tryVerify(() => dock.opticalReady && dock.materialSettled, Quick.ms(5000))
            const grab = function (color) {
                behind.color = color
                behind.visible = true
                waitForRendering(dock, Quick.ms(5000))
                return grabImage(dock)
            }
            const green = grab("#00ff00")
            const magenta = grab("#ff00ff")
            behind.visible = false
            const w = green.width
            // Inside, in the margin above the content: the glass alone, whatever lies behind.
            verify(Qt.colorEqual(green.pixel(w / 2, 6), magenta.pixel(w / 2, 6)))
            verify(!Qt.colorEqual(green.pixel(w / 2, 6), "#00ff00"))
            // Outside the rounded corner: nothing of the glass.
            verify(Qt.colorEqual(green.pixel(0, 0), "#00ff00"), String(green.pixel(0, 0)))
            verify(Qt.colorEqual(magenta.pixel(0, 0), "#ff00ff"))
            // The top edge's first row is partly covered.
            verify(!Qt.colorEqual(green.pixel(w / 2, 0), magenta.pixel(w / 2, 0)))
            verify(!Qt.colorEqual(green.pixel(w / 2, 0), "#00ff00"))
            // Just inside the corner's arc the glass covers fully.
            const inside = Math.ceil(data.radius * 0.3) + 2
            verify(Qt.colorEqual(green.pixel(inside, inside), magenta.pixel(inside, inside)))
        }

        function test_missingPackLatches() {
            const dock = createTemporaryObject(dockComponent, root, { catalog: createTemporaryObject(catalogComponent, root, idle()) })
            root.sharedDock.visible = false
            tryVerify(() => dock.materialLoader.item !== null, Quick.ms(5000))
            material(dock).shaderSource = "qrc:/vyn/material/shaders/missing.frag.qsb"
            tryVerify(() => dock.shaderFailed, Quick.ms(5000))
            verify(!dock.glassEnabled)
            compare(dock.materialLoader.item, null)
            compare(dock.color, UiTheme.surface)
            // Nothing brings the glass back.
            UiTheme.settings = ({ background: "static" })
            UiTheme.settings = ({ background: "animated" })
            verify(!dock.glassEnabled)
        }

        function test_liveCapture() {
            const dock = makeDock(idle())
            tryVerify(() => dock.opticalReady, Quick.ms(5000))
            const capture = () => part(material(dock), "task-backdrop-capture")
            tryVerify(() => capture().live, Quick.ms(2000))
            compare(capture().sourceItem, field)
            verify(!capture().hideSource)
            verify(!capture().recursive)
            compare(capture().textureSize, Qt.size(Math.ceil((900 + 64) / 64) * 64, 320))
            const origin = dock.mapToItem(field, 0, 0)
            compare(capture().sourceRect, Qt.rect(origin.x - 32, origin.y - 32, dock.width + 64, dock.height + 64))

            // Widening by 20 px stays within one 64 px step here.
            dock.width = 920
            compare(capture().textureSize.width, 1024)

            UiTheme.settings = ({ background: "static" })
            verify(!capture().live)
            UiTheme.settings = ({ background: "animated" })
            verify(capture().live)
            UiMotion.enabled = false
            verify(!capture().live)
            UiMotion.enabled = true
            verify(capture().live)
            Window.window.hide()
            tryVerify(() => !capture().live, Quick.ms(2000))
            Window.window.show()
            Window.window.requestActivate()
            tryVerify(() => capture().live, Quick.ms(5000))
        }

        function test_hiddenDockHoldsNoMaterial() {
            const dock = makeDock(idle())
            tryVerify(() => dock.materialLoader.item !== null, Quick.ms(2000))
            dock.visible = false
            compare(dock.materialLoader.item, null)
            verify(!dock.opticalReady)
            dock.visible = true
            tryVerify(() => dock.opticalReady, Quick.ms(5000))
        }
    }
}
