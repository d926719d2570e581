// Helpers of the settings tests: the real main window over the fake core, whose
// requests the tests answer one by one, and lookups of the page's items.

// Settings of a home whose start-up is done: no intro, no first-run dialog.
const quietSettings = { language: "en", intro: false, onboardingComplete: true, motion: true }

function createWindow(properties) {
    const component = Qt.createComponent("VynLauncher", "Main")
    if (component.status !== Component.Ready)
        throw new Error(component.errorString())
    const store = component.createObject(null, properties || {})
    if (!store)
        throw new Error("the window could not be created")
    return store
}

function calls(command) {
    return core.calls.filter(call => call.command === command)
}

function lastCall(command) {
    const found = calls(command)
    return found.length > 0 ? found[found.length - 1] : null
}

// Makes the core ready and answers the window's "context" request.
function answerContext(settings) {
    core.ready = true
    const call = lastCall("context")
    if (!call)
        throw new Error("no context request")
    core.reply(call.id, { settings: Object.assign({}, quietSettings, settings || {}) })
}

// Answers the settings write in flight with what it carried (plus `extra`).
function confirmWrite(store, extra) {
    if (!store.settingsSaving)
        throw new Error("no settings write in flight")
    const call = lastCall("save_settings")
    const answer = Object.assign({}, call.args.settings, extra || {})
    core.reply(call.id, answer)
    return call.args.settings
}

function failWrite(store, message) {
    if (!store.settingsSaving)
        throw new Error("no settings write in flight")
    const call = lastCall("save_settings")
    core.reply(call.id, null, message)
    return call.args.settings
}

// The first item under `root` (depth first) that passes `test`.
function findItem(root, test) {
    if (!root)
        return null
    if (test(root))
        return root
    const children = root.children || []
    for (let i = 0; i < children.length; ++i) {
        const found = findItem(children[i], test)
        if (found)
            return found
    }
    return null
}

function byName(root, name) {
    return findItem(root, item => item.objectName === name)
}

// The window shown on the settings view with the page loaded.
function openSettings(test, store, section) {
    if (section)
        store.settingsSection = section
    store.view = "settings"
    test.tryVerify(() => store.settingsPage !== null && store.settingsPage.settled, 5000)
    return store.settingsPage
}

// Scrolls the page's content so that `item` is on screen, for a click on it.
function reveal(page, item) {
    const scroll = byName(page, "settings-content-scroll")
    const place = item.mapToItem(scroll.contentItem, 0, 0)
    scroll.contentY = Math.max(0, Math.min(place.y - 20, scroll.contentHeight - scroll.height))
}
