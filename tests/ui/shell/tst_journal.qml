import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The launcher journal, the window's one dialog, over the real store and the fake core.
TestCase {
    id: testCase
    name: "Journal"
    when: windowShown

    property var store: null
    property var dialog: null

    function init() {
        fakes.reset()
        i18n.messages = {}
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false } })
        dialog = store.gameJournal
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
        dialog = null
    }

    function item(name) { return Quick.byName(dialog.contentItem, name) }
    function logCalls() { return Quick.calls("logs").length }
    function content() { return item("journal-content") }

    function showAndAnswer(rows, error) {
        store.showJournal()
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        core.reply(Quick.lastCall("logs").id, rows, error || "")
    }

    function test_textPrecedence_data() {
        return [
            { tag: "rows", rows: ["a", "b"], error: "", text: "a\nb", muted: false },
            { tag: "empty journal", rows: [], error: "", text: "copy.app.installationAndLaunchEventsWillAppearHere", muted: true },
            { tag: "first load fails", rows: null, error: "No journal", text: "", muted: true }
        ]
    }

    function test_textPrecedence(data) {
        store.showJournal()
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        compare(content().text, "common.loading")
        core.reply(Quick.lastCall("logs").id, data.rows, data.error)
        compare(content().text, data.text)
        compare(Qt.colorEqual(content().color, UiTheme.muted), data.muted)
        compare(item("journal-copy").enabled, data.rows !== null && data.rows.length > 0)
        compare(dialog.error, data.error)
    }

    function test_markupShownVerbatimAndCopiedWithoutTrailingBreak() {
        const rows = ["<b>bold</b> & <a href=\"https://x.example\">link</a>", "second"]
        showAndAnswer(rows)
        compare(content().textFormat, TextEdit.PlainText)
        compare(content().text, rows.join("\n"))
        mouseClick(item("journal-copy"))
        compare(core.testCopied, rows.join("\n"))
    }

    // A load that adds rows appends them to the view's document; the view
    // keeps the newest 256 KiB from a row's start, and copying takes every row.
    function test_growingJournalAppendsAndIsCapped() {
        const row = n => "2025-03-12 15:00:" + n + " install of a mod into an instance finished with some words"
        const rows = (from, to) => { const list = []; for (let n = from; n <= to; ++n) list.push(row(n)); return list }
        showAndAnswer(rows(1, 30))
        const feed = dialog.journalFeed
        verify(feed)
        const replaced = feed.replacements
        content().select(5, 25)
        const selected = content().selectedText
        mouseClick(item("journal-refresh"))
        core.reply(Quick.lastCall("logs").id, rows(1, 34))
        compare(content().text, rows(1, 34).join("\n"))
        compare(feed.replacements, replaced)
        compare(feed.appended, ("\n" + rows(31, 34).join("\n")).length)
        compare(content().selectedText, selected)

        const many = rows(1, 5000)
        mouseClick(item("journal-refresh"))
        core.reply(Quick.lastCall("logs").id, many)
        const shown = content().text
        verify(shown.length <= 256 * 1024, shown.length)
        verify(shown.endsWith(row(5000)))
        verify(many.indexOf(shown.split("\n")[0]) > 0, "the view begins at a whole row")
        mouseClick(item("journal-copy"))
        compare(core.testCopied, many.join("\n"))
    }

    function test_refreshInFlightSendsNothingAndFailureKeepsRows() {
        showAndAnswer(["old row"])
        dialog.refresh()
        compare(logCalls(), 2)
        verify(!item("journal-refresh").enabled)
        dialog.refresh()
        mouseClick(item("journal-refresh"))
        compare(logCalls(), 2)
        core.reply(Quick.lastCall("logs").id, null, "The journal is locked")
        compare(dialog.rows, ["old row"])
        compare(dialog.error, "The journal is locked")
        compare(content().text, "old row")
        verify(item("journal-error").visible)
    }

    function test_closingDuringLoadDropsItsAnswerAndShowAsksAgain() {
        store.showJournal()
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        const first = Quick.lastCall("logs").id
        dialog.close()
        tryCompare(dialog, "visible", false, Quick.ms(5000))
        verify(!dialog.loading)
        core.reply(first, ["late"])
        compare(dialog.rows, [])
        store.showJournal()
        compare(logCalls(), 2)
        core.reply(Quick.lastCall("logs").id, ["fresh"])
        compare(dialog.rows, ["fresh"])
    }

    function test_folderButtonAsksForTheHomeFolder() {
        showAndAnswer([])
        mouseClick(item("journal-folder"))
        const call = Quick.lastCall("open_folder")
        compare(call.args, { target: "home" })
    }
}
