import QtQuick
import QtTest
import VynLauncher
import "StoreFixture.js" as Fixture

// The main window as the player first sees it, in the dark and the light
// theme, written to build/screenshots/ for a look by eye. The frame must paint
// its own surfaces in the theme's colours.
TestCase {
    name: "MainWindowScreenshots"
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

    function test_screenshot_data() {
        return [{ tag: "dark", theme: "dark" }, { tag: "light", theme: "light" }]
    }

    function test_screenshot(data) {
        store = Fixture.createWindow()
        Fixture.answerContext({ settings: { theme: data.theme, onboardingComplete: true, intro: false, name: "Steve" } })
        verify(store.visible)
        compare(store.width, 1280)
        compare(store.height, 840)
        compare(UiTheme.light, data.theme === "light")
        verify(waitForRendering(store.contentItem, 2000))
        // Let the tab selection and the backdrop settle into their first frames.
        wait(400)

        const image = grabImage(store.contentItem)
        compare(image.width, 1280)
        compare(image.height, 840)
        image.save(screenshotDirectory + "/main-window-" + data.theme + ".png")

        // The free part of the title bar and the rail's body are the base colour;
        // the rail's border is the line colour.
        verify(Qt.colorEqual(image.pixel(640, 4), UiTheme.base), String(image.pixel(640, 4)))
        verify(Qt.colorEqual(image.pixel(46, 600), UiTheme.base), String(image.pixel(46, 600)))
        verify(Qt.colorEqual(image.pixel(8, 600), UiTheme.line), String(image.pixel(8, 600)))
    }

    // The delete confirmation of the window names the instance and offers the
    // danger button while nothing else runs.
    function test_deleteConfirmation() {
        store = Fixture.createWindow()
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false } })
        store.instanceTarget = { id: "sky", name: "Sky <b>Pack</b>" }
        const confirm = store.confirmInstanceDelete
        confirm.open()
        tryCompare(confirm, "opened", true)
        wait(400)
        const root = store.contentItem.parent
        grabImage(root).save(screenshotDirectory + "/delete-confirmation.png")
        compare(confirm.title, "Delete instance")
        compare(confirm.message, "Sky <b>Pack</b>")
        verify(confirm.actionEnabled)
        store.busy = true
        verify(!confirm.actionEnabled)
        confirm.close()
    }
}
