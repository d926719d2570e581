import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The launch inspector over the real store and the fake core.
TestCase {
    id: testCase
    name: "LaunchInspector"
    when: windowShown

    readonly property var alpha: ({ id: "alpha", name: "Alpha", memory: 4, width: 1280, height: 720, color: "mint" })

    property var store: null
    property var popup: null
    property var anchor: null
    property int settledCount: 0

    function init() {
        fakes.reset()
        i18n.messages = {}
        store = Quick.createWindow({ width: 1000, height: 700 })
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, name: "Steve" }, totalMemory: 16 })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        store.reload()
        core.reply(Quick.lastCall("minecraft", "list").id, [alpha])
        compare(store.current.id, "alpha")
        popup = store.ensureLaunchInspector()
        verify(popup)
        settledCount = 0
        popup.renderSettled.connect(() => settledCount += 1)
        anchor = Qt.createQmlObject("import QtQuick; Item { width: 40; height: 30 }", store.contentItem)
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
        popup = null
        anchor = null
    }

    function storageCall() { return Quick.lastCall("minecraft", "storage") }
    function item(name) { return Quick.byName(popup.contentItem, name) }

    function openAndAnswer(report) {
        popup.openAt(anchor)
        tryCompare(popup, "opened", true, Quick.ms(5000))
        core.reply(storageCall().id, report)
    }

    function test_noInstanceNothingOpensNorIsSent() {
        store.reload()
        core.reply(Quick.lastCall("minecraft", "list").id, [])
        compare(store.current, null)
        const before = Quick.calls("minecraft", "storage").length
        popup.openAt(anchor)
        verify(!popup.visible)
        compare(Quick.calls("minecraft", "storage").length, before)
    }

    function test_storageBarDropsZeroAndNamesUnknownKinds() {
        openAndAnswer({ total: 400, incomplete: true,
                        categories: [{ kind: "mods", bytes: 300 }, { kind: "worlds", bytes: 0 }, { kind: "crash-reports", bytes: 100, extra: 7 }] })
        const shown = popup.categories()
        compare(shown.length, 2)
        compare(shown[1].nameKey, "storage.other")
        compare(shown[1].extra, 7)
        const segments = Quick.findAll(popup.contentItem, i => i.objectName === "launch-inspector-segment")
        compare(segments.length, 2)
        compare(Quick.findAll(popup.contentItem, i => i.objectName === "launch-inspector-legend-entry").length, 2)
        const track = segments[0].parent.parent
        fuzzyCompare(segments[0].width, track.width * 0.75, 0.01)
        fuzzyCompare(segments[1].width, track.width * 0.25, 0.01)
        verify(Qt.colorEqual(segments[0].color, "#7197ff"))
        verify(Qt.colorEqual(segments[1].color, "#687582"))
        compare(item("launch-inspector-storage").text, "storage.atLeast" + store.fileSize(400))
    }

    function test_memoryBar_data() {
        return [
            { tag: "a quarter", memory: 4, total: 16, fraction: 0.25, available: "16" },
            { tag: "more than the machine", memory: 20, total: 16, fraction: 1, available: "16" },
            { tag: "machine unknown", memory: 4, total: 0, fraction: 1, available: "—" },
            { tag: "nothing asked", memory: 0, total: 0, fraction: 0, available: "—" }
        ]
    }

    function test_memoryBar(data) {
        i18n.messages = { "instances.availableMemory": "{count} {unit} here", "units.gb": "GB" }
        store.totalMemory = data.total
        store.reload()
        core.reply(Quick.lastCall("minecraft", "list").id, [Object.assign({}, alpha, { memory: data.memory })])
        openAndAnswer({ total: 0, categories: [] })
        compare(popup.memoryFraction(), data.fraction)
        compare(item("launch-inspector-available").text, data.available + " GB here")
    }

    function test_renderSettledOnceWhicheverComesLast() {
        // The report before the opening has finished.
        popup.openAt(anchor)
        core.reply(storageCall().id, { total: 1, categories: [] })
        compare(settledCount, 0)
        tryCompare(popup, "opened", true, Quick.ms(5000))
        compare(settledCount, 1)
        popup.close()
        tryVerify(() => store.surfaces.launchInspector === null, Quick.ms(5000))
        popup = store.ensureLaunchInspector()
        popup.renderSettled.connect(() => settledCount += 1)
        // The report after it; a failure settles too, and a late answer of the first opening changes nothing.
        popup.openAt(anchor)
        tryCompare(popup, "opened", true, Quick.ms(5000))
        wait(50)
        compare(settledCount, 1)
        core.reply(storageCall().id, null, "no disk")
        compare(settledCount, 2)
        verify(popup.storageFailed)
        compare(item("launch-inspector-storage").text, "storage.unavailable")
    }

    function test_secondOpeningIgnoresTheFirstAnswer() {
        popup.openAt(anchor)
        const first = storageCall().id
        popup.openAt(anchor)
        core.reply(first, { total: 999, categories: [] })
        compare(popup.storage, null)
        core.reply(storageCall().id, { total: 5, categories: [] })
        compare(popup.storage.total, 5)
    }

    function test_placementStaysInside_data() {
        return [
            { tag: "right edge", x: 970, y: 40, right: true },
            { tag: "low", x: 400, y: 690, right: false }
        ]
    }

    function test_placementStaysInside(data) {
        anchor.x = data.x
        anchor.y = data.y
        openAndAnswer({ total: 0, categories: [] })
        const parentItem = popup.parent
        if (data.right)
            compare(popup.x, parentItem.width - popup.width - 14)
        else
            compare(popup.y, Math.max(14, parentItem.height - popup.height - 14))
        verify(popup.y >= 14 && popup.y + popup.height <= parentItem.height - 14 + 0.5)
    }

    function test_modsStripAndCount() {
        openAndAnswer({ total: 0, categories: [] })
        compare(item("launch-inspector-mod-count").text, "copy.minecraftLauncher.modsPrefix0")
    }
}
