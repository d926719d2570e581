import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The lower launch dock in the main window: when it shows, its two faces and
// heights, play and cancel; and the undo notice above it.
TestCase {
    name: "LaunchDock"
    when: windowShown

    property var store: null
    readonly property var fabric: ({ id: "f", name: "Fabric World", gameVersion: "1.21.1", versionLabel: "", loader: "fabric" })

    QtObject { id: sidebarStandIn }

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
    }

    function start(rows, width) {
        store = Quick.createWindow({ width: width || 1000, height: 700 })
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en", name: "Alex" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        const list = Quick.lastCall("minecraft", "list")
        verify(list, "no list request")
        core.reply(list.id, rows)
        verify(store.visible)
        // A still scene draws no frame unless one is asked for.
        store.update()
        waitForRendering(store.contentItem, Quick.ms(10000))
    }

    function dock() { return store.launchDock }
    // The dock's controls carry no names: found by what they show.
    function play() { return Quick.findItem(dock(), i => i.glyph === "play" && i.text === i18n.text("common.play")) }
    function cancelButton() { return Quick.findItem(dock(), i => i.glyph === "close" && i.hint === i18n.text("interface.cancelMinecraftDownload")) }

    function test_noInstance() {
        start([])
        verify(dock().visible)
        compare(dock().instanceName, i18n.text("copy.minecraftLauncher.selectOrCreateAnInstance"))
        verify(Quick.findItem(dock(), i => i.text === i18n.text("copy.minecraftLauncher.selectOrCreateAnInstance") && i.visible))
        verify(!play().enabled)
        compare(dock().versionLine(false), "")
        store.launching = true
        compare(dock().instanceName, i18n.text("copy.minecraftLauncher.selectOrCreateAnInstance"))
        compare(dock().versionLine(true), "")
    }

    function test_facesAndHeights() {
        start([fabric])
        const d = dock()
        compare(d.height, 56)
        compare(d.x, 109)
        compare(d.width, store.width - 135)
        compare(d.y, store.height - 56 - 12)
        compare(d.versionLine(false), "1.21.1 — fabric")
        verify(play().visible)
        verify(play().enabled)

        mouseClick(play())
        const launch = Quick.lastCall("minecraft", "launch")
        verify(launch)
        compare(launch.args.args, { id: "f" })
        verify(store.launching)
        tryVerify(() => d.height >= 112, Quick.ms(5000))
        compare(d.height, Math.max(112, d.progressStrip.implicitHeight + 30))
        compare(dock().versionLine(true), "1.21.1 — Fabric")
        verify(Quick.findItem(dock(), i => i.text === "1.21.1 — Fabric" && i.visible))
        verify(!play().visible)
        verify(cancelButton().visible)
        compare(d.progressStrip.active, true)
        core.push("progress", { stage: "Copying", transferred: 10, totalBytes: 100 })
        compare(d.progressStrip.ratio, 0.1)
    }

    function test_playDisabledWhileBusy() {
        start([fabric])
        store.busy = true
        verify(!play().enabled)
        store.busy = false
        verify(play().enabled)
    }

    // A failed cancel shows in the banner and leaves the launch its flags.
    function test_cancelAndItsFailure() {
        start([fabric])
        store.launchInstance(store.current)
        wait(0)
        verify(store.busy)
        mouseClick(cancelButton())
        const cancel = Quick.lastCall("cancel")
        verify(cancel)
        compare(cancel.args, {})
        core.reply(cancel.id, null, "Nothing to cancel")
        compare(store.error, "Nothing to cancel")
        verify(store.busy)
        verify(store.launching)
        core.reply(Quick.lastCall("minecraft", "launch").id, null, "")
        verify(!store.busy)
        verify(!store.launching)
    }

    function test_visibility_data() {
        return [
            { tag: "library", width: 1000, sidebar: false, view: "library", detail: false, launching: false, shown: true },
            { tag: "library with sidebar", width: 1180, sidebar: true, view: "library", detail: false, launching: false, shown: false },
            { tag: "sidebar while launching", width: 1180, sidebar: true, view: "library", detail: false, launching: true, shown: true },
            { tag: "narrow with sidebar place", width: 1179, sidebar: true, view: "library", detail: false, launching: false, shown: true },
            { tag: "instance page", width: 1000, sidebar: false, view: "library", detail: true, launching: false, shown: false },
            { tag: "instance page launching", width: 1000, sidebar: false, view: "library", detail: true, launching: true, shown: true },
            { tag: "catalogue", width: 1000, sidebar: false, view: "catalog", detail: false, launching: false, shown: true },
            { tag: "settings", width: 1000, sidebar: false, view: "settings", detail: false, launching: false, shown: false },
        ]
    }

    function test_visibility(data) {
        start([fabric], data.width)
        if (data.sidebar)
            store.library.sidebar = sidebarStandIn
        store.view = data.view
        store.detail = data.detail
        store.launching = data.launching
        compare(dock().visible, data.shown)
    }

    function test_undoNoticeAboveTheDock() {
        start([fabric])
        const notice = store.undoNotice
        verify(notice)
        verify(!notice.visible)
        store.undoState = { kind: "deleted", name: "Fabric World" }
        verify(notice.showing)
        tryCompare(notice, "reveal", 1, Quick.ms(5000))
        compare(notice.x, 109)
        compare(notice.width, Math.min(760, store.width - 135))
        compare(notice.y + notice.height + 12, store.lowerDockTop)
        verify(notice.y + notice.height < dock().y)
        compare(store.workAreaBottom, notice.y - 12)

        store.launching = true
        verify(!notice.showing)
        tryVerify(() => !notice.visible, Quick.ms(5000))
        store.launching = false
        verify(notice.showing)
    }
}
