import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The add-ons page over the window's settings queue and the fake core: locked
// keys, writes released by their own answers, failures and the folder button.
Item {
    id: root
    width: 1100
    height: 900

    Component { id: pageComponent; VynAddons { anchors.fill: parent } }

    TestCase {
        name: "VynAddons"
        when: windowShown

        property var store: null
        property var settings: ({})

        function init() {
            fakes.reset()
            verify(i18n.useCatalogue("en"))
            store = Quick.createWindow({ width: 1000, height: 700 })
            settings = { onboardingComplete: true, intro: false, language: "en", name: "Steve" }
            Fixture.answerContext({ settings: settings })
            tryCompare(store, "settingsReady", true, Quick.ms(5000))
        }

        function cleanup() {
            if (store)
                store.destroy()
            store = null
        }

        function page(width) {
            const item = createTemporaryObject(pageComponent, root, { store: store })
            if (width) {
                item.anchors.fill = undefined
                item.width = width
                item.height = 900
            }
            waitForRendering(item, Quick.ms(5000))
            return item
        }
        function saves() { return Quick.calls("save_settings") }
        function answerSave(call, patch) {
            settings = Object.assign({}, call.args.settings, patch || {})
            core.reply(call.id, settings)
        }
        function control(item, key) { return Quick.byName(item, "vyn-addon-" + key) }

        function test_absentKeysReadOffAndOneWriteEach() {
            const item = page()
            const keys = ["optimizationPack"].concat(item.addons.map(a => a.key))
            compare(keys.length, 9)
            for (const key of keys) {
                const found = control(item, key)
                verify(found, key)
                compare(key === "optimizationPack" ? found.checked : found.value, false)
            }
            compare(control(item, "punchy").label, "Punchy!")
            compare(control(item, "optimizationPack").Accessible.role, Accessible.CheckBox)
            compare(control(item, "optimizationPack").Accessible.name, i18n.text("settings.optimization"))

            const before = saves().length
            mouseClick(control(item, "punchy"))
            compare(saves().length, before + 1)
            const sent = saves()[saves().length - 1].args.settings
            compare(sent.punchy, true)
            compare(sent.name, "Steve")
            for (const key of keys.filter(k => k !== "punchy"))
                verify(sent[key] === undefined, key + " is not written")
        }

        function test_lockedKeyIgnoresSecondClick() {
            const item = page()
            const row = control(item, "punchy")
            mouseClick(row)
            verify(item.pending.punchy)
            verify(!row.enabled)
            compare(row.value, false, "the row shows the stored value while the write is under way")
            const before = saves().length
            item.update("punchy", true)
            mouseClick(row)
            compare(saves().length, before)
            answerSave(saves()[before - 1])
            verify(!item.pending.punchy)
            verify(row.enabled)
            compare(row.value, true)
        }

        // Two keys go out one after the other; each is released by its own answer.
        function test_twoKeysSerialised() {
            const item = page()
            const start = saves().length
            const seen = [item.pending]
            mouseClick(control(item, "betterF3"))
            seen.push(item.pending)
            mouseClick(control(item, "optimizationPack"))
            seen.push(item.pending)
            verify(seen[0] !== seen[1] && seen[1] !== seen[2], "pending is replaced, never changed in place")
            compare(Object.keys(seen[0]).length, 0)
            compare(saves().length, start + 1)
            verify(item.pending.betterF3 && item.pending.optimizationPack)

            answerSave(saves()[start])
            verify(!item.pending.betterF3)
            verify(item.pending.optimizationPack)
            compare(saves().length, start + 2)
            compare(saves()[start + 1].args.settings.optimizationPack, true)
            compare(saves()[start + 1].args.settings.betterF3, true)
            compare(control(item, "optimizationPack").checked, false)

            answerSave(saves()[start + 1])
            verify(!item.pending.optimizationPack)
            compare(control(item, "optimizationPack").checked, true)
            tryCompare(Quick.byName(item, "vyn-addon-knob"), "x", 21, Quick.ms(5000))
        }

        function test_failure_data() {
            return [
                { tag: "refused", error: "Disk is full" },
                { tag: "core stopped", error: "The core has stopped" },
            ]
        }

        // A failed write keeps the position, shows its text, and the next write clears it.
        function test_failure(data) {
            const item = page()
            mouseClick(control(item, "modMenu"))
            const call = saves()[saves().length - 1]
            core.reply(call.id, null, data.error)
            verify(!item.pending.modMenu)
            verify(control(item, "modMenu").enabled)
            compare(control(item, "modMenu").value, false)
            const line = Quick.byName(item, "vyn-addons-error")
            verify(line.visible)
            verify(line.text.indexOf(data.error) >= 0, line.text)
            verify(Qt.colorEqual(line.color, UiTheme.danger))
            compare(store.settings.modMenu, undefined)

            mouseClick(control(item, "authMe"))
            compare(item.error, "")
            verify(!line.visible)
        }

        function test_folderButton() {
            const item = page()
            mouseClick(Quick.byName(item, "vyn-addons-folder"))
            const call = Quick.lastCall("open_folder")
            compare(call.args.target, "disabledMods")
            core.reply(call.id, null, "No such folder")
            verify(item.error.indexOf("No such folder") >= 0, item.error)
            compare(store.error, "", "the page shows its own failure")
        }

        function test_narrowPageHasNoIconWell_data() {
            return [{ tag: "799", width: 799, well: false }, { tag: "800", width: 800, well: true }]
        }

        function test_narrowPageHasNoIconWell(data) {
            const item = page(data.width)
            compare(Quick.byName(item, "vyn-addons-well").visible, data.well)
            const rows = item.addons.map(a => control(item, a.key))
            const xs = new Set(rows.map(r => Math.round(r.mapToItem(item, 0, 0).x)))
            compare(xs.size, 2, "two columns")
        }
    }
}
