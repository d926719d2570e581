import QtQuick
import QtTest
import VynLauncher
import "../support/QuickFixture.js" as Quick

// Figures, not checks: the match details with 10 players and with 128 a team.
// Run through `tools/bench vyn-match`; prints "BENCH vyn-match ..." lines: the
// time from show() to the dialog at rest, the time to scroll both lists to
// their end, the rows alive per list and the heads asked for.
Item {
    id: root
    width: 1400
    height: 1000

    Rectangle { anchors.fill: parent; color: UiTheme.base }

    // The window over the fake core (not started) as the store, for the whole run: the
    // heads it loads are its "skin" requests.
    property var shell: null
    Component { id: dialogComponent; VynMatch { store: root.shell } }

    TestCase {
        name: "VynMatchBench"
        when: windowShown

        function initTestCase() { root.shell = Quick.createWindow() }
        function cleanupTestCase() {
            root.shell.destroy()
            root.shell = null
        }

        function heads() { return core.calls.filter(call => call.command === "skin").length }

        function match(perTeam) {
            const list = []
            for (const team of ["BLUE", "RED"]) {
                for (let i = 0; i < perTeam; ++i)
                    list.push({ team: team, name: team + "_player_" + i, className: "Knight", completed: i % 7 !== 0,
                                kills: i, deaths: i % 5, pickups: 1, captures: 0, returns: 2 })
            }
            return { won: true, className: "Knight", at: Date.now(), kills: 4, deaths: 2, participants: list }
        }

        function figures(perTeam) {
            UiMotion.enabled = true
            const asked = heads()
            const dialog = createTemporaryObject(dialogComponent, root)
            const started = Date.now()
            dialog.show(match(perTeam))
            tryVerify(() => dialog.opened, Quick.ms(5000))
            waitForRendering(dialog.contentItem, Quick.ms(5000))
            const opened = Date.now() - started
            const lists = ["BLUE", "RED"].map(team => Quick.byName(dialog.contentItem, "match-team-" + team))
            const scrollStart = Date.now()
            for (const list of lists) {
                list.positionViewAtEnd()
                tryVerify(() => list.atYEnd, Quick.ms(5000))
                waitForRendering(list, Quick.ms(5000))
            }
            const scrolled = Date.now() - scrollStart
            const alive = Math.max.apply(null, lists.map(l => Quick.findAll(l, i => i.objectName === "match-player" && i.visible).length))
            dialog.close()
            return { opened: opened, scrolled: scrolled, alive: alive, heads: heads() - asked }
        }

        function test_figures() {
            const small = figures(5)
            const large = figures(128)
            const ratio = (a, b) => a > 0 ? (b / a).toFixed(2) : "n/a"
            console.log("BENCH vyn-match open-ms 10 " + small.opened + " 256 " + large.opened
                        + " ratio " + ratio(small.opened, large.opened))
            console.log("BENCH vyn-match scroll-ms 10 " + small.scrolled + " 256 " + large.scrolled
                        + " ratio " + ratio(small.scrolled, large.scrolled))
            console.log("BENCH vyn-match rows-alive 256 " + large.alive + " heads " + large.heads)
        }
    }
}
