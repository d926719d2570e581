// Helpers of the product page tests: the real window over the fake core, not
// started (nothing is answered), as the pages' store.
.import "../../support/QuickFixture.js" as Quick

function createWindow(properties) {
    const store = Quick.createWindow(properties)
    store.settings = { name: "Steve" }
    return store
}

// The requests of one command, each with its answers: `done(value)`, `fail(message)`.
function callsTo(command) {
    return Quick.calls(command).map(call => ({
        id: call.id,
        args: call.args,
        done: value => core.reply(call.id, value),
        fail: message => core.reply(call.id, null, message)
    }))
}
