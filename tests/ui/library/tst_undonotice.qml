import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The undo notice over the real window and the fake core: its texts and icon
// per record, the buttons' states, and the record it keeps while it collapses.
TestCase {
    id: testCase
    name: "UndoNotice"
    when: windowShown

    property var store: null

    Component {
        id: noticeComponent
        UndoNotice {
            width: 600
            store: testCase.store
            showing: testCase.store.undoState !== null
        }
    }

    property var notice: null

    Window {
        id: stage
        width: 700
        height: 300
        visible: true
    }

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
        store = Quick.createWindow({ width: 700, height: 500 })
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        core.reply(Quick.lastCall("minecraft", "list").id, [])
        store.undoState = null
    }

    function cleanup() {
        // The notice goes before the window it reads.
        if (notice)
            notice.destroy()
        notice = null
        tryVerify(() => stage.contentItem.children.length === 0, Quick.ms(5000))
        if (store)
            store.destroy()
        store = null
    }

    function create() {
        notice = noticeComponent.createObject(stage.contentItem)
        verify(notice)
        return notice
    }

    function test_texts_data() {
        return [
            { tag: "metadata", record: { kind: "metadata", count: 3 }, icon: "folder",
              text: () => i18n.text("library.updatedCount").replace("{count}", "3") },
            { tag: "deleted", record: { kind: "deleted", name: "Alpha" }, icon: "trash",
              text: () => i18n.text("recovery.removed").replace("{name}", "Alpha") },
            { tag: "order", record: { kind: "order", name: "Beta" }, icon: "folder",
              text: () => i18n.text("recovery.moved").replace("{name}", "Beta") },
            { tag: "group", record: { kind: "group", name: "Gamma" }, icon: "folder",
              text: () => i18n.text("recovery.moved").replace("{name}", "Gamma") },
        ]
    }

    function test_texts(data) {
        create()
        verify(!notice.visible)
        store.undoState = data.record
        compare(Quick.byName(notice, "library-undo-icon").name, data.icon)
        compare(Quick.byName(notice, "library-undo-message").text, data.text())
        verify(data.text().indexOf("{") < 0)
    }

    function test_keepsTheLastRecordWhileCollapsing() {
        create()
        store.undoState = { kind: "deleted", name: "Alpha" }
        tryCompare(notice, "reveal", 1, Quick.ms(5000))
        verify(notice.implicitHeight > 24)
        verify(notice.clip)
        store.undoState = null
        compare(notice.displayed.name, "Alpha")
        verify(notice.visible)
        tryCompare(notice, "reveal", 0, Quick.ms(5000))
        verify(!notice.visible)
        compare(notice.implicitHeight, 0)
    }

    function test_createdWithARecord() {
        store.undoState = { kind: "order", name: "Beta" }
        create()
        compare(notice.displayed.name, "Beta")
        compare(Quick.byName(notice, "library-undo-message").text, i18n.text("recovery.moved").replace("{name}", "Beta"))
    }

    function test_buttons_data() {
        return [
            { tag: "free", undoBusy: false, busy: false, running: false, undo: true, close: true },
            { tag: "undo running", undoBusy: true, busy: false, running: false, undo: false, close: false },
            { tag: "busy", undoBusy: false, busy: true, running: false, undo: false, close: true },
            { tag: "game running", undoBusy: false, busy: false, running: true, undo: false, close: true },
        ]
    }

    function test_buttons(data) {
        create()
        store.undoState = { kind: "metadata", count: 2 }
        store.library.undoBusy = data.undoBusy
        store.busy = data.busy
        store.running = data.running
        tryCompare(notice, "reveal", 1, Quick.ms(5000))
        const undo = Quick.byName(notice, "library-undo")
        const close = Quick.byName(notice, "library-undo-close")
        compare(undo.enabled, data.undo)
        compare(undo.loading, data.undoBusy)
        compare(close.enabled, data.close)
        if (data.undo) {
            mouseClick(undo)
            compare(store.library.undoBusy, true)
            compare(Quick.calls("minecraft", "library_undo").length, 1)
        }
    }

    function test_closeClearsTheOffer() {
        create()
        store.undoState = { kind: "deleted", name: "Alpha" }
        store.library.undoError = "Could not undo"
        tryCompare(notice, "reveal", 1, Quick.ms(5000))
        mouseClick(Quick.byName(notice, "library-undo-close"))
        compare(store.undoState, null)
        compare(store.library.undoError, "")
        compare(Quick.calls("minecraft", "recovery_restore").length, 0)
    }
}
