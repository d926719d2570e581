import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick
import ".."

// The AI provider section over the real window and the fake core: loading the
// record, checking, saving and removing a key, the answers a change of account
// or provider leaves stale, the base address rules and the provider grid.
TestCase {
    id: testCase
    name: "AiProviderSettings"
    width: 800
    height: 1000
    visible: true
    when: windowShown

    KitStandIn { id: kit }

    Component { id: sectionComponent; AiProviderSettings { width: 640 } }

    property var store: null
    property var section: null

    readonly property var record: ({
        selected: "openai", mode: "own",
        providers: [{ id: "xai", configured: false, model: "", baseUrl: "" },
                    { id: "openai", configured: true, model: "m1", baseUrl: "" },
                    { id: "custom", configured: false, model: "", baseUrl: "" }]
    })

    function init() {
        fakes.reset()
        store = makeStore("acc-1")
        mark = core.calls.length
        section = sectionComponent.createObject(testCase, { store: store, active: true })
    }

    function cleanup() {
        section.destroy()
        store.destroy()
        section = null
        store = null
    }

    // A real window over the fake core, signed in to `accountId`.
    function makeStore(accountId) {
        const made = Fixture.createStore(kit)
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false } })
        signIn(made, accountId)
        return made
    }

    function signIn(target, accountId) {
        target.vyn.snapshot = { account: accountId === "" ? null : { id: accountId, name: "Web" }, providers: {} }
    }

    // Where the section's requests are counted from: `clear` moves it on.
    property int mark: 0
    function clear() { mark = core.calls.length }

    // The section's requests since the mark: of one command (and action) when
    // given, else all those of the keys and the models.
    function sent(command, action) {
        const commands = command === undefined ? ["ai_keys", "launcher_ai"] : [command]
        return core.calls.slice(mark).filter(call => commands.indexOf(call.command) >= 0
                                             && (action === undefined || call.args.action === action))
    }

    function last(command, action) {
        const list = sent(command, action)
        return list.length > 0 ? list[list.length - 1] : null
    }

    function reply(call, value) { core.reply(call.id, value) }
    function refuse(call, message) { core.reply(call.id, undefined, message) }

    function keyField() { return Quick.byName(section, "ai-provider-key") }
    function named(name) { return Quick.byName(section, name) }

    function loaded() {
        reply(last("ai_keys", "get"), record)
        clear()
    }

    function typeKey(text) {
        keyField().text = text
    }

    function test_signedOutSendsNothing() {
        section.destroy()
        wait(1)
        clear()
        signIn(store, "")
        section = sectionComponent.createObject(testCase, { store: store, active: true })
        section.check()
        section.save()
        section.remove()
        compare(sent().length, 0)
        verify(named("ai-provider-signin").visible)
        compare(store.vynAccountDialog, null)
        mouseClick(named("ai-provider-signin-button"))
        tryVerify(() => store.vynAccountDialog !== null && store.vynAccountDialog.visible, Quick.ms(5000))

        signIn(store, "acc-1")
        compare(sent("ai_keys", "get").length, 1, "signing in loads the settings")
    }

    function test_loadsOnceAndShowsTheRecord() {
        compare(sent("ai_keys", "get").length, 1)
        loaded()
        compare(section.provider, "openai")
        compare(section.mode, "own")
        compare(section.model, "m1")
        const choice = named("ai-provider-model")
        compare(choice.options.length, 1)
        compare(choice.options[0].value, "m1")
        verify(named("ai-provider-remove").visible)
        compare(keyField().placeholderText, "copy.aiProviderSettings.keySaved")
        verify(named("ai-provider-check").enabled, "a stored key can be checked with an empty field")
        compare(named("ai-provider-status").text, "copy.aiProviderSettings.usingPrefixOpenAI")

        section.active = false
        section.active = true
        compare(sent().length, 0, "a held record is not loaded again")
    }

    function test_statusNamesTheLauncherProvider() {
        reply(last("ai_keys", "get"), { selected: "openai", mode: "launcher", providers: record.providers })
        compare(named("ai-provider-status").text, "copy.aiProviderSettings.usingPrefixxAI")
    }

    function test_checkRoads() {
        loaded()
        let announced = 0
        store.aiKeysChanged.connect(() => announced += 1)
        typeKey("sk-secret")
        named("ai-provider-reveal").clicked()
        compare(keyField().echoMode, TextInput.Normal)
        section.check()
        reply(last("ai_keys", "credential"), record)
        compare(keyField().text, "")
        compare(keyField().echoMode, TextInput.Password)
        compare(announced, 1)
        compare(section.busy, true)
        const models = last("launcher_ai", "models")
        compare(models.args.args.provider, "openai")
        compare(models.args.args.accountId, "acc-1")
        reply(models, { models: [{ id: "a" }, { id: "b", name: "B" }] })
        compare(section.busy, false)
        compare(section.model, "m1", "a chosen model stays")

        // No typed key: the stored one is used and only the models are listed.
        clear()
        section.pick("openai")
        compare(section.model, "m1")
        section.model = ""
        section.check()
        compare(sent("ai_keys", "credential").length, 0)
        reply(last("launcher_ai", "models"), { models: [{ id: "a" }, { id: "b", name: "B" }] })
        compare(section.model, "a")
        const options = named("ai-provider-model").options
        compare(options.map(o => o.label + "/" + o.detail), ["a/", "B/b"])

        clear()
        section.model = "kept"
        section.check()
        reply(last("launcher_ai", "models"), { models: [] })
        compare(section.model, "kept")
        compare(section.error, "copy.aiProviderSettings.noTextModelsWereFoundForThisKey")
    }

    function test_failedCredentialKeepsTheKeyAndRedactsIt() {
        loaded()
        typeKey("sk-secret")
        section.check()
        refuse(last("ai_keys", "credential"), "rejected sk-secret here")
        compare(sent("launcher_ai").length, 0)
        compare(keyField().text, "sk-secret")
        compare(section.busy, false)
        compare(section.error, "rejected ••• here")
        verify(!named("ai-provider-error").message.includes("sk-secret"))

        section.save()
        refuse(last("ai_keys", "save"), "bad sk-secret")
        compare(section.error, "bad •••")
        compare(keyField().text, "sk-secret")
    }

    function test_accountChangeMidCheckDropsLateAnswers() {
        loaded()
        typeKey("sk-secret")
        section.check()
        const credential = last("ai_keys", "credential")
        signIn(store, "acc-2")
        compare(section.provider, "xai")
        compare(section.mode, "launcher")
        compare(section.busy, false)
        compare(keyField().text, "")
        const reload = last("ai_keys", "get")
        verify(reload !== null)
        reply(credential, record)
        compare(section.config, null)
        compare(sent("launcher_ai").length, 0, "a late credential lists no models")
        compare(section.loading, true)
    }

    function test_loadEndsWithEveryAnswer_data() {
        return [{ tag: "answer", failure: "" }, { tag: "failure", failure: "offline" }]
    }

    function test_loadEndsWithEveryAnswer(data) {
        verify(section.loading)
        const get = last("ai_keys", "get")
        if (data.failure === "")
            reply(get, record)
        else
            refuse(get, data.failure)
        verify(!section.loading)
        compare(section.error, data.failure)
        compare(section.config !== null, data.failure === "")
    }

    // What an answer could change, all of it.
    function shown() {
        return JSON.stringify([section.config, section.error, section.busy, section.loading, section.models,
                               section.provider, section.mode, section.model])
    }

    function test_staleAnswerChangesNothing_data() {
        const requests = [
            { name: "load", send: () => {}, command: "ai_keys", action: "get", picks: false },
            { name: "check", send: () => section.check(), command: "launcher_ai", action: "models", picks: true },
            { name: "save", send: () => section.save(), command: "ai_keys", action: "save", picks: true },
            { name: "remove", send: () => section.remove(), command: "ai_keys", action: "remove", picks: true }
        ]
        const rows = []
        for (const request of requests) {
            const moves = [{ name: "account changed", move: () => signIn(store, "acc-2") }]
            if (request.picks)
                moves.push({ name: "provider picked", move: () => section.pick("gemini") })
            for (const move of moves) {
                for (const failure of ["", "offline"]) {
                    rows.push(Object.assign({}, request, {
                        tag: request.name + ", " + move.name + (failure === "" ? "" : ", failed"),
                        move: move.move, failure: failure
                    }))
                }
            }
        }
        return rows
    }

    function test_staleAnswerChangesNothing(data) {
        if (data.action !== "get")
            loaded()
        data.send()
        const stale = last(data.command, data.action)
        verify(stale !== null)
        data.move()
        const before = shown()
        if (data.failure === "")
            reply(stale, data.action === "models" ? { models: [{ id: "late" }] } : record)
        else
            refuse(stale, data.failure)
        compare(shown(), before)
    }

    function test_lateModelsAnswerIsDropped() {
        loaded()
        section.check()
        const models = last("launcher_ai", "models")
        signIn(store, "acc-2")
        reply(models, { models: [{ id: "late" }] })
        compare(section.models.length, 0)
        compare(section.model, "")
    }

    function test_keyIsClearedOnLeavingAndPicking() {
        loaded()
        section.provider = "openai"
        section.mode = "fallback"
        typeKey("sk-1")
        verify(section.unsavedChanges)
        section.active = false
        compare(keyField().text, "")
        compare(section.mode, "fallback", "other edits stay")
        section.active = true
        typeKey("sk-2")
        section.pick("groq")
        compare(keyField().text, "")
        compare(section.model, "")
    }

    function test_unsavedChanges() {
        verify(!section.unsavedChanges, "nothing to compare without a record")
        loaded()
        verify(!section.unsavedChanges)
        typeKey("s")
        verify(section.unsavedChanges)
        section.save()
        const save = last("ai_keys", "save")
        compare(save.args.args.key, "s")
        compare(save.args.args.mode, "own")
        reply(save, record)
        verify(!section.unsavedChanges)
        section.mode = "fallback"
        verify(section.unsavedChanges)
    }

    function test_removeFollowsTheAnsweredMode() {
        loaded()
        let announced = 0
        store.aiKeysChanged.connect(() => announced += 1)
        section.remove()
        compare(last("ai_keys", "remove").args.args.provider, "openai")
        reply(last("ai_keys", "remove"), {
            selected: "openai", mode: "launcher",
            providers: [{ id: "openai", configured: false, model: "", baseUrl: "" }]
        })
        compare(section.mode, "launcher")
        compare(named("api-key-priority").value, "launcher")
        compare(section.model, "")
        verify(!named("ai-provider-remove").visible)
        compare(announced, 1)
    }

    function test_saveNeedsAModelOutsideLauncherMode() {
        loaded()
        section.pick("groq")
        section.mode = "launcher"
        verify(named("ai-provider-save").enabled)
        compare(named("ai-provider-save").text, "common.save")
        section.mode = "own"
        verify(!named("ai-provider-save").enabled)
        compare(named("ai-provider-save").text, "copy.aiProviderSettings.usePrefixGroq")
        section.model = "llama"
        verify(named("ai-provider-save").enabled)
    }

    function test_customProvider() {
        loaded()
        section.pick("custom")
        verify(named("ai-provider-base-url").visible)
        verify(named("ai-provider-model-id").visible)
        verify(!named("ai-provider-check").enabled)
        section.baseUrl = "https://models.example/v1"
        verify(named("ai-provider-check").enabled)
        section.check()
        const credential = last("ai_keys", "credential")
        compare(credential.args.args.key, "")
        compare(credential.args.args.baseUrl, "https://models.example/v1")
    }

    function test_baseUrl_data() {
        return [
            { tag: "https", url: "https://api.example.com/v1", allowed: true },
            { tag: "https port", url: "https://api.example.com:8443/v1", allowed: true },
            { tag: "http host", url: "http://api.example.com/v1", allowed: false },
            { tag: "http loopback", url: "http://127.0.0.1:8080/v1", allowed: true },
            { tag: "http loopback range", url: "http://127.4.5.6/v1", allowed: true },
            { tag: "http bad octet", url: "http://127.0.0.300/v1", allowed: false },
            { tag: "http localhost", url: "http://localhost:11434/v1", allowed: true },
            { tag: "http ipv6 loopback", url: "http://[::1]:8080/v1", allowed: true },
            { tag: "user info", url: "https://user:pw@api.example.com/v1", allowed: false },
            { tag: "loopback as user info", url: "http://127.0.0.1@evil.example/v1", allowed: false },
            { tag: "ftp", url: "ftp://api.example.com/v1", allowed: false },
            { tag: "no host", url: "https:///v1", allowed: false },
            { tag: "blank", url: "https://api.example.com/v 1", allowed: false },
            { tag: "too long", url: "https://a.example/" + "x".repeat(2040), allowed: false }
        ]
    }

    function test_baseUrl(data) {
        compare(section.baseUrlAllowed(data.url), data.allowed)
    }

    function test_refusedBaseUrlIsNotSent() {
        loaded()
        section.pick("custom")
        section.baseUrl = "http://api.example.com/v1"
        section.check()
        compare(sent("ai_keys", "credential").length, 0)
        compare(section.error, "copy.aiProviderSettings.baseUrlNotAllowed")
        compare(section.busy, false)
    }

    function test_gridRowsOfFourFourOne() {
        loaded()
        section.width = 4 * 145 + 12 - 5 + 20
        const grid = named("ai-provider-grid")
        compare(grid.columns, 4)
        const buttons = section.providers.map(p => named("ai-provider-" + p.id))
        compare(buttons[0].y, buttons[3].y)
        verify(buttons[4].y > buttons[3].y)
        compare(buttons[4].y, buttons[7].y)
        verify(buttons[8].y > buttons[7].y)
        compare(buttons[8].x, 0)
        compare(buttons[8].width, grid.width)
        fuzzyCompare(buttons[0].width * 4 + 15, grid.width, 0.01)
    }

    function test_storeSwapReloads() {
        loaded()
        const other = makeStore("fixture")
        clear()
        section.store = other
        compare(section.accountId, "fixture")
        compare(section.config, null)
        compare(sent("ai_keys", "get").length, 1)
        // The answer to that load fills the section.
        reply(last("ai_keys", "get"), record)
        compare(section.provider, "openai")
        verify(section.config !== null)
        section.store = store
        other.destroy()
    }
}
