// Helpers of the settings tests: the real main window over the fake core, whose
// requests the tests answer one by one, and the page's own moves.
.import "../../support/QuickFixture.js" as Quick

// Settings of a home whose start-up is done: no intro, no first-run dialog.
const quietSettings = { language: "en", intro: false, onboardingComplete: true, motion: true }

// Makes the core ready and answers the window's "context" request; `context`
// adds other members of the answer (totalMemory, gamePath and so on).
function answerContext(settings, context) {
    core.ready = true
    Quick.answer("context", undefined,
                 Object.assign({}, context || {}, { settings: Object.assign({}, quietSettings, settings || {}) }))
}

// Answers the settings write in flight with what it carried (plus `extra`).
function confirmWrite(store, extra) {
    if (!store.settingsSaving)
        throw new Error("no settings write in flight")
    const call = Quick.lastCall("save_settings")
    const answer = Object.assign({}, call.args.settings, extra || {})
    core.reply(call.id, answer)
    return call.args.settings
}

function failWrite(store, message) {
    if (!store.settingsSaving)
        throw new Error("no settings write in flight")
    const call = Quick.lastCall("save_settings")
    core.reply(call.id, null, message)
    return call.args.settings
}

// The window shown on the settings view with the page loaded.
function openSettings(test, store, section) {
    if (section)
        store.settingsSection = section
    store.view = "settings"
    test.tryVerify(() => store.settingsPage !== null && store.settingsPage.settled, Quick.ms(5000))
    return store.settingsPage
}

// Scrolls the page's content so that `item` is on screen, for a click on it.
function reveal(page, item) {
    const scroll = Quick.byName(page, "settings-content-scroll")
    const place = item.mapToItem(scroll.contentItem, 0, 0)
    scroll.contentY = Math.max(0, Math.min(place.y - 20, scroll.contentHeight - scroll.height))
}
