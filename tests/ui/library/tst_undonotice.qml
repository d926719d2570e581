import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The undo notice against a small store: its texts and icon per record, the
// buttons' states, and the record it keeps while it collapses.
TestCase {
    name: "UndoNotice"
    when: windowShown

    QtObject {
        id: fakeStore
        property var undoState: null
        property bool busy: false
        property bool running: false
        property int undone: 0
        readonly property QtObject library: QtObject {
            property bool undoBusy: false
            property string undoError: ""
        }
        readonly property QtObject requests: QtObject {
            function plural(key, count) { return fakeStore.t(key).replace("{count}", String(count)) }
        }
        function t(key) { return i18n.text(key) }
        function undoLast() { undone += 1 }
    }

    Component {
        id: noticeComponent
        UndoNotice {
            width: 600
            store: fakeStore
            showing: fakeStore.undoState !== null
        }
    }

    property var notice: null

    Window {
        id: host
        width: 700
        height: 300
        visible: true
    }

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
        fakeStore.undoState = null
        fakeStore.library.undoBusy = false
        fakeStore.busy = false
        fakeStore.running = false
        fakeStore.library.undoError = ""
        fakeStore.undone = 0
    }

    function cleanup() {
        if (notice)
            notice.destroy()
        notice = null
    }

    function create() {
        notice = createTemporaryObject(noticeComponent, host.contentItem)
        verify(notice)
        return notice
    }

    id: testCase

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
        fakeStore.undoState = data.record
        compare(Quick.byName(notice, "library-undo-icon").name, data.icon)
        compare(Quick.byName(notice, "library-undo-message").text, data.text())
        verify(data.text().indexOf("{") < 0)
    }

    function test_keepsTheLastRecordWhileCollapsing() {
        create()
        fakeStore.undoState = { kind: "deleted", name: "Alpha" }
        tryCompare(notice, "reveal", 1, Quick.ms(5000))
        verify(notice.implicitHeight > 24)
        verify(notice.clip)
        fakeStore.undoState = null
        compare(notice.displayed.name, "Alpha")
        verify(notice.visible)
        tryCompare(notice, "reveal", 0, Quick.ms(5000))
        verify(!notice.visible)
        compare(notice.implicitHeight, 0)
    }

    function test_createdWithARecord() {
        fakeStore.undoState = { kind: "order", name: "Beta" }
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
        fakeStore.undoState = { kind: "metadata", count: 2 }
        fakeStore.library.undoBusy = data.undoBusy
        fakeStore.busy = data.busy
        fakeStore.running = data.running
        tryCompare(notice, "reveal", 1, Quick.ms(5000))
        const undo = Quick.byName(notice, "library-undo")
        const close = Quick.byName(notice, "library-undo-close")
        compare(undo.enabled, data.undo)
        compare(undo.loading, data.undoBusy)
        compare(close.enabled, data.close)
        if (data.undo) {
            mouseClick(undo)
            compare(fakeStore.undone, 1)
        }
    }

    function test_closeClearsTheOffer() {
        create()
        fakeStore.undoState = { kind: "deleted", name: "Alpha" }
        fakeStore.library.undoError = "Could not undo"
        tryCompare(notice, "reveal", 1, Quick.ms(5000))
        mouseClick(Quick.byName(notice, "library-undo-close"))
        compare(fakeStore.undoState, null)
        compare(fakeStore.library.undoError, "")
        compare(fakeStore.undone, 0)
    }
}
