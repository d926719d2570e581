import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

// The renderer block over a fake comparison service, and over the host's object
// while it has no service members: the choice works, no figures appear.
Item {
    id: root
    width: 1200
    height: 900

    TestCase {
        id: test
        name: "RenderSettings"
        when: windowShown

        Component {
            id: serviceComponent
            QtObject {
                property bool busy: false
                property var backends: ["auto", "d3d11", "d3d12", "vulkan", "opengl"]
                property int total: 6
                property var results: []
                property string current: ""
                property int completed: results.length
                property string error: ""
                property string stage: ""
                property int seconds: 0
                property var started: []
                property int cancels: 0
                function start(appearance) { started = started.concat([appearance]) }
                function cancel() { cancels += 1 }
                function openReport() {}
            }
        }

        Component {
            id: emptyHostObject
            QtObject {}
        }

        Component {
            id: blockComponent
            RenderSettings {}
        }

        SignalSpy {
            id: patches
            signalName: "changed"
        }

        property var store: null
        property var service: null
        property var block: null

        function measured(mode, extra) {
            return Object.assign({
                requested: mode, available: true, actual: "OpenGL", adapter: "llvmpipe",
                phases: { idle: { rss: 100 * 1048576 }, active: { rss: 150 * 1048576 }, tray: { rss: 90 * 1048576 } },
                frameP95Ms: 16.666, slowFrames: 6, frameCount: 1200, cpuPercent: 3.25, peakRss: 160 * 1048576,
                startupMs: 812, returnMs: 40
            }, extra || {})
        }

        // A block over the window (not started: nothing is answered) with these settings.
        function make(os, settings, results, options) {
            store = Quick.createWindow()
            store.settings = settings || {}
            service = options && options.empty ? createTemporaryObject(emptyHostObject, test)
                                               : createTemporaryObject(serviceComponent, test, { results: results || [] })
            block = blockComponent.createObject(root, {
                store: store, service: service, platformOs: os, width: options && options.width ? options.width : 900
            })
            patches.target = block
            patches.clear()
            return block
        }

        function init() {
            fakes.reset()
            i18n.useCatalogue("en")
        }

        function cleanup() {
            // The block before the window it reads to the end.
            if (block)
                block.destroy()
            block = null
            if (store)
                store.destroy()
            store = null
        }

        function item(name) {
            return Quick.byName(block, name)
        }

        function choice() {
            return Quick.byType(block, "SettingChoice")
        }

        function rows() {
            return [measured("auto"), measured("vulkan"), measured("software")]
        }

        function test_adoptSoftware_data() {
            return [
                { tag: "windows", os: "windows", renderer: "auto", hardware: "auto" },
                { tag: "linux", os: "linux", renderer: "vulkan", hardware: "vulkan" },
            ]
        }

        function test_adoptSoftware(data) {
            make(data.os, {}, rows())
            compare(block.softwareApi(), data.renderer)
            verify(item("render-use-auto").selected)
            mouseClick(item("render-use-software"))
            compare(patches.count, 1)
            compare(patches.signalArguments[0][0], { renderer: data.renderer, hardwareAcceleration: false })
            // Selected once the store holds the saved settings.
            verify(!item("render-use-software").selected)
            store.settings = patches.signalArguments[0][0]
            verify(item("render-use-software").selected)
            verify(!item("render-use-" + data.hardware).selected)
            mouseClick(item("render-use-vulkan"))
            compare(patches.signalArguments[1][0], { renderer: "vulkan", hardwareAcceleration: true })
        }

        function test_selectedRow_data() {
            return [
                { tag: "auto, accelerated", settings: {}, selected: "auto" },
                { tag: "auto, not accelerated", settings: { renderer: "auto", hardwareAcceleration: false }, selected: "software" },
                { tag: "vulkan", settings: { renderer: "vulkan", hardwareAcceleration: "yes" }, selected: "vulkan" },
                { tag: "vulkan, not accelerated", settings: { renderer: "vulkan", hardwareAcceleration: false }, selected: "" },
            ]
        }

        function test_selectedRow(data) {
            make("windows", data.settings, rows())
            for (const mode of ["auto", "vulkan", "software"])
                compare(item("render-use-" + mode).selected, mode === data.selected, mode)
        }

        function test_choice() {
            make("linux", { hardwareAcceleration: false })
            const row = choice()
            compare(row.value, "auto")
            compare(row.options.map(o => o.value), ["auto", "d3d11", "d3d12", "vulkan", "opengl"])
            compare(row.options.map(o => o.label), [i18n.text("render.auto"), "Direct3D 11", "Direct3D 12", "Vulkan", "OpenGL"])
            // A pick always turns acceleration on, also of the option shown.
            row.chosen("auto")
            compare(patches.signalArguments[0][0], { renderer: "auto", hardwareAcceleration: true })
            store.settings = { renderer: "opengl" }
            compare(row.value, "opengl")
        }

        function test_progress_data() {
            return [
                { tag: "start", seconds: 0, text: "00:00" },
                { tag: "75 s", seconds: 75, text: "01:15" },
                { tag: "an hour", seconds: 3600, text: "60:00" },
            ]
        }

        function test_progress(data) {
            make("linux", {}, [measured("auto")])
            verify(!item("render-progress").visible)
            Object.assign(service, { busy: true, current: "d3d11", stage: "render.idle", seconds: data.seconds })
            verify(item("render-progress").visible)
            compare(item("render-elapsed").text, i18n.text("render.idle") + "   " + data.text)
            verify(Quick.findItem(item("render-progress"), i => i.text === i18n.text("render.testing") + " Direct3D 11"))
            verify(Quick.findItem(item("render-progress"), i => i.text === "1 / 6"))
            const bars = Quick.findAll(item("render-progress"), i => i.width === 24 && i.height === 4)
            compare(bars.length, 6)
            compare(bars.filter(bar => Qt.colorEqual(bar.color, UiTheme.accent)).length, 1)
            mouseClick(item("render-cancel"))
            compare(service.cancels, 1)
        }

        function test_figures() {
            make("linux", {}, [measured("auto"), measured("vulkan", { frameCount: 0, slowFrames: 3 }),
                               { requested: "d3d12", available: false, reason: "" },
                               { requested: "metal", available: false, reason: "render.timeout" }])
            compare(item("render-frame-auto").text, "16.7 ms")
            compare(item("render-slow-auto").text, i18n.text("render.slow") + " 0.5%")
            // No frames counted: the share is taken of one.
            compare(item("render-slow-vulkan").text, i18n.text("render.slow") + " 300.0%")
            compare(item("render-frame-d3d12").text, "\u2014")
            verify(!item("render-slow-d3d12").visible)
            verify(Quick.findItem(item("render-row-d3d12"), i => i.text === i18n.text("render.unavailable")))
            // A backend outside the table keeps its name.
            verify(Quick.findItem(item("render-row-metal"), i => i.text === "metal"))
            verify(!item("render-details-d3d12").enabled)
            verify(!item("render-use-d3d12").enabled)
            compare(block.memory(1572864), "2 MB")
            compare(block.memory(0), "\u2014")
            i18n.useCatalogue("ru")
            compare(block.number(16.666), "16,7")
            compare(block.number(null), "0,0")
        }

        function test_tableWidth_data() {
            return [
                { tag: "narrow", width: 500, table: 680, scrolls: true },
                { tag: "wide", width: 1000, table: 1000, scrolls: false },
            ]
        }

        function test_tableWidth(data) {
            make("linux", {}, [measured("auto")], { width: data.width })
            const view = item("render-table-view")
            compare(view.width, data.width)
            compare(item("render-table").width, data.table)
            compare(view.interactive, data.scrolls)
            compare(block.columnWidth(data.table - 20), (data.table - 20 - 269) / 4)
        }

        function test_detailsToggle() {
            make("linux", {}, rows())
            mouseClick(item("render-details-auto"))
            compare(block.expanded, "auto")
            verify(item("render-more-auto").expanded)
            verify(item("render-details-auto").selected)
            mouseClick(item("render-details-vulkan"))
            compare(block.expanded, "vulkan")
            verify(!item("render-more-auto").expanded)
            mouseClick(item("render-details-vulkan"))
            compare(block.expanded, "")
        }

        function test_disabledWhileBusy() {
            make("linux", {}, rows())
            const compareButton = item("render-compare")
            verify(compareButton.enabled)
            mouseClick(compareButton)
            compare(service.started.length, 1)
            compare(service.started[0], store.settings)
            store.busy = true
            verify(!compareButton.enabled)
            store.busy = false
            store.running = true
            verify(!compareButton.enabled)
            store.running = false
            service.busy = true
            verify(!compareButton.enabled)
            verify(!choice().enabled)
            verify(!item("render-use-auto").enabled)
            verify(item("render-details-auto").enabled)
        }

        function test_errorLine() {
            make("linux", {})
            verify(!item("render-error").visible)
            service.error = "render.testFailed"
            verify(item("render-error").visible)
            compare(item("render-error").text, i18n.text("render.testFailed"))
        }

        // The host's object before its service exists: the choice only.
        function test_withoutService() {
            make("linux", { renderer: "vulkan" }, [], { empty: true })
            verify(!block.serviceReady)
            compare(choice().options.map(o => o.value), ["auto", "d3d11", "d3d12", "vulkan", "opengl"])
            verify(choice().enabled)
            choice().chosen("opengl")
            compare(patches.signalArguments[0][0], { renderer: "opengl", hardwareAcceleration: true })
            verify(item("render-compare").visible)
            verify(!item("render-compare").enabled)
            verify(!item("render-progress").visible)
            verify(!item("render-error").visible)
            verify(!item("render-results").visible)
        }
    }
}
