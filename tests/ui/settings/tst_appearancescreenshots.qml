import QtQuick
import QtTest
import VynLauncher
import "SettingsFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick
import "qrc:/qt/qml/VynLauncher/qml/ThemeFormat.js" as ThemeFormat

// The appearance and language sections and the theme studio in the real
// window, written to build/screenshots/ for a look by eye.
TestCase {
    id: test
    name: "AppearanceScreenshots"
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
        UiTheme.preview = ({})
        UiTheme.previewIntensity = -1
        UiTheme.settings = ({})
    }

    function shoot(name) {
        mouseMove(store.contentItem, 2, store.height - 2)
        store.update()
        store.update()
        verify(waitForRendering(store.contentItem, Quick.ms(2000)))
        wait(300)
        const image = grabImage(store.contentItem)
        Quick.shoot(image, name)
        return image
    }

    function openOn(section, settings) {
        store = Quick.createWindow()
        Fixture.answerContext(Object.assign({ theme: "oled", background: "static" }, settings || {}))
        tryVerify(() => store.visible, Quick.ms(5000))
        return Fixture.openSettings(test, store, section)
    }

    function test_appearance() {
        const page = openOn("appearance", { accent: "amethyst", backgroundIntensity: 75 })
        shoot("settings-appearance-oled")
        page.scrollToBottom()
        shoot("settings-appearance-oled-lower")
    }

    function test_language() {
        openOn("language", { language: "en", lolcat: false })
        shoot("settings-language-oled")
    }

    function test_studio_data() {
        return [
            { tag: "oled", code: "" },
            { tag: "light", code: ThemeFormat.encode({ theme: "light", accent: "ruby", backgroundIntensity: 45 }) }
        ]
    }

    function test_studio(data) {
        const page = openOn("appearance", { themePresets: [{ name: "Evening", code: "x" }, { name: "Daylight", code: "y" }] })
        page.showThemeStudio(data.code)
        tryVerify(() => page.studioSettled, Quick.ms(3000))
        compare(UiTheme.light, data.tag === "light")
        shoot("settings-studio-" + data.tag)
    }
}
