import QtQuick
import QtTest
import VynLauncher
import "SettingsFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The real window on the launcher section in the dark and the light theme,
// written to build/screenshots/ for a look by eye.
TestCase {
    id: test
    name: "SettingsScreenshots"
    when: windowShown

    property var store: null

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
        UiTheme.settings = ({})
    }

    function test_launcherSection_data() {
        return [{ tag: "oled", theme: "oled" }, { tag: "light", theme: "light" }]
    }

    function test_launcherSection(data) {
        store = Quick.createWindow()
        Fixture.answerContext({ theme: data.theme, background: "static", uiVolume: 35, startWithSystem: true })
        tryVerify(() => store.visible, Quick.ms(5000))
        const page = Fixture.openSettings(test, store, "launcher")
        compare(UiTheme.light, data.theme === "light")
        // The pointer away from the rows, so that none shows its hover.
        mouseMove(store.contentItem, 640, 800)
        store.update()
        verify(waitForRendering(store.contentItem, Quick.ms(10000)))
        wait(300)

        // The page's panel is the surface colour just inside its edge, beside the navigation.
        const panel = page.mapToItem(store.contentItem, 0, 0)
        const probeX = Math.round(panel.x + 255)
        const probeY = Math.round(panel.y + page.height - 30)
        const distance = seen => Math.abs(seen.r - UiTheme.surface.r) + Math.abs(seen.g - UiTheme.surface.g)
                                 + Math.abs(seen.b - UiTheme.surface.b)
        const image = Quick.grabWhen(test, store.contentItem, image => distance(image.pixel(probeX, probeY)) < 0.05)
        Quick.shoot(image, "settings-launcher-" + data.theme)
        const seen = image.pixel(probeX, probeY)
        verify(distance(seen) < 0.05, String(seen) + " against " + String(UiTheme.surface))
    }
}
