import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick
import ".."

// A log analysis over the real window: causes and their confidence, the
// proposed changes and their buttons, the steps, the excerpts and the fade of
// a withdrawn result.
TestCase {
    id: testCase
    name: "LogAnalysisResult"
    width: 700
    height: 1600
    visible: true
    when: windowShown

    KitStandIn { id: kit }

    Component { id: viewComponent; LogAnalysisResult { width: 640 } }

    property var store: null
    property var view: null
    property var actions: []

    // Layouts place their items before the next frame; geometry and clicks wait for that.
    function laidOut() {
        verify(waitForPolish(testCase.Window.window))
    }

    function init() {
        UiMotion.enabled = false
        fakes.reset()
        store = Fixture.createStore(kit)
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false } })
        actions = []
        view = viewComponent.createObject(testCase, { store: store })
        view.action.connect(change => actions = actions.concat([change]))
    }

    function cleanup() {
        view.destroy()
        store.destroy()
        view = null
        store = null
        UiMotion.enabled = true
        UiTheme.settings = ({})
    }

    function all(name) {
        laidOut()
        return Quick.findAll(view, item => item.objectName === name && item.visible)
    }

    function change(operation, evidence) {
        return { operation: operation, title: "T " + operation, reason: "R", evidence: evidence || "",
                 slug: "s", filename: "f.jar" }
    }

    function test_confidence_data() {
        return [
            { tag: "high", confidence: "high", key: "assistant.logEvidence", tinted: true },
            { tag: "medium", confidence: "medium", key: "assistant.possibleCause", tinted: false },
            { tag: "low", confidence: "low", key: "assistant.needsCheck", tinted: false },
            { tag: "missing", confidence: undefined, key: "assistant.needsCheck", tinted: false },
            { tag: "inherited name", confidence: "constructor", key: "assistant.needsCheck", tinted: false }
        ]
    }

    function test_confidence(data) {
        view.result = { summary: "S", causes: [{ confidence: data.confidence, title: "C", evidence: "" }] }
        const label = all("ai-log-confidence")[0]
        compare(label.text, data.key)
        const expected = data.tinted ? Qt.color("#d7b66e") : UiTheme.muted
        verify(Qt.colorEqual(label.color, expected))
        verify(Qt.colorEqual(all("ai-log-confidence-glyph")[0].color, expected))
        // An empty excerpt hides the cause's evidence box.
        compare(all("ai-log-evidence").length, 0)
    }

    function test_operations_data() {
        return [
            { tag: "install", operation: "install", glyph: "download", key: "assistant.findCompatible", actionGlyph: "search", known: true },
            { tag: "update", operation: "update", glyph: "refresh", key: "assistant.chooseVersion", actionGlyph: "arrow", known: true },
            { tag: "disable", operation: "disable", glyph: "close", key: "assistant.checkDisable", actionGlyph: "arrow", known: true },
            { tag: "remove", operation: "remove", glyph: "trash", key: "assistant.checkRemove", actionGlyph: "arrow", known: true },
            { tag: "unknown", operation: "delete_world", glyph: "alert", key: "assistant.needsCheck", actionGlyph: "arrow", known: false },
            { tag: "inherited name", operation: "toString", glyph: "alert", key: "assistant.needsCheck", actionGlyph: "arrow", known: false }
        ]
    }

    function test_operations(data) {
        const record = change(data.operation)
        view.result = { changes: [record] }
        compare(all("ai-log-operation-glyph")[0].name, data.glyph)
        const button = all("log-mod-action")[0]
        compare(button.text, data.key)
        compare(button.glyph, data.actionGlyph)
        compare(button.enabled, data.known)
        mouseClick(button)
        compare(actions.length, data.known ? 1 : 0)
        if (data.known)
            compare(actions[0], record)
        view.busy = true
        verify(!button.enabled)
        verify(!view.enabled)
    }

    function test_no_changes_and_steps() {
        view.result = { summary: "S", steps: ["one", "two", "three"] }
        verify(!Quick.byName(view, "ai-log-changes-heading").visible)
        compare(all("log-mod-action").length, 0)
        const badges = all("ai-log-step-badge")
        compare(badges.map(badge => badge.number), ["1", "2", "3"])
        for (const badge of badges)
            compare(badge.radius, 7)
        // Badges keep their corner whatever the theme's radius setting.
        UiTheme.settings = { corners: "square" }
        compare(all("ai-log-step-badge")[0].radius, 7)
    }

    function test_toggle_detaches() {
        view.reviewExpanded = true
        view.result = { changes: [change("install", "line 1"), change("remove", "line 2")] }
        const cards = all("ai-log-change")
        verify(cards[0].expanded)
        verify(cards[1].expanded)
        laidOut()
        mouseClick(Quick.byName(cards[0], "ai-log-excerpt-toggle"))
        verify(!cards[0].expanded)
        verify(cards[1].expanded)
        view.reviewExpanded = false
        verify(!cards[0].expanded)
        verify(!cards[1].expanded)
        view.reviewExpanded = true
        verify(!cards[0].expanded)
        verify(cards[1].expanded)
        // A new result rebuilds the cards, which follow the host again.
        view.result = { changes: [change("install", "line 1")] }
        verify(all("ai-log-change")[0].expanded)
    }

    function test_settled_while_a_card_moves() {
        UiMotion.enabled = true
        view.result = { changes: [change("install", "a"), change("update", "b\nc\nd")] }
        tryCompare(view, "settled", true, Quick.ms(5000))
        mouseClick(Quick.byName(all("ai-log-change")[1], "ai-log-excerpt-toggle"))
        verify(!view.settled)
        tryCompare(view, "settled", true, Quick.ms(5000))
        verify(all("ai-log-change")[1].expanded)
    }

    function test_withdrawal() {
        UiMotion.enabled = true
        const result = { summary: "Gone soon", changes: [change("install")] }
        view.result = result
        tryCompare(view, "settled", true, Quick.ms(5000))
        view.result = null
        verify(view.retained)
        verify(!view.enabled)
        compare(view.contentResult, result)
        compare(Quick.byName(view, "ai-log-summary").text, "Gone soon")
        tryCompare(view, "retained", false, Quick.ms(5000))
        compare(view.contentResult, null)
        compare(all("log-mod-action").length, 0)
    }

    function test_evidence_is_plain_text() {
        const markup = "<b>x</b><img src=\"" + core.assets + "instance-icons/dirt.png\" width=\"400\" height=\"400\">"
        view.reviewExpanded = true
        view.result = { causes: [{ confidence: "high", title: "C", evidence: markup }],
                        changes: [change("install", markup)] }
        const excerpts = all("ai-log-evidence")
        compare(excerpts.length, 2)
        for (const excerpt of excerpts) {
            compare(excerpt.textFormat, TextEdit.PlainText)
            verify(excerpt.readOnly)
            verify(excerpt.selectByMouse)
            // Every character is shown, and nothing was laid out as a picture.
            compare(excerpt.length, markup.length)
            compare(excerpt.getText(0, excerpt.length), markup)
            verify(excerpt.contentHeight < 200)
        }
    }
}
