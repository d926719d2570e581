import QtQuick
import QtTest
import VynLauncher
import "SettingsFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The launcher section in the real window: switches show what the core
// confirmed, the volume slider writes once per burst and never while held.
TestCase {
    id: test
    name: "LauncherSection"
    when: windowShown

    property var store: null
    property var page: null

    function open(settings) {
        store = Quick.createWindow()
        Fixture.answerContext(settings)
        tryVerify(() => store.visible, Quick.ms(5000))
        store.requestActivate()
        tryVerify(() => store.active, Quick.ms(5000))
        page = Fixture.openSettings(test, store, "launcher")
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
    }

    function item(name) {
        return Quick.byName(page, name)
    }

    function badge() {
        return Quick.findItem(item("settings-volume-badge"), i => i.text !== undefined && /%$/.test(String(i.text))).text
    }

    // Every write of these tests is the slider's.
    function volumeWrites() {
        return Quick.calls("save_settings")
    }

    function test_switchShowsTheAnswer() {
        open({})
        const row = item("settings-hideDuringGame")
        verify(row.value)
        Fixture.reveal(page, row)
        mouseClick(row)
        const written = Quick.lastCall("save_settings").args.settings
        compare(written.hideDuringGame, false)
        // Nothing is applied before the core answers.
        verify(row.value)
        Fixture.confirmWrite(store)
        verify(!row.value)
    }

    function test_soundControlsEnabled_data() {
        return [
            { tag: "defaults", settings: {}, slider: true, preview: true, volume: 20 },
            { tag: "sounds off", settings: { uiSounds: false }, slider: false, preview: false, volume: 20 },
            { tag: "volume 0", settings: { uiVolume: 0 }, slider: true, preview: false, volume: 0 },
        ]
    }

    function test_soundControlsEnabled(data) {
        open(data.settings)
        compare(item("settings-volume").enabled, data.slider)
        compare(item("settings-sound-preview").enabled, data.preview)
        compare(item("settings-sound-preview").uiSoundCue, "complete")
        compare(item("settings-volume").value, data.volume)
        compare(badge(), data.volume + "%")
    }

    function test_dragWritesOnceAfterRelease() {
        open({})
        const slider = item("settings-volume")
        const y = slider.height / 2
        mousePress(slider, slider.leftPadding + 14 + (slider.availableWidth - 28) * 0.2, y)
        mouseMove(slider, slider.leftPadding + 14 + (slider.availableWidth - 28) * 0.5, y)
        mouseMove(slider, slider.leftPadding + 14 + (slider.availableWidth - 28) * 0.753, y)
        verify(slider.pressed)
        const held = slider.value
        verify(held > 70 && held < 80, "value " + held)
        // The badge follows at once; nothing is written while held.
        compare(badge(), Math.round(held) + "%")
        wait(260)
        compare(volumeWrites().length, 0)

        const releasedAt = Date.now()
        mouseRelease(slider, slider.leftPadding + 14 + (slider.availableWidth - 28) * 0.753, y)
        const released = slider.value
        verify(page.keepAlive)
        wait(120)
        // The write waits 180 ms after the release.
        if (Quick.stillBefore(releasedAt, 180))
            compare(volumeWrites().length, 0)
        tryVerify(() => volumeWrites().length === 1, Quick.ms(1000))
        compare(volumeWrites()[0].args.settings.uiVolume, Math.floor(released + 0.5))
        verify(Number.isInteger(volumeWrites()[0].args.settings.uiVolume))
        Fixture.confirmWrite(store)
        compare(slider.value, Math.floor(released + 0.5))
        verify(!page.keepAlive)
    }

    function test_keyStepsMakeOneWrite() {
        open({ uiVolume: 40 })
        const slider = item("settings-volume")
        slider.forceActiveFocus()
        fakes.keyClick(store, Qt.Key_Right)
        fakes.keyClick(store, Qt.Key_Right)
        fakes.keyClick(store, Qt.Key_Right)
        compare(slider.value, 43)
        compare(badge(), "43%")
        tryVerify(() => volumeWrites().length === 1, Quick.ms(1000))
        wait(250)
        compare(volumeWrites().length, 1)
        compare(volumeWrites()[0].args.settings.uiVolume, 43)
    }

    function test_heldSliderIgnoresOtherChanges() {
        open({ uiVolume: 30 })
        const slider = item("settings-volume")
        const y = slider.height / 2
        const x = slider.leftPadding + 14 + (slider.availableWidth - 28) * 0.6
        mousePress(slider, x, y)
        mouseMove(slider, x + 2, y)
        const held = slider.value
        // A change of the stored settings from elsewhere while the user holds it.
        store.saveSettings({ uiVolume: 90 })
        Fixture.confirmWrite(store)
        compare(store.settings.uiVolume, 90)
        compare(slider.value, held)
        mouseRelease(slider, x + 2, y)
        tryVerify(() => store.settingsSaving, Quick.ms(5000))
        compare(Quick.lastCall("save_settings").args.settings.uiVolume, Math.floor(held + 0.5))
    }

    function test_failedVolumeWriteKeepsTheUsersValue() {
        open({ uiVolume: 20 })
        const slider = item("settings-volume")
        slider.forceActiveFocus()
        fakes.keyClick(store, Qt.Key_Right)
        fakes.keyClick(store, Qt.Key_Right)
        tryVerify(() => store.settingsSaving, Quick.ms(1000))
        Fixture.failWrite(store, "disk full")
        compare(page.error, "disk full")
        verify(item("settings-save-error").visible)
        compare(slider.value, 22)
        compare(store.settings.uiVolume, 20)
        compare(page.settingWrites, 0)
        // The shown error keeps the page when the user leaves.
        verify(page.keepAlive)
    }

    function test_trayRows_data() {
        return [
            { tag: "tray, start with system off", tray: true, settings: { startInTray: true },
              startInTray: false, closeToTray: true },
            { tag: "tray, start with system on", tray: true, settings: { startWithSystem: true },
              startInTray: true, closeToTray: true },
            { tag: "no tray", tray: false, settings: { startWithSystem: true, startInTray: true },
              startInTray: false, closeToTray: false },
        ]
    }

    function test_trayRows(data) {
        host.trayAvailable = data.tray
        open(data.settings)
        const startInTray = item("settings-startInTray")
        const closeToTray = item("settings-closeToTray")
        compare(startInTray.enabled, data.startInTray)
        compare(closeToTray.enabled, data.closeToTray)
        verify(item("settings-hideDuringGame").enabled)
        verify(item("settings-startWithSystem").enabled)
        // A disabled row still shows the stored value, and a click sends nothing.
        compare(startInTray.value, data.settings.startInTray === true)
        compare(closeToTray.value, true)
        const before = Quick.calls("save_settings").length
        Fixture.reveal(page, closeToTray)
        mouseClick(closeToTray)
        compare(Quick.calls("save_settings").length, before + (data.closeToTray ? 1 : 0))
        if (data.closeToTray)
            compare(Quick.lastCall("save_settings").args.settings.closeToTray, false)
    }
}
