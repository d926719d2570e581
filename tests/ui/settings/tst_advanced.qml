import QtQuick
import QtTest
import VynLauncher
import "SettingsFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The advanced section in the real window: the snapshot is taken on showing and
// polled only while the window is seen and focused; the graphics rules follow
// the stored settings and the platform.
TestCase {
    id: test
    name: "AdvancedSettings"
    when: windowShown

    property var store: null
    property var page: null
    property var section: null

    // Another window to take the focus away from the launcher.
    Window {
        id: elsewhere
        width: 120
        height: 80
    }

    readonly property var snapshot: ({
        os: "Debian GNU/Linux 13", architecture: "x86_64", renderer: "OpenGL", qt: "6.8.2",
        displayMemory: 400 * 1048576, uiDisplayMemory: 300 * 1048576, coreDisplayMemory: 100 * 1048576,
        memoryMetric: "privateResident", hardwareAcceleration: true, requestedRenderer: ""
    })

    function open(settings, os) {
        core.info = snapshot
        store = Quick.createWindow()
        Fixture.answerContext(settings, { launcherVersion: "2.4.0" })
        tryVerify(() => store.visible, Quick.ms(5000))
        store.requestActivate()
        tryVerify(() => store.active, Quick.ms(5000))
        page = Fixture.openSettings(test, store, "advanced")
        if (os)
            page.platformOs = os
        section = Quick.byType(page, "AdvancedSettings")
        verify(section)
    }

    function init() {
        fakes.reset()
        i18n.useCatalogue("en")
    }

    function cleanup() {
        elsewhere.visible = false
        if (store)
            store.destroy()
        store = null
        page = null
        section = null
    }

    function item(name) {
        return Quick.byName(page, name)
    }

    function test_factsAndMemory() {
        open({})
        verify(Quick.findItem(item("advanced-version"), i => i.text === "VYN Launcher 2.4.0"))
        verify(Quick.findItem(item("advanced-graphics"), i => i.text === "OpenGL / Qt 6.8.2"))
        compare(item("advanced-memory-total").text, "400 MB")
        compare(item("advanced-memory-interface").text, "Interface: 300 MB")
        const bar = item("advanced-memory-bar")
        compare(bar.width, bar.parent.width * 0.75)
        compare(section.memory(1572864), "2 MB")
        compare(section.memory(0), "\u2014")
        compare(section.memory(undefined), "\u2014")
        compare(section.memory(-5), "\u2014")
    }

    function test_snapshotOnShowingAndPolling() {
        open({})
        let calls = core.testInfoCalls
        verify(calls >= 1)
        // Polled once per 3000 ms while shown in the focused window.
        tryVerify(() => core.testInfoCalls >= calls + 1, Quick.ms(4000))
        verify(core.testInfoCalls <= calls + 2, core.testInfoCalls - calls)

        // Another section shown: no polling.
        page.section = "launcher"
        calls = core.testInfoCalls
        wait(3300)
        compare(core.testInfoCalls, calls)
        // Back again: a fresh snapshot at once, before the first tick.
        core.info = Object.assign({}, snapshot, { uiDisplayMemory: 200 * 1048576 })
        page.section = "advanced"
        compare(core.testInfoCalls, calls + 1)
        compare(item("advanced-memory-interface").text, "Interface: 200 MB")

        // The window not focused: the figures stay as they were.
        elsewhere.visible = true
        elsewhere.requestActivate()
        tryVerify(() => !store.active, Quick.ms(5000))
        calls = core.testInfoCalls
        wait(3300)
        compare(core.testInfoCalls, calls)
        store.requestActivate()
        tryVerify(() => store.active, Quick.ms(5000))
        tryVerify(() => core.testInfoCalls === calls + 1, Quick.ms(3500))
    }

    function test_restartNotice_data() {
        return [
            { tag: "as started", settings: {}, system: {}, shown: false },
            { tag: "acceleration off", settings: { hardwareAcceleration: false }, system: {}, shown: true },
            { tag: "other renderer", settings: { renderer: "vulkan" }, system: {}, shown: true },
            { tag: "renderer in effect", settings: { renderer: "vulkan" }, system: { requestedRenderer: "vulkan" }, shown: false },
            { tag: "auto in effect", settings: { renderer: "" }, system: { requestedRenderer: "auto" }, shown: false },
            { tag: "software run", settings: {}, system: { hardwareAcceleration: false }, shown: true },
        ]
    }

    function test_restartNotice(data) {
        open(data.settings)
        core.info = Object.assign({}, snapshot, data.system)
        section.refresh()
        compare(section.restartNeeded, data.shown)
        compare(item("advanced-restart-notice").visible, data.shown)
    }

    function test_restartNoticeFollowsTheSave() {
        open({ renderer: "vulkan" }, "linux")
        core.info = Object.assign({}, snapshot, { requestedRenderer: "vulkan" })
        section.refresh()
        verify(!section.restartNeeded)
        const toggle = item("settings-hardware-acceleration")
        Fixture.reveal(page, toggle)
        mouseClick(toggle)
        compare(Quick.lastCall("save_settings").args.settings.hardwareAcceleration, false)
        verify(!section.restartNeeded)
        Fixture.confirmWrite(store)
        verify(section.restartNeeded)
        mouseClick(toggle)
        Fixture.confirmWrite(store)
        verify(!section.restartNeeded)
    }

    function test_accelerationRule_data() {
        return [
            { tag: "windows, none saved", os: "windows", settings: {}, enabled: true },
            { tag: "windows, d3d11", os: "windows", settings: { renderer: "d3d11" }, enabled: true },
            { tag: "windows, opengl", os: "windows", settings: { renderer: "opengl" }, enabled: false },
            { tag: "linux, none saved", os: "linux", settings: {}, enabled: false },
            { tag: "linux, auto", os: "linux", settings: { renderer: "auto" }, enabled: false },
            { tag: "linux, vulkan", os: "linux", settings: { renderer: "vulkan" }, enabled: true },
            { tag: "windows, comparing", os: "windows", settings: {}, comparing: true, enabled: false },
            { tag: "linux, vulkan, comparing", os: "linux", settings: { renderer: "vulkan" }, comparing: true, enabled: false },
        ]
    }

    function test_accelerationRule(data) {
        open(data.settings, data.os)
        if (data.comparing)
            section.comparison = { busy: true }
        compare(item("settings-hardware-acceleration").enabled, data.enabled)
    }

    function test_diagnosticsSwitch() {
        open({ telemetry: "no" })
        const toggle = item("settings-telemetry")
        verify(toggle.value)
        Fixture.reveal(page, toggle)
        mouseClick(toggle)
        compare(Quick.lastCall("save_settings").args.settings.telemetry, false)
    }

    function test_noLinkedPartWithoutProductMode() {
        open({})
        verify(!store.vynAvailable)
        verify(!item("advanced-talvora").active)
        compare(item("settings-talvora-bridge"), null)
        verify(section.settled)
        verify(page.settled)
        // The update panel of the launcher sits in the section.
        verify(item("launcher-update-panel"))
    }
}
