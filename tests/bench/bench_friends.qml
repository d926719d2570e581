import QtQuick
import QtTest
import VynLauncher
import "../ui/StoreFixture.js" as Fixture
import "../support/QuickFixture.js" as Quick

// Figures, not checks: the friends dialog of the real window with 20 and 500
// friends: open to settled, and a reload of an unchanged snapshot (rows made
// or destroyed, commands sent besides "status"). Run through
// `tools/bench friends`; prints "BENCH friends ..." lines.
TestCase {
    id: bench
    name: "FriendsBench"
    when: windowShown

    function snapshot(count) {
        const friends = []
        for (let i = 0; i < count; ++i)
            friends.push({ id: "f" + i, name: "Friend " + i, username: "friend" + i,
                           avatarUrl: "https://pictures.example.org/f" + i + ".png",
                           presence: { online: i % 3 === 0, activity: i % 2 ? "minecraft" : "launcher", server: "s" + i } })
        return { profile: { id: "me", username: "me_here" }, revision: 1, friends: friends, incoming: [], outgoing: [], blocked: [] }
    }

    function rows(dialog) {
        return Quick.findAll(dialog.contentItem, item => String(item).startsWith("FriendRow"))
    }

    function measure(count) {
        fakes.reset()
        i18n.useCatalogue("en")
        const store = Quick.createWindow({ width: 1600, height: 1000 })
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, language: "en", motion: false } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        core.reply(Quick.lastCall("minecraft", "list").id, [])
        store.vyn.publish({ account: { id: "me", name: "Me" }, providers: {} })
        wait(0)
        const dialog = store.ensureFriendsDialog()
        const begun = Date.now()
        dialog.show()
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        core.reply(Quick.lastCall("social", "status").id, snapshot(count))
        // Rows made when the list lays out still count toward the opening.
        tryVerify(() => dialog.settled && dialog.peopleRows.rows.length === count && rows(dialog).length > 0, Quick.ms(5000))
        const opening = Date.now() - begun
        wait(300)
        const before = rows(dialog)
        const sentBefore = core.calls.length
        dialog.load()
        const reload = Date.now()
        core.reply(Quick.lastCall("social", "status").id, snapshot(count))
        const reloadMs = Date.now() - reload
        wait(300)
        const after = rows(dialog)
        const kept = after.filter(row => before.indexOf(row) >= 0).length
        const others = core.calls.slice(sentBefore).filter(call => !(call.command === "social" && call.args.action === "status")).length
        console.log("BENCH friends friends=" + count + " open_settled_ms=" + opening + " reload_ms=" + reloadMs
                    + " rows_made=" + (after.length - kept) + " rows_destroyed=" + (before.length - kept)
                    + " other_commands=" + others)
        store.destroy()
        wait(100)
        return opening
    }

    function test_friends() {
        const small = measure(20)
        const large = measure(500)
        console.log("BENCH friends open_ratio=" + (small > 0 ? (large / small).toFixed(2) : "n/a"))
    }
}
