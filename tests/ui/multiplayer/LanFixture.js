// The play-together tests over the real window and the fake core: the window
// started on an empty library with the core's web account signed in, and the
// dialog's requests as the core recorded them, each answerable. Imported into
// each test case (so the fake host objects of the root context are in reach).
.import "../StoreFixture.js" as Fixture
.import "../../support/QuickFixture.js" as Quick

// `account` "" starts signed out; unset, signed in as "A".
function boot(test, account) {
    fakes.reset()
    const store = Quick.createWindow({ width: 900, height: 900 })
    Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en" } })
    test.tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
    core.reply(Quick.lastCall("minecraft", "list").id, [])
    Quick.answer("vyn_account", "status", snapshot(account === undefined ? "A" : account))
    return store
}

function snapshot(account) {
    return { account: account ? { id: account, name: account } : null, providers: {} }
}

// Another web account, or nobody for "".
function signIn(store, account) {
    store.vyn.publish(snapshot(account))
}

// { id, action, args, done(value), fail(message) } of each "lan_session"
// request in sending order.
function sent() {
    return Quick.calls("lan_session").map(function (call) {
        return {
            id: call.id,
            action: call.args.action,
            args: call.args.args,
            done: function (value) { core.reply(call.id, value, "") },
            fail: function (message) { core.reply(call.id, null, String(message)) }
        }
    })
}

function last(action) {
    const calls = sent()
    for (let i = calls.length - 1; i >= 0; --i) {
        if (action === undefined || calls[i].action === action)
            return calls[i]
    }
    return null
}
