import QtQuick
import QtTest
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick
import ".."

// The manual-download dialog over the real window and the fake core: scans,
// hand-overs, the folder, the poll, closing mid-request and the resume.
TestCase {
    id: testCase
    name: "ManualDownloads"
    when: windowShown

    KitStandIn { id: kit }

    property var store: null
    property var dialog: null

    readonly property var twoFiles: ({ files: [
        { versionId: "v1", title: "Ranger Bows", filename: "ranger-bows-3.3.jar", url: "https://files.example/ranger" },
        { versionId: "constructor", title: "Odd Id", filename: "odd.jar", url: "https://files.example/odd" }
    ] })

    function init() {
        fakes.reset()
        journal.clear()
        i18n.messages = Object.assign({ "message.gameOrInstall": "Start it again", "manual.remaining": "{count} left" }, Fixture.messages)
        store = Fixture.createStore(kit)
        Fixture.answerContext({ settings: { intro: false, onboardingComplete: true, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
        dialog = null
    }

    function show(plan, retry) {
        store.showManualDownloads(plan, retry)
        dialog = store.manualDownloadsLoader.item
        verify(dialog)
        tryCompare(dialog, "opened", true, Quick.ms(5000))
    }

    function scans() { return Quick.calls("minecraft", "manual_download_scan") }

    function answerScan(value, error) {
        return Quick.answer("minecraft", "manual_download_scan", value, error).args.args
    }

    function button(name) { return Quick.byName(dialog.contentItem, name) }

    function test_plansWithoutFiles_data() {
        return [{ tag: "empty", plan: { files: [] } }, { tag: "missing", plan: {} }, { tag: "no plan", plan: null }]
    }
    function test_plansWithoutFiles(data) {
        show(data.plan, null)
        compare(dialog.remaining, 0)
        compare(scans().length, 0)
        compare(Quick.byName(dialog.contentItem, "manual-remaining").text, "0 left")
        verify(button("manual-continue").enabled)
        // Nothing to resume: continue only closes.
        dialog.continueInstallation()
        tryCompare(dialog, "visible", false, Quick.ms(5000))
    }

    function test_firstScanAdoptsTheFolder() {
        show(twoFiles, null)
        compare(answerScan({ directory: "/downloads", ready: ["constructor"] }), { versions: ["v1", "constructor"], directory: "" })
        compare(dialog.directory, "/downloads")
        compare(dialog.remaining, 1)
        // The next scan sends that folder and only the file still missing; an
        // empty folder in the reply keeps it, a reply without marks marks nothing.
        dialog.scan()
        compare(answerScan({ directory: "" }), { versions: ["v1"], directory: "/downloads" })
        compare(dialog.directory, "/downloads")
        compare(dialog.remaining, 1)
        // A version id named like an object member is not ready until marked.
        compare(dialog.ready["constructor"], true)
        compare(dialog.ready["toString"], undefined)
    }

    function test_pickersBlockAndCancel() {
        show(twoFiles, null)
        answerScan({ directory: "/downloads", ready: [] })
        const before = core.calls.length
        core.testPickAnswer = ""
        dialog.chooseFolder()
        dialog.supply(twoFiles.files[0])
        compare(core.calls.length, before, "cancelled pickers send nothing")
        compare(dialog.directory, "/downloads")
        core.testPickAnswer = "/elsewhere/ranger.jar"
        dialog.supply(twoFiles.files[0])
        const supply = Quick.lastCall("minecraft", "manual_download_supply")
        compare(supply.args.args, { versionId: "v1", path: "/elsewhere/ranger.jar" })
        verify(dialog.scanning)
        verify(!button("manual-scan").enabled)
        core.reply(supply.id, null)
        compare(dialog.ready["v1"], true)
        compare(dialog.scanning, false)
    }

    function test_failureStopsPolling() {
        show(twoFiles, null)
        answerScan(null, "The folder cannot be searched")
        compare(dialog.error, "The folder cannot be searched")
        const count = scans().length
        wait(2700)
        compare(scans().length, count, "no poll while an error shows")
        core.testPickAnswer = "/picked"
        dialog.chooseFolder()
        compare(dialog.error, "")
        compare(answerScan({ directory: "/picked", ready: [] }).directory, "/picked")
        tryVerify(() => scans().length === count + 2, Quick.ms(4000), "polling again once the error is gone")
    }

    function test_closingMidScanDropsTheAnswer() {
        let resumed = 0
        show(twoFiles, () => { ++resumed; return true })
        dialog.close()
        tryCompare(dialog, "visible", false, Quick.ms(5000))
        answerScan({ directory: "/downloads", ready: ["v1", "constructor"] })
        compare(dialog.remaining, 2)
        compare(dialog.directory, "")
        compare(dialog.resume, null)
        compare(resumed, 0)
    }

    function test_resume_data() {
        return [
            { tag: "sent again", answer: true, closes: true },
            { tag: "nothing said", answer: undefined, closes: true },
            { tag: "refused", answer: false, closes: false }
        ]
    }
    function test_resume(data) {
        let resumed = 0
        const retry = () => { ++resumed; return data.answer }
        show(twoFiles, retry)
        answerScan({ directory: "/downloads", ready: ["v1", "constructor"] })
        compare(dialog.remaining, 0)
        store.busy = true
        verify(!button("manual-continue").enabled)
        dialog.continueInstallation()
        compare(resumed, 0, "a busy store keeps continue off")
        store.busy = false
        verify(button("manual-continue").enabled)
        dialog.continueInstallation()
        compare(resumed, 1)
        if (data.closes) {
            tryCompare(dialog, "visible", false, Quick.ms(5000))
        } else {
            compare(dialog.error, "Start it again")
            verify(dialog.opened)
            compare(dialog.resume, retry)
        }
    }

    function test_newPlanWhileOpen() {
        show(twoFiles, null)
        answerScan({ directory: "/downloads", ready: ["v1"] })
        const count = scans().length
        show({ files: [twoFiles.files[0]] }, null)
        compare(dialog.remaining, 1, "a new plan starts without marks")
        compare(scans().length, count + 1, "an open dialog scans the new plan at once")
        compare(answerScan({ ready: [] }).directory, "")
    }

    function test_pageLinks_data() {
        return [
            { tag: "https", url: "https://files.example/ranger", opened: true },
            { tag: "https with port and query", url: "https://files.example:8443/a?b=c", opened: true },
            { tag: "http", url: "http://files.example/ranger", opened: false },
            { tag: "file", url: "file:///etc/passwd", opened: false },
            { tag: "script", url: "javascript:alert(1)", opened: false },
            { tag: "custom scheme", url: "vyn://open", opened: false },
            { tag: "unc path", url: "\\\\host\\share", opened: false },
            { tag: "no host", url: "https:///path", opened: false },
            { tag: "missing", url: undefined, opened: false }
        ]
    }
    function test_pageLinks(data) {
        show({ files: [{ versionId: "v1", title: "T", filename: "t.jar", url: data.url }] }, null)
        answerScan({ directory: "/d", ready: [] })
        journal.clear()
        mouseClick(button("manual-website"))
        const opened = journal.entries.filter(entry => entry.startsWith("openUrl:"))
        compare(opened.length, data.opened ? 1 : 0)
        compare(dialog.error !== "", !data.opened)
    }

    function test_longErrorStaysBounded() {
        show(twoFiles, null)
        answerScan(null, new Array(120).join("A long failure message. "))
        const notice = Quick.byName(dialog.contentItem, "manual-error")
        verify(notice.visible)
        verify(notice.height <= 153, "notice height " + notice.height)
        verify(dialog.height <= dialog.parent.height - 64)
        verify(button("manual-continue").y + button("manual-continue").height <= dialog.contentItem.height)
    }
}
