import QtQuick
import QtTest
import VynLauncher
import "SettingsFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The game section in the real window: the memory slider writes once per drag
// and once per key step, the Java field writes what was typed, and the game
// folder is one request per click.
TestCase {
    id: test
    name: "GameSettings"
    when: windowShown

    property var store: null
    property var page: null

    function open(settings, context) {
        store = Quick.createWindow()
        Fixture.answerContext(settings, Object.assign({ totalMemory: 12, gamePath: "/home/player/games" }, context || {}))
        tryVerify(() => store.visible, Quick.ms(5000))
        store.requestActivate()
        tryVerify(() => store.active, Quick.ms(5000))
        page = Fixture.openSettings(test, store, "game")
    }

    function init() {
        fakes.reset()
        i18n.useCatalogue("en")
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
        page = null
    }

    function item(name) {
        return Quick.byName(page, name)
    }

    function writes() {
        return Quick.calls("save_settings").map(call => call.args.settings)
    }

    // Where the slider's handle centre stands for a value.
    function handleX(slider, value) {
        return slider.leftPadding + 14 + (slider.availableWidth - 28) * (value - slider.from) / (slider.to - slider.from)
    }

    function typeText(text) {
        for (const c of text)
            fakes.keyClick(store, c === "/" ? Qt.Key_Slash : Qt.Key_A + c.charCodeAt(0) - 97)
    }

    function test_range_data() {
        return [
            { tag: "unknown", total: 0, top: 6, label: "\u2014 GB installed" },
            { tag: "3 GB", total: 3, top: 2, label: "3 GB installed" },
            { tag: "4 GB", total: 4, top: 2, label: "4 GB installed" },
            { tag: "8 GB", total: 8, top: 6, label: "8 GB installed" },
            { tag: "12 GB", total: 12, top: 10, label: "12 GB installed" },
            { tag: "18 GB", total: 18, top: 16, label: "18 GB installed" },
            { tag: "40 GB", total: 40, top: 16, label: "40 GB installed" },
        ]
    }

    function test_range(data) {
        open({ memory: 4 }, { totalMemory: data.total })
        const slider = item("game-memory")
        compare(slider.from, 2)
        compare(slider.to, data.top)
        compare(slider.value, Math.min(4, data.top))
        compare(item("game-memory-total").text, data.label)
    }

    function test_storedValueShown_data() {
        return [
            { tag: "absent", settings: {}, shows: 3, pressWrites: 3 },
            { tag: "zero", settings: { memory: 0 }, shows: 3, pressWrites: 3 },
            { tag: "same", settings: { memory: 3 }, shows: 3, pressWrites: undefined },
            { tag: "above the range", settings: { memory: 12 }, total: 8, shows: 6, pressWrites: 6 },
        ]
    }

    // Pressing and releasing the handle without moving writes only a different value.
    function test_storedValueShown(data) {
        open(data.settings, data.total ? { totalMemory: data.total } : {})
        const slider = item("game-memory")
        compare(slider.value, data.shows)
        compare(item("game-memory-value").text, data.shows + " GB")
        compare(writes().length, 0)
        Fixture.reveal(page, slider)
        const x = handleX(slider, slider.value)
        mousePress(slider, x, slider.height / 2)
        mouseRelease(slider, x, slider.height / 2)
        wait(50)
        compare(writes().map(w => w.memory), data.pressWrites === undefined ? [] : [data.pressWrites])
    }

    function test_dragWritesOnceOnRelease() {
        open({ memory: 4 })
        const slider = item("game-memory")
        Fixture.reveal(page, slider)
        const y = slider.height / 2
        mousePress(slider, handleX(slider, 4), y)
        mouseMove(slider, handleX(slider, 6), y)
        mouseMove(slider, handleX(slider, 7.4), y)
        // No snapping while held: the handle follows the pointer, the label rounds.
        verify(Math.abs(slider.position - 5.4 / 8) < 0.01, slider.position)
        compare(item("game-memory-value").text, "7 GB")
        mouseMove(slider, handleX(slider, 7.6), y)
        compare(item("game-memory-value").text, "8 GB")
        compare(writes().length, 0)
        mouseRelease(slider, handleX(slider, 7.6), y)
        wait(50)
        compare(writes().map(w => w.memory), [8])
        Fixture.confirmWrite(store)
        compare(slider.value, 8)
        wait(50)
        compare(writes().length, 1)
    }

    function test_keyStepsWriteEachStep() {
        open({ memory: 4 }, { totalMemory: 9 })
        const slider = item("game-memory")
        compare(slider.to, 7)
        slider.forceActiveFocus()
        for (const expected of [5, 6, 7]) {
            fakes.keyClick(store, Qt.Key_Right)
            compare(Quick.lastCall("save_settings").args.settings.memory, expected)
            Fixture.confirmWrite(store)
        }
        // At the upper bound a further step changes nothing and writes nothing.
        fakes.keyClick(store, Qt.Key_Right)
        wait(50)
        compare(writes().map(w => w.memory), [5, 6, 7])
    }

    function test_javaField() {
        open({})
        const field = item("game-java")
        compare(field.text, "")
        compare(field.placeholderText, i18n.text("settings.detectJava"))
        Fixture.reveal(page, field)
        mouseClick(field)
        verify(field.activeFocus)
        typeText("/opt/java")
        fakes.keyClick(store, Qt.Key_Return)
        compare(writes().map(w => w.javaPath), ["/opt/java"])
        Fixture.confirmWrite(store)
        // A second Return without a change writes nothing.
        fakes.keyClick(store, Qt.Key_Return)
        wait(50)
        compare(writes().length, 1)

        // Typing that is not finished gives way to the stored value on the next settings change.
        typeText("x")
        compare(field.text, "/opt/javax")
        store.saveSettings({ uiVolume: 40 })
        Fixture.confirmWrite(store)
        compare(field.text, "/opt/java")
        // ... and the field follows later answers again.
        store.saveSettings({ javaPath: "/usr/bin/java" })
        Fixture.confirmWrite(store)
        compare(field.text, "/usr/bin/java")

        // Emptying the field and leaving it clears the path.
        field.selectAll()
        fakes.keyClick(store, Qt.Key_Backspace)
        item("game-java-pick").forceActiveFocus()
        compare(Quick.lastCall("save_settings").args.settings.javaPath, "")
    }

    function test_javaPicker_data() {
        return [
            { tag: "cancelled", answer: "", writes: [] },
            { tag: "picked", answer: "/usr/lib/jvm/java-25/bin/java", writes: ["/usr/lib/jvm/java-25/bin/java"] },
        ]
    }

    function test_javaPicker(data) {
        open({ javaPath: "/old/java" })
        core.testPickAnswer = data.answer
        const button = item("game-java-pick")
        Fixture.reveal(page, button)
        mouseClick(button)
        verify(journal.entries.indexOf("core.pickJava:" + i18n.text("settings.chooseJava")) >= 0)
        compare(writes().map(w => w.javaPath), data.writes)
    }

    function test_switches_data() {
        return [
            { tag: "absent", key: "autoJoin", settings: {}, shown: false, writes: true },
            { tag: "not a boolean", key: "optimizationPack", settings: { optimizationPack: "true" }, shown: false, writes: true },
            { tag: "on", key: "autoJoin", settings: { autoJoin: true }, shown: true, writes: false },
        ]
    }

    function test_switches(data) {
        open(data.settings)
        const row = item("game-" + data.key)
        compare(row.value, data.shown)
        Fixture.reveal(page, row)
        mouseClick(row)
        compare(Quick.lastCall("save_settings").args.settings[data.key], data.writes)
        // The switch moves only with the answer.
        compare(row.value, data.shown)
        Fixture.confirmWrite(store)
        compare(row.value, data.writes)
    }

    function test_gameFolderOneRequestPerClick() {
        open({}, { gamePath: "/home/player/" + "very-long-folder-name/".repeat(12) + "games" })
        const row = item("game-folder")
        compare(item("game-folder-path").elide, Text.ElideMiddle)
        verify(item("game-folder-path").truncated)
        Fixture.reveal(page, row)
        mouseClick(row)
        mouseClick(row)
        const sent = Quick.calls("open_folder")
        compare(sent.length, 2)
        compare(sent[0].args, { target: "game" })
        core.reply(sent[0].id, null)
        compare(store.error, "")
    }

    // A failure of the folder request reaches the banner, but the busy flag of
    // another flow still waiting for its own answer stays set.
    function test_gameFolderFailureLeavesOtherBusy() {
        open({})
        store.busy = true
        let failed = ""
        store.request("instances", {}, function () {}, function (message) { failed = message })
        wait(0)
        const row = item("game-folder")
        Fixture.reveal(page, row)
        mouseClick(row)
        core.reply(Quick.lastCall("open_folder").id, null, "Cannot open the folder")
        compare(store.error, "Cannot open the folder")
        verify(store.busy)
        compare(failed, "")
        store.busy = false
    }
}
