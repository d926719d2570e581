import QtQuick
import QtTest
import VynLauncher
import "SettingsFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The first-run dialog over the real window: when it opens, its steps and
// their transition, the writes it makes and the completion that closes it
// only once the core's read-back holds it.
TestCase {
    id: test
    name: "FirstRun"
    when: windowShown

    property var store: null
    property var dialog: null

    function init() {
        fakes.reset()
        i18n.useCatalogue("en")
        UiMotion.enabled = true
    }

    function cleanup() {
        UiMotion.enabled = true
        fakes.setStartFlag("checkingUi", false)
        fakes.setStartFlag("captureAutomatic", "")
        if (store)
            store.destroy()
        store = null
        dialog = null
    }

    // Without importers unless asked: the import step is offered only where one exists.
    function start(settings, importers) {
        store = Quick.createWindow(importers ? {} : {
            componentFor: name => name === "AccountMenu" || name === "InstanceImport" ? null
                                                                                     : Qt.createComponent("VynLauncher", name)
        })
        Fixture.answerContext(Object.assign({ onboardingComplete: false }, settings || {}))
        // Under the packaging audit the window stays hidden.
        tryVerify(() => store.introFinished, Quick.ms(5000))
        wait(0)
        dialog = store.surfaces.firstRun
    }

    function open(settings, importers) {
        start(settings, importers)
        verify(dialog)
        tryVerify(() => dialog.opened, Quick.ms(5000))
        tryVerify(() => dialog.settled, Quick.ms(5000))
    }

    function item(name) {
        return Quick.byName(dialog.contentItem, name)
    }

    // Moves and waits until the transition is over.
    function go(value) {
        dialog.move(value)
        tryVerify(() => dialog.displayedStep === value && dialog.bodyOpacity === 1 && dialog.bodyOffset === 0, Quick.ms(2000))
    }

    function test_opensOnlyWhileIncomplete_data() {
        return [
            { tag: "incomplete", settings: {}, flags: {}, opened: true },
            { tag: "complete", settings: { onboardingComplete: true }, flags: {}, opened: false },
            { tag: "stored as text", settings: { onboardingComplete: "true" }, flags: {}, opened: true },
            { tag: "packaging audit", settings: {}, flags: { checkingUi: true }, opened: false },
            { tag: "capture run", settings: {}, flags: { captureAutomatic: "library" }, opened: false },
        ]
    }

    function test_opensOnlyWhileIncomplete(data) {
        for (const name in data.flags)
            fakes.setStartFlag(name, data.flags[name])
        start(data.settings)
        wait(50)
        compare(dialog !== null && dialog.visible, data.opened)
    }

    function test_dialogFrame() {
        open()
        compare(dialog.objectName, "first-run")
        compare(dialog.z, 40)
        verify(!dialog.closeButtonVisible)
        verify(dialog.inlineHeading)
        verify(!dialog.headerSeparator)
        compare(dialog.initialFocusItem, item("first-run-next"))
        // Escape closes nothing.
        fakes.keyClick(store, Qt.Key_Escape)
        wait(50)
        verify(dialog.visible)
    }

    function test_moveIgnored() {
        open()
        for (const value of [-1, 3])
            dialog.move(value)
        compare(dialog.step, 0)
        dialog.move(2)
        compare(dialog.step, 2)
        // During the transition.
        dialog.move(0)
        compare(dialog.step, 2)
        tryVerify(() => dialog.displayedStep === 2, Quick.ms(5000))
        core.reply(Quick.lastCall("launcher_region").id, {})
        tryVerify(() => dialog.settled, Quick.ms(5000))
        // During a write.
        dialog.update({ regionMode: "auto" })
        verify(dialog.busy)
        dialog.move(0)
        compare(dialog.step, 2)
    }

    function test_transitionParts_data() {
        return [ { tag: "motion", motion: true }, { tag: "no motion", motion: false } ]
    }

    function test_transitionParts(data) {
        UiMotion.enabled = data.motion
        open()
        const seen = []
        const record = () => seen.push([dialog.displayedStep, Math.round(dialog.bodyOffset)])
        dialog.bodyOffsetChanged.connect(record)
        dialog.move(2)
        compare(dialog.step, 2)
        tryVerify(() => dialog.displayedStep === 2 && dialog.bodyOffset === 0 && dialog.bodyOpacity === 1, Quick.ms(5000))
        dialog.bodyOffsetChanged.disconnect(record)
        // Out to the left on the old step, then in from the right on the new one.
        const jump = seen.findIndex(entry => entry[0] === 2)
        verify(jump > 0, JSON.stringify(seen))
        compare(seen[jump - 1], [0, -12])
        compare(seen[jump], [2, 18])
        compare(seen[seen.length - 1], [2, 0])
        if (!data.motion)
            verify(!dialog.busy)
    }

    function test_languagePick() {
        open({ language: "en" })
        const english = item("first-run-language-en")
        verify(english.selected)
        verify(!item("first-run-language-uk").selected)
        // The selected one is written again.
        mouseClick(english)
        compare(Quick.lastCall("save_settings").args.settings.language, "en")
        verify(dialog.busy)
        verify(!item("first-run-language-uk").enabled)
        Fixture.confirmWrite(store)
        verify(!dialog.busy)
        mouseClick(item("first-run-language-uk"))
        Fixture.confirmWrite(store)
        tryVerify(() => item("first-run-language-uk").selected, Quick.ms(5000))
    }

    function test_failedWritesShowTheError_data() {
        return [ { tag: "language", step: 0 }, { tag: "connection", step: 2 } ]
    }

    function test_failedWritesShowTheError(data) {
        open({ language: "en" })
        if (data.step === 0) {
            mouseClick(item("first-run-language-ru"))
        } else {
            go(2)
            core.reply(Quick.lastCall("launcher_region").id, { country: "UA" })
            Quick.byName(dialog.contentItem, "connection-route").chosen("ru")
        }
        verify(dialog.busy)
        Fixture.failWrite(store, "disk full")
        compare(dialog.error, "disk full")
        verify(item("first-run-error").visible)
        verify(!dialog.busy)
        verify(item("first-run-next").enabled)
    }

    function test_completion() {
        open()
        go(2)
        core.reply(Quick.lastCall("launcher_region").id, { country: "PL" })
        mouseClick(item("first-run-next"))
        compare(Quick.lastCall("save_settings").args.settings.onboardingComplete, true)
        Fixture.confirmWrite(store)
        // A read-back without the flag keeps the dialog on step 2 with the error.
        core.reply(Quick.lastCall("context").id, { settings: { onboardingComplete: 1 } })
        compare(dialog.error, i18n.text("errors.saveSettings"))
        verify(dialog.visible)
        compare(dialog.step, 2)
        // Finish repeats the whole completion.
        const writes = Quick.calls("save_settings").length
        let finished = 0
        dialog.finished.connect(() => finished += 1)
        mouseClick(item("first-run-next"))
        compare(Quick.calls("save_settings").length, writes + 1)
        Fixture.confirmWrite(store)
        core.reply(Quick.lastCall("context").id, { settings: { onboardingComplete: true } })
        compare(finished, 1)
        tryVerify(() => !dialog.visible, Quick.ms(5000))
        // It stays loaded and closed.
        compare(store.surfaces.firstRun, dialog)
        verify(store.settings.onboardingComplete)
    }

    function test_answersAfterReopenDropped() {
        open()
        go(2)
        core.reply(Quick.lastCall("launcher_region").id, {})
        mouseClick(item("first-run-next"))
        const write = Quick.lastCall("save_settings")
        dialog.close()
        tryVerify(() => !dialog.visible, Quick.ms(5000))
        dialog.open()
        tryVerify(() => dialog.opened, Quick.ms(5000))
        compare(dialog.step, 0)
        compare(dialog.error, "")
        verify(!dialog.busy)
        core.reply(write.id, null, "too late")
        compare(dialog.error, "")
        verify(!dialog.busy)
    }

    function test_connectionStepSettlesAfterTheRegion() {
        open()
        dialog.move(2)
        tryVerify(() => dialog.displayedStep === 2 && !dialog.busy, Quick.ms(5000))
        wait(400)
        verify(!dialog.settled)
        compare(Quick.lastCall("launcher_region").args, { refresh: false })
        core.reply(Quick.lastCall("launcher_region").id, { country: "UA" })
        tryVerify(() => dialog.settled, Quick.ms(5000))
    }

    function test_importStepSkippedWithoutImporters() {
        open()
        compare(item("first-run-steps").children.filter(c => c.width === 30).length, 2)
        mouseClick(item("first-run-next"))
        compare(dialog.step, 2)
        tryVerify(() => dialog.displayedStep === 2, Quick.ms(5000))
        tryVerify(() => item("first-run-back").enabled, Quick.ms(5000))
        mouseClick(item("first-run-back"))
        compare(dialog.step, 0)
        tryVerify(() => dialog.displayedStep === 0, Quick.ms(5000))
        dialog.move(1)
        compare(dialog.step, 0)
        verify(!item("first-run-import").visible)
    }

    function test_importStepWithImporters() {
        open({}, true)
        compare(item("first-run-steps").children.filter(c => c.width === 30).length, 3)
        mouseClick(item("first-run-next"))
        compare(dialog.step, 1)
        tryVerify(() => dialog.displayedStep === 1, Quick.ms(5000))
        verify(item("first-run-import").visible)
    }

    function test_badgeAndAccessibleName() {
        i18n.testSetLanguages([
            { id: "en", label: "English", flag: "gb", machineTranslated: false },
            { id: "uk", label: "Українська", flag: "ua", machineTranslated: true },
            { id: "xx", label: "Plain", flag: "gb" }
        ])
        open({ language: "zz" })
        const badge = button => Quick.byName(button, "first-run-badge")
        const uk = item("first-run-language-uk")
        compare(uk.Accessible.name, "Українська, " + i18n.text("settings.machineTranslation"))
        verify(badge(uk).visible)
        for (const id of ["en", "xx"]) {
            compare(item("first-run-language-" + id).Accessible.name, id === "en" ? "English" : "Plain")
            verify(!badge(item("first-run-language-" + id)).visible)
        }
        // A stored language that is no entry selects nothing.
        for (const id of ["en", "uk", "xx"])
            verify(!item("first-run-language-" + id).selected)
    }
}
