import QtQuick
import QtTest
import VynLauncher
import "../support/QuickFixture.js" as Quick

// Figures, not checks: the updates tab with 12 and with 300 releases. Run
// through `tools/bench vyn-updates`; prints "BENCH vyn-updates ..." lines: the
// time to open the tab, the p95 frame interval while it scrolls, the cards
// alive against those in view, and the distinct posters decoded.
Item {
    id: root
    width: 1280
    height: 840

    Rectangle { anchors.fill: parent; color: UiTheme.base }

    // The window over the fake core (not started) as the store, for the whole run.
    property var shell: null
    Component { id: pageComponent; VynUpdates { anchors.fill: parent; store: root.shell } }

    TestCase {
        name: "VynUpdatesBench"
        when: windowShown

        function initTestCase() { root.shell = Quick.createWindow() }
        function cleanupTestCase() {
            root.shell.destroy()
            root.shell = null
        }

        function p95(values) {
            const sorted = values.slice().sort((a, b) => a - b)
            return sorted.length > 0 ? sorted[Math.floor(sorted.length * 0.95)] : 0
        }

        function releases(count) {
            const channels = ["stable", "candidate", "snapshot"]
            const list = []
            for (let i = 0; i < count; ++i)
                list.push({ release: "1." + i, channel: channels[i % 3], issuedAt: 1700000000 + i * 86400,
                            changelog: "Intro\n- **Change** number " + i })
            return list
        }

        function figures(count) {
            const state = { releases: releases(count), error: "" }
            const started = Date.now()
            const page = createTemporaryObject(pageComponent, root, { showSnapshots: true })
            page.state = state
            waitForRendering(page, Quick.ms(5000))
            const opened = Date.now() - started
            const grid = Quick.byName(page, "vyn-updates-grid")
            const window = root.Window.window
            const stamps = []
            const note = () => stamps.push(Date.now())
            window.frameSwapped.connect(note)
            const end = Math.max(0, grid.contentHeight - grid.height)
            // The same 30 px a frame in both lists, back and forth within a short one.
            for (let step = 1; step <= 90; ++step) {
                const travel = end > 0 ? (step * 30) % (2 * end) : 0
                grid.contentY = travel <= end ? travel : 2 * end - travel
                wait(16)
            }
            window.frameSwapped.disconnect(note)
            const gaps = []
            for (let i = 1; i < stamps.length; ++i)
                gaps.push(stamps[i] - stamps[i - 1])
            const cards = Quick.findAll(grid, i => i.objectName === "vyn-update-card")
            // Rows cut at both edges count as in view.
            const inView = (Math.ceil(grid.height / grid.cellHeight) + 1) * 3
            const posters = {}
            for (const image of Quick.findAll(grid, i => i instanceof Image && i.fillMode === Image.PreserveAspectCrop)) {
                if (image.status === Image.Ready)
                    posters[String(image.source) + "@" + image.sourceSize.width] = true
            }
            return { opened: opened, scroll: p95(gaps), alive: cards.length, inView: inView,
                     posters: Object.keys(posters).length }
        }

        function test_figures() {
            const small = figures(12)
            const large = figures(300)
            console.log("BENCH vyn-updates open-ms 12 " + small.opened + " 300 " + large.opened
                        + " ratio " + (small.opened > 0 ? (large.opened / small.opened).toFixed(2) : "n/a"))
            console.log("BENCH vyn-updates scroll-p95-ms 12 " + small.scroll + " 300 " + large.scroll
                        + " ratio " + (small.scroll > 0 ? (large.scroll / small.scroll).toFixed(2) : "n/a"))
            console.log("BENCH vyn-updates cards-alive 300 " + large.alive + " in-view " + large.inView
                        + " limit " + (large.inView + 6))
            console.log("BENCH vyn-updates posters-decoded 300 " + large.posters)
        }
    }
}
