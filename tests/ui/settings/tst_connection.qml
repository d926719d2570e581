import QtQuick
import QtTest
import VynLauncher
import "SettingsFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The connection section in the settings page and in a host of its own: the
// region pick, the limits' one write per gesture and the region request.
TestCase {
    id: test
    name: "ConnectionSection"
    when: windowShown

    property var store: null
    property var page: null
    property var section: null

    function init() {
        fakes.reset()
        i18n.useCatalogue("en")
    }

    function cleanup() {
        if (section && !page)
            section.destroy()
        if (store)
            store.destroy()
        store = null
        page = null
        section = null
    }

    function open(settings) {
        store = Quick.createWindow()
        // The product mode's own start-up detection is not this page's request.
        store.vynMode = null
        Fixture.answerContext(settings)
        tryVerify(() => store.visible, Quick.ms(5000))
        store.requestActivate()
        tryVerify(() => store.active, Quick.ms(5000))
        page = Fixture.openSettings(test, store, "connection")
        tryVerify(() => page.connectionPage !== null, Quick.ms(5000))
        section = page.connectionPage
    }

    function item(name) {
        return Quick.byName(section, name)
    }

    function answerRegion(country) {
        Quick.answer("launcher_region", undefined, country === undefined ? {} : { country: country })
    }

    function writes() {
        return Quick.calls("save_settings")
    }

    function test_regionPick_data() {
        return [
            { tag: "stored", settings: { regionCountry: "PL" }, detected: "KZ", country: "PL" },
            { tag: "detected", settings: {}, detected: "KZ", country: "KZ" },
            { tag: "detected outside the list", settings: {}, detected: "FR", country: "US" },
            { tag: "nothing detected", settings: {}, detected: undefined, country: "US" },
        ]
    }

    function test_regionPick(data) {
        open(data.settings)
        compare(Quick.lastCall("launcher_region").args, { refresh: false })
        answerRegion(data.detected)
        item("connection-region").chosen("manual")
        const written = Quick.lastCall("save_settings").args.settings
        compare(written.regionMode, "manual")
        compare(written.regionCountry, data.country)
        // Rows follow the store only once the core answered.
        verify(!item("connection-country").visible)
        Fixture.confirmWrite(store)
        verify(item("connection-country").visible)
        verify(!item("connection-detected").visible)
        compare(item("connection-country").value, data.country)
        // Back to automatic carries the country again; the same pick still writes.
        item("connection-region").chosen("auto")
        compare(Quick.lastCall("save_settings").args.settings.regionCountry, data.country)
        Fixture.confirmWrite(store)
        item("connection-region").chosen("auto")
        compare(writes().length, 3)
    }

    function test_detectedText() {
        open({})
        compare(item("connection-detected").text, "Country: " + i18n.text("common.unknown"))
        answerRegion("FR")
        compare(item("connection-detected").text, "Country: FR")
        mouseClick(item("connection-check"))
        compare(Quick.lastCall("launcher_region").args, { refresh: true })
        verify(!item("connection-check").enabled)
        answerRegion("DE")
        compare(item("connection-detected").text, "Country: " + i18n.text("countries.DE"))
    }

    function test_regionRequestGuardAndFailure() {
        open({})
        compare(Quick.calls("launcher_region").length, 1)
        // Back to the section while the request is pending: no second one.
        page.section = "launcher"
        page.section = "connection"
        compare(Quick.calls("launcher_region").length, 1)
        const generation = section.generation
        core.reply(Quick.lastCall("launcher_region").id, null, "offline")
        compare(section.error, "offline")
        verify(item("connection-error").visible)
        compare(section.region, {})
        section.check(true)
        compare(section.generation, generation + 1)
        compare(section.error, "")
        verify(page.keepAlive)
        answerRegion("UA")
        verify(!page.keepAlive)
    }

    function test_storedLimits_data() {
        return [
            { tag: "missing", stored: undefined, shown: 6 },
            { tag: "zero", stored: 0, shown: 6 },
            { tag: "above the range", stored: 20, shown: 16 },
            { tag: "in range", stored: 3, shown: 3 },
        ]
    }

    function test_storedLimits(data) {
        open({ concurrentDownloads: data.stored })
        compare(item("connection-download-limit-slider").value, data.shown)
        compare(item("connection-download-limit-badge").text, String(data.shown))
        compare(writes().length, 0)
    }

    function test_homeAndEnd_data() {
        return [
            { tag: "home", stored: 5, key: Qt.Key_Home, written: 1 },
            { tag: "end", stored: 5, key: Qt.Key_End, written: 16 },
            { tag: "home at 1", stored: 1, key: Qt.Key_Home, written: undefined },
            { tag: "end at 16", stored: 16, key: Qt.Key_End, written: undefined },
        ]
    }

    function test_homeAndEnd(data) {
        open({ concurrentWrites: data.stored })
        const slider = item("connection-write-limit-slider")
        slider.forceActiveFocus()
        fakes.keyClick(store, data.key)
        compare(writes().length, data.written === undefined ? 0 : 1)
        if (data.written !== undefined)
            compare(Quick.lastCall("save_settings").args.settings.concurrentWrites, data.written)
        // A plain step is written at once.
        if (data.written === undefined) {
            fakes.keyClick(store, data.key === Qt.Key_Home ? Qt.Key_Right : Qt.Key_Left)
            compare(writes().length, 1)
        }
    }

    function test_dragWritesOnce() {
        open({ concurrentDownloads: 6 })
        const slider = item("connection-download-limit-slider")
        Fixture.reveal(page, slider)
        const y = slider.height / 2
        const at = f => slider.leftPadding + 14 + (slider.availableWidth - 28) * f
        mousePress(slider, at(5 / 15), y)
        mouseMove(slider, at(8 / 15), y)
        mouseMove(slider, at(12 / 15), y)
        verify(slider.pressed)
        compare(item("connection-download-limit-badge").text, "13")
        compare(writes().length, 0)
        mouseRelease(slider, at(12 / 15), y)
        compare(writes().length, 1)
        compare(Quick.lastCall("save_settings").args.settings.concurrentDownloads, 13)
        // Everything waits while the write is in flight.
        verify(!slider.enabled)
        verify(!item("connection-check").enabled)
        Fixture.confirmWrite(store)
        compare(slider.value, 13)
        // A drag that ends where it started writes nothing.
        mousePress(slider, at(12 / 15), y)
        mouseMove(slider, at(3 / 15), y)
        mouseMove(slider, at(12 / 15), y)
        mouseRelease(slider, at(12 / 15), y)
        compare(writes().length, 1)
    }

    function test_failedWriteBringsTheSliderBack() {
        open({ concurrentDownloads: 6 })
        const slider = item("connection-download-limit-slider")
        slider.forceActiveFocus()
        fakes.keyClick(store, Qt.Key_Right)
        compare(slider.value, 7)
        Fixture.failWrite(store, "read-only home")
        compare(page.error, "read-only home")
        compare(slider.value, 6)
    }

    // The first-run dialog's way of hosting it: its own saving flag and layer.
    Component {
        id: hostComponent

        Item {
            property alias connection: hosted
            property bool busy: false
            property var patches: []
            width: 800
            height: 900

            ConnectionSettings {
                id: hosted
                width: parent.width
                store: test.store
                saving: parent.busy
                overlayLayer: 41
                onChanged: patch => parent.patches = parent.patches.concat([patch])
            }
        }
    }

    function test_ownHost() {
        store = Quick.createWindow()
        Fixture.answerContext({})
        tryVerify(() => store.visible, Quick.ms(5000))
        const host = createTemporaryObject(hostComponent, store.contentItem)
        section = host.connection
        // Created inactive, it asks nothing until shown.
        compare(Quick.calls("launcher_region").length, 0)
        section.active = true
        compare(Quick.calls("launcher_region").length, 1)
        answerRegion("RU")
        item("connection-route").chosen("direct")
        compare(host.patches, [{ mirrorMode: "direct" }])
        compare(writes().length, 0)
        host.busy = true
        for (const name of ["connection-region-choice", "connection-route-choice", "connection-download-limit-slider",
                            "connection-write-limit-slider", "connection-check"])
            verify(!item(name).enabled, name)
        compare(section.overlayLayer, 41)
        section = null
    }
}
