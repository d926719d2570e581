import QtQuick
import QtTest
import VynLauncher
import "SettingsFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The NVIDIA section in the real window: one query on creation and per
// refresh, the answer shown as it came, the switch gated by readiness.
TestCase {
    id: test
    name: "NvidiaSettings"
    when: windowShown

    property var store: null
    property var page: null
    property var section: null

    function open(settings) {
        store = Quick.createWindow()
        Fixture.answerContext(settings)
        tryVerify(() => store.visible, Quick.ms(5000))
        store.settingsSection = "nvidia"
        store.view = "settings"
        tryVerify(() => store.settingsPage !== null && Quick.byName(store.settingsPage, "nvidia-settings") !== null, Quick.ms(5000))
        page = store.settingsPage
        section = item("nvidia-settings")
        tryVerify(() => queries().length === 1, Quick.ms(5000))
    }

    function init() {
        fakes.reset()
        i18n.useCatalogue("en")
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
        page = null
        section = null
    }

    function item(name) {
        return Quick.byName(page, name)
    }

    function queries() {
        return Quick.calls("game_gpu_info")
    }

    function answer(result, error) { Quick.answer("game_gpu_info", undefined, result, error) }

    function test_loading() {
        open({})
        compare(queries()[0].args, {})
        compare(item("nvidia-adapters").text, i18n.text("common.loading"))
        verify(!item("nvidia-status").visible)
        verify(!item("nvidia-refresh").enabled)
        verify(!item("nvidia-minecraft-toggle").enabled)
        verify(section.busy)
        verify(page.keepAlive)
        verify(!page.settled)
    }

    function test_answer_data() {
        return [
            { tag: "A, B ready", result: { adapters: ["A", "B"], ready: true, supported: true }, gpu: "auto",
              line: "A, B", status: "gpu.ready", success: true, enabled: true, on: false, writes: "nvidia" },
            { tag: "empty, auto", result: { adapters: [], supported: true }, gpu: "auto",
              line: "gpu.missing", status: "gpu.driverMissing", success: false, enabled: false, on: false },
            { tag: "empty, nvidia", result: { adapters: [], supported: true }, gpu: "nvidia",
              line: "gpu.missing", status: "gpu.driverMissing", success: false, enabled: true, on: true, writes: "auto" },
            { tag: "other value, ready", result: { adapters: ["NVIDIA GPU"], ready: true, supported: false }, gpu: "discrete",
              line: "NVIDIA GPU", status: "gpu.ready", success: true, enabled: true, on: false, writes: "nvidia" },
            { tag: "ready not exactly true", result: { adapters: ["NVIDIA GPU"], ready: "yes", supported: true }, gpu: "auto",
              line: "NVIDIA GPU", status: "gpu.driverMissing", success: false, enabled: false, on: false },
        ]
    }

    function test_answer(data) {
        open({ minecraftGpu: data.gpu })
        answer(data.result)
        const line = data.line.indexOf("gpu.") === 0 ? i18n.text(data.line) : data.line
        compare(item("nvidia-adapters").text, line)
        compare(item("nvidia-status").text, i18n.text(data.status))
        verify(item("nvidia-status").visible)
        compare(Qt.colorEqual(item("nvidia-glyph").color, UiTheme.success), data.success)
        const toggle = item("nvidia-minecraft-toggle")
        compare(toggle.enabled, data.enabled)
        compare(toggle.value, data.on)
        tryVerify(() => page.settled, Quick.ms(5000))
        if (data.writes === undefined)
            return
        mouseClick(toggle)
        compare(Quick.lastCall("save_settings").args.settings.minecraftGpu, data.writes)
        compare(toggle.value, data.on)
        Fixture.confirmWrite(store)
        compare(toggle.value, !data.on)
    }

    function test_errorAfterSuccess() {
        open({})
        answer({ adapters: ["A"], ready: true, supported: true })
        mouseClick(item("nvidia-refresh"))
        compare(queries().length, 2)
        answer(null, "probe failed")
        compare(item("nvidia-error").message, "probe failed")
        verify(item("nvidia-error").visible)
        compare(item("nvidia-adapters").text, "A")
        verify(section.settled)
        // The next refresh hides the error as it starts.
        mouseClick(item("nvidia-refresh"))
        compare(item("nvidia-error").message, "")
        verify(!item("nvidia-error").visible)
        verify(!section.settled)
    }

    function test_settledNeedsSupportedOrError() {
        open({})
        answer({ adapters: ["A"], ready: true })
        verify(!section.busy)
        verify(!section.settled)
        mouseClick(item("nvidia-refresh"))
        answer(null, "no probe")
        verify(section.settled)
    }
}
