// Shared steps of the assistant's task tests over the real window and the fake
// core: a store with the assistant made, the answers its opening waits for, and
// what a run sent without the ids the run store adds.
.import "StoreFixture.js" as Fixture
.import "../support/QuickFixture.js" as Quick

const versionRows = [{ id: "1.21.4", type: "release" }, { id: "1.21.1", type: "release" },
                     { id: "1.20.1", type: "release" }]

function createStore(kit, names) {
    fakes.reset()
    i18n.messages = Object.assign({ "common.outOf": "{count} of {total}" }, Fixture.messages)
    const store = Fixture.createStore(kit, { componentFor: Fixture.surfaceLookup(names || {}) })
    Fixture.answerContext({ settings: { intro: false, onboardingComplete: true, language: "en" } })
    return store
}

function answerKeys() {
    const call = Quick.lastCall("ai_keys")
    if (call)
        core.reply(call.id, { mode: "launcher", selected: "xai", providers: [] })
}

// The version list, when the dialog asked for one.
function answerVersions(rows) {
    const call = Quick.lastCall("minecraft", "versions")
    if (call)
        core.reply(call.id, rows || versionRows)
}

function runArgs() {
    const call = Quick.lastCall("launcher_ai")
    if (!call)
        return null
    const args = Object.assign({}, call.args.args)
    delete args.accountId
    delete args.requestId
    return args
}

function runAction() {
    const call = Quick.lastCall("launcher_ai")
    return call ? String(call.args.action) : ""
}

// Closes whatever the test left open and destroys the window.
function finish(store) {
    const dialog = store.surfaces.assistant
    if (dialog && dialog.visible) {
        dialog.operation = ""
        dialog.applying = false
        dialog.run.busy = false
        dialog.close()
    }
    store.busy = false
    store.destroy()
}
