import QtQuick
import QtTest
import VynLauncher
import "SettingsFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The game, workspace, NVIDIA and advanced sections in the real window, written
// to build/screenshots/ for a look by eye.
TestCase {
    id: test
    name: "SystemScreenshots"
    when: windowShown

    property var store: null

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
        core.info = {
            os: "Debian GNU/Linux 13 (trixie)", architecture: "x86_64", renderer: "OpenGL", qt: "6.8.2",
            displayMemory: 412 * 1048576, uiDisplayMemory: 318 * 1048576, coreDisplayMemory: 94 * 1048576,
            memoryMetric: "privateResident", hardwareAcceleration: true, requestedRenderer: "auto"
        }
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
        UiTheme.settings = ({})
    }

    function test_sections_data() {
        return [
            { tag: "game-oled", section: "game", theme: "oled",
              settings: { memory: 6, autoJoin: true, javaPath: "/usr/lib/jvm/java-25/bin/java" } },
            { tag: "workspace-oled", section: "workspace", theme: "oled",
              settings: { workspaceLayouts: { minecraft: { sidebar: false, navigation: ["news", "library", "catalog"] } } } },
            { tag: "nvidia-oled", section: "nvidia", theme: "oled", settings: { minecraftGpu: "nvidia" },
              gpu: { adapters: ["Intel GPU", "NVIDIA GPU"], ready: true, supported: true } },
            { tag: "advanced-oled", section: "advanced", theme: "oled", settings: { hardwareAcceleration: false } },
            { tag: "advanced-light", section: "advanced", theme: "light", settings: { renderer: "vulkan" },
              reveal: "render-settings" },
        ]
    }

    function test_sections(data) {
        store = Quick.createWindow()
        Fixture.answerContext(Object.assign({ theme: data.theme, background: "static" }, data.settings),
                              { totalMemory: 16, gamePath: "/home/player/.local/share/VYN/instances", launcherVersion: "0.1.0" })
        tryVerify(() => store.visible, Quick.ms(5000))
        store.settingsSection = data.section
        store.view = "settings"
        if (data.gpu) {
            tryVerify(() => Quick.lastCall("game_gpu_info") !== null, Quick.ms(5000))
            core.reply(Quick.lastCall("game_gpu_info").id, data.gpu)
        }
        tryVerify(() => store.settingsPage !== null && store.settingsPage.settled, Quick.ms(5000))
        compare(UiTheme.light, data.theme === "light")
        if (data.reveal)
            Fixture.reveal(store.settingsPage, Quick.byName(store.settingsPage, data.reveal))
        mouseMove(store.contentItem, 640, 800)
        // A page at rest draws nothing new unless asked.
        store.update()
        waitForRendering(store.contentItem, Quick.ms(2000))
        wait(300)
        Quick.shoot(grabImage(store.contentItem), "settings-" + data.tag)
    }
}
