import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

Item {
    id: root
    width: 600
    height: 300

    Component { id: cardComponent; TransferProgress { x: 20; y: 20; width: 400 } }
    Component { id: spyComponent; SignalSpy {} }

    TestCase {
        name: "TransferProgress"
        when: windowShown

        function part(card, name) { return findChild(card, name) }
        function fill(card) { return part(card, "transfer-fill") }
        function bar(card) { return part(card, "transfer-bar") }
        function sliding(card) { return card.resources.find(r => r.objectName === "transfer-sliding") }

        function init() { UiMotion.enabled = false }
        function cleanup() {
            UiMotion.enabled = true
            const window = Window.window
            if (!window.visible) {
                window.show()
                window.requestActivate()
            }
        }

        function test_bytes_data() {
            const MB = 1048576
            return [
                { tag: "nothing", n: 0, text: "0 KB" },
                { tag: "just under half a kilobyte", n: 511, text: "0 KB" },
                { tag: "half a kilobyte rounds up", n: 512, text: "1 KB" },
                { tag: "one byte under a megabyte", n: MB - 1, text: "1024 KB" },
                { tag: "one megabyte", n: MB, text: "1.0 MB" },
                { tag: "one and a half", n: 1572864, text: "1.5 MB" },
                { tag: "exact half of a tenth", n: 1.25 * MB, text: "1.3 MB" },
                { tag: "1.45 stored a hair below the half", n: 1.45 * MB, text: "1.5 MB" },
                { tag: "4.35 stored a hair below the half", n: 4.35 * MB, text: "4.4 MB" },
                { tag: "a byte below 1.45", n: 1520435, text: "1.4 MB" },
                { tag: "a gigabyte", n: 1024 * MB, text: "1024.0 MB" },
                { tag: "missing", n: undefined, text: "0 KB" },
                { tag: "not a number", n: NaN, text: "0 KB" },
                { tag: "text", n: "2048", text: "0 KB" }
            ]
        }

        function test_bytes(data) {
            const card = createTemporaryObject(cardComponent, root)
            compare(card.bytes(data.n), data.text)
        }

        // Each row: a progress record and what the card shows for it (percent null:
        // no percentage and an indeterminate bar).
        function test_record_data() {
            return [
                { tag: "empty", value: {}, fraction: -1, percent: null, amounts: "", stage: "Downloads" },
                { tag: "null", value: null, fraction: -1, percent: null, amounts: "", stage: "Downloads" },
                { tag: "items", value: { totalBytes: 0, total: 4, done: 1 }, fraction: 0.25, percent: "25%", amounts: "1 / 4" },
                { tag: "bytes beat items", value: { transferred: 524288, totalBytes: 1048576, done: 3, total: 4 },
                  fraction: 0.5, percent: "50%", amounts: "512 KB / 1.0 MB" },
                { tag: "bytes without transferred", value: { totalBytes: 2097152 }, fraction: 0, percent: "0%", amounts: "0 KB / 2.0 MB" },
                { tag: "items without done", value: { total: 3 }, fraction: 0, percent: "0%", amounts: "0 / 3" },
                { tag: "text count", value: { transferred: "12", totalBytes: 100 }, fraction: 0, percent: "0%", amounts: "0 KB / 0 KB" },
                { tag: "total not a number", value: { done: 1, total: NaN }, fraction: -1, percent: null, amounts: "" },
                { tag: "percent half stored below", value: { done: 57, total: 200 }, fraction: 0.285, percent: "29%", amounts: "57 / 200" },
                { tag: "past the total", value: { done: 5, total: 4 }, fraction: 1.25, percent: "125%", amounts: "5 / 4" },
                { tag: "stage and detail", value: { stage: "Installing <b>Fabric</b>", detail: "mods/sodium.jar", done: 0, total: 2 },
                  fraction: 0, percent: "0%", amounts: "0 / 2", stage: "Installing <b>Fabric</b>", detail: "mods/sodium.jar" }
            ]
        }

        function test_record(data) {
            const card = createTemporaryObject(cardComponent, root, { value: data.value })
            fuzzyCompare(card.fraction, data.fraction, 1e-9)
            const percent = part(card, "transfer-percent")
            compare(percent.visible, data.percent !== null)
            if (data.percent !== null)
                compare(percent.text, data.percent)
            compare(part(card, "transfer-amounts").text, data.amounts)
            const stage = part(card, "transfer-stage")
            compare(stage.text, data.stage || "Downloads")
            compare(stage.textFormat, Text.PlainText)
            compare(part(card, "transfer-detail").text, data.detail || "")
            compare(bar(card).indeterminate, data.fraction < 0)
            compare(bar(card).value, Math.max(0, Math.min(1, data.fraction)))
            const share = data.fraction < 0 ? 0.22 : Math.min(1, data.fraction)
            fuzzyCompare(fill(card).width, bar(card).width * share, 0.01)
            compare(bar(card).width, 400 - 28)
            compare(bar(card).height, 5)
            compare(fill(card).height, 5)
        }

        function test_cancel() {
            const card = createTemporaryObject(cardComponent, root, { value: { done: 1, total: 2, stage: "Mods" } })
            const button = part(card, "transfer-cancel")
            verify(!button.visible)
            card.cancellable = true
            verify(button.visible)
            compare(button.hint, "Cancel download")
            compare(button.glyph, "close")
            compare(button.width, 28)
            const spy = createTemporaryObject(spyComponent, root, { target: card, signalName: "cancelled" })
            mouseClick(button)
            compare(spy.count, 1)
            compare(card.fraction, 0.5)
            compare(part(card, "transfer-stage").text, "Mods")
            verify(button.visible)
        }

        function test_leavingIndeterminate() {
            UiMotion.enabled = true
            const card = createTemporaryObject(cardComponent, root)
            verify(card.sliding)
            tryVerify(() => fill(card).x > 20, Quick.ms(2000), "the segment slides")
            card.value = { done: 1, total: 10 }
            verify(!card.sliding)
            compare(fill(card).x, 0)
            fuzzyCompare(fill(card).width, bar(card).width * 0.1, 0.01)
            wait(50)
            compare(fill(card).x, 0, "no sliding once determinate")
        }

        function test_slidingStopsAndStartsOver() {
            UiMotion.enabled = true
            const card = createTemporaryObject(cardComponent, root)
            tryVerify(() => fill(card).x > 20, Quick.ms(2000))
            UiMotion.enabled = false
            verify(!sliding(card).running)
            const stopped = fill(card).x
            verify(stopped > 0)
            wait(60)
            compare(fill(card).x, stopped, "stays where it stands")
            UiMotion.enabled = true
            verify(sliding(card).running)
            verify(fill(card).x < stopped, "starts over from the left edge")

            tryVerify(() => fill(card).x > 20, Quick.ms(2000))
            const window = Window.window
            window.hide()
            tryVerify(() => !card.sliding, Quick.ms(2000))
            const hidden = fill(card).x
            wait(60)
            compare(fill(card).x, hidden)
            window.show()
            window.requestActivate()
            tryVerify(() => card.sliding, Quick.ms(2000))
            verify(fill(card).x < hidden)

            card.visible = false
            verify(!sliding(card).running)
        }

        function test_texts() {
            const card = createTemporaryObject(cardComponent, root)
            compare(card.implicitHeight, 104)
            compare(card.radius, 12)
            UiTheme.settings = { corners: "square" }
            compare(card.radius, 3)
            UiTheme.settings = {}
            compare(part(card, "transfer-detail").elide, Text.ElideMiddle)
            i18n.useCatalogue("ru")
            compare(part(card, "transfer-stage").text, "Загрузки")
            card.value = { transferred: 1048576, totalBytes: 3145728 }
            compare(part(card, "transfer-amounts").text, "1.0 МБ / 3.0 МБ")
            i18n.useCatalogue("en")
            compare(part(card, "transfer-amounts").text, "1.0 MB / 3.0 MB")
        }
    }
}
