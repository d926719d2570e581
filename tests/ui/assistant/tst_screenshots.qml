import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick
import ".."

// The AI provider section and the run's trace in their main states, over the
// real window and the English texts, written to build/screenshots/ for a look
// by eye.
TestCase {
    id: testCase
    name: "AssistantScreenshots"
    width: 720
    height: 1100
    visible: true
    when: windowShown

    KitStandIn { id: kit }

    Component { id: sectionComponent; AiProviderSettings { x: 20; y: 20; width: 680 } }
    Component { id: traceComponent; AgentTrace { x: 20; y: 20; width: 680 } }

    Rectangle { id: backdrop; anchors.fill: parent; color: UiTheme.base }

    property var store: null
    readonly property var record: ({
        selected: "openai", mode: "own",
        providers: ["xai", "openai", "gemini", "anthropic", "deepseek", "openrouter", "groq", "mistral", "custom"].map(id => ({
            id: id, configured: id === "openai", model: id === "openai" ? "gpt-4.1-mini" : "",
            baseUrl: id === "custom" ? "https://models.example/v1" : "" }))
    })

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
        store = Fixture.createStore(kit)
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false } })
    }

    function cleanup() {
        UiTheme.settings = ({})
        store.destroy()
        store = null
    }

    function shoot(name) {
        wait(300)
        const image = grabImage(testCase)
        image.save(screenshotDirectory + "/" + name + ".png")
    }

    function section(accountId) {
        store.vyn.snapshot = { account: accountId === "" ? null : { id: accountId, name: "Web" }, providers: {} }
        const made = sectionComponent.createObject(testCase, { store: store, active: true })
        if (accountId !== "")
            Quick.answer("ai_keys", "get", record)
        return made
    }

    function test_provider_data() {
        return [
            { tag: "signed-out", account: "", pick: "", light: false },
            { tag: "openai", account: "acc-1", pick: "", light: false },
            { tag: "custom", account: "acc-1", pick: "custom", light: false },
            { tag: "light", account: "acc-1", pick: "", light: true }
        ]
    }

    function test_provider(data) {
        UiTheme.settings = data.light ? { theme: "light" } : ({})
        const made = section(data.account)
        if (data.pick !== "")
            made.pick(data.pick)
        shoot("provider-" + data.tag)
        made.visible = false
        made.destroy()
    }

    function test_trace_data() {
        const now = Date.now()
        const steps = [
            { phase: "connecting", at: now - 9000 },
            { phase: "catalog", at: now - 7000, detail: "Found 14 projects" },
            { phase: "compatibility", at: now - 3000, completed: 6, total: 14 }
        ]
        return [
            { tag: "running", steps: steps, active: true },
            { tag: "failed", steps: steps.concat([{ phase: "failed", at: now }]), active: false, expansion: 1 },
            { tag: "done", steps: steps.concat([{ phase: "done", at: now }]), active: false }
        ]
    }

    function test_trace(data) {
        const trace = traceComponent.createObject(testCase, { store: store, steps: data.steps, active: data.active,
                                                              elapsed: 9, expansion: data.expansion === undefined ? -1 : data.expansion })
        shoot("trace-" + data.tag)
        trace.visible = false
        trace.destroy()
    }
}
