import QtQuick
import QtTest
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick
import ".."

// The pack updates dialog over the real window and the fake core: the silent
// answers of show, the selection, the channel readiness, the operations and
// the retry that a manual download hands back.
TestCase {
    id: testCase
    name: "PackUpdates"
    when: windowShown

    KitStandIn { id: kit }

    property var store: null
    property var dialog: null

    readonly property var sky: ({ id: "sky", name: "Sky", gameVersion: "1.21.1" })

    function row(id, status, extra) {
        return Object.assign({ versionId: id, title: "Mod " + id, status: status, filename: id + ".jar",
                               current: "1.0", target: status === "update" ? "2.0" : "", changelog: "" }, extra || {})
    }
    readonly property var cached: ({ id: "plan-1", rows: [row("a", "update", { changelog: "Faster" }), row("b", "update", { changelog: "Fixes" }),
                                                          row("c", "current"), row("d", "blocked", { reason: "Needs a newer game" })] })

    function init() {
        fakes.reset()
        i18n.messages = Fixture.messages
        store = Fixture.createStore(kit)
        Fixture.answerContext({ settings: { intro: false, onboardingComplete: true, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
    }

    function cleanup() {
        if (store) {
            store.busy = false
            store.destroy()
        }
        store = null
        dialog = null
    }

    function answer(action, value, error) { return Quick.answer("minecraft", action, value, error) }

    function open(planValue, channelValue, shared) {
        if (shared)
            store.showSharedPackUpdates(sky)
        else
            store.showPackUpdates(sky)
        dialog = store.packUpdates
        verify(dialog)
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        answer("pack_update_cached", planValue === undefined ? null : planValue)
        answer("pack_channel_info", channelValue === undefined ? null : channelValue)
    }

    function item(name) { return Quick.byName(dialog.contentItem, name) }

    function test_cachedPlanSelection() {
        open(cached)
        compare(dialog.selected, ["a", "b"])
        verify(dialog.ready)
        compare(dialog.updates.length, 2)
        compare(dialog.attention.length, 1)
        verify(i18n.useCatalogue("en"))
        tryVerify(() => Quick.findItem(dialog.contentItem, entry => entry.text === "1 needs attention") !== null,
                  Quick.ms(5000), "the singular")
        // The current row hides until asked for.
        compare(dialog.shownRows.map(r => r.versionId), ["a", "b", "d"])
        dialog.showCurrent = true
        compare(dialog.shownRows.length, 4)
        dialog.selectAll()
        compare(dialog.selected, [])
        verify(!dialog.ready)
        dialog.toggle("b")
        dialog.selectAll()
        compare(dialog.selected, ["a", "b"])
        // One changelog open at a time.
        dialog.expanded = "a.jar"
        const second = item("pack-row-b.jar")
        mouseClick(Quick.byName(second, "pack-row-changelog"))
        compare(dialog.expanded, "b.jar")
        mouseClick(Quick.byName(second, "pack-row-changelog"))
        compare(dialog.expanded, "")
    }

    function test_noUpdatesNoApply() {
        open({ id: "plan-2", rows: [row("c", "current")] })
        verify(!item("pack-select-all").enabled)
        verify(!item("pack-apply").enabled)
        compare(dialog.height, Math.min(760, dialog.parent.height - 48))
    }

    function test_channelReady_data() {
        return [
            { tag: "same revision, no changes", at: 4, latest: 4, changes: [], conflicts: [], overwrite: false, ready: false },
            { tag: "4 against \"4\"", at: 4, latest: "4", changes: [], conflicts: [], overwrite: false, ready: false },
            { tag: "newer revision", at: 4, latest: 5, changes: [], conflicts: [], overwrite: false, ready: true },
            { tag: "changes", at: 4, latest: 4, changes: [{ kind: "add", title: "New" }], conflicts: [], overwrite: false, ready: true },
            { tag: "conflicts", at: 4, latest: 5, changes: [{ kind: "update", title: "A" }], conflicts: [{ title: "A", reason: "edited" }], overwrite: false, ready: false },
            { tag: "conflicts overwritten", at: 4, latest: 5, changes: [{ kind: "update", title: "A" }], conflicts: [{ title: "A", reason: "edited" }], overwrite: true, ready: true }
        ]
    }
    function test_channelReady(data) {
        open(null, { role: "follower", channel: { revision: data.at, name: "Sky" } }, true)
        compare(dialog.mode, "channel", "the channel opener's mode survives both answers")
        verify(dialog.channel)
        dialog.inspect()
        answer("pack_channel_review", { id: "c-1", changes: data.changes, conflicts: data.conflicts, latest: { channel: { revision: data.latest } } })
        dialog.overwrite = data.overwrite
        compare(dialog.ready, data.ready)
        // A new review switches overwrite off again.
        dialog.inspect()
        answer("pack_channel_review", { id: "c-2", changes: data.changes, conflicts: data.conflicts, latest: { channel: { revision: data.latest } } })
        compare(dialog.overwrite, false)
    }

    function test_channelKindsAndDetach() {
        open(null, { channel: { revision: 2 } }, true)
        dialog.inspect()
        answer("pack_channel_review", { id: "c-1", changes: [{ kind: "settings", title: "<b>Memory</b>" }], conflicts: [], latest: { channel: { revision: 3 } } })
        compare(dialog.kindLabel("settings"), "ui.instanceSettings")
        compare(dialog.kindLabel("odd"), "ui.details")
        mouseClick(item("pack-unfollow"))
        compare(Quick.lastCall("minecraft", "pack_channel_detach").args.args, { id: "sky" })
        verify(store.busy)
        answer("pack_channel_detach", null)
        verify(!store.busy)
        verify(dialog.opened, "unfollowing keeps the dialog open")
        compare(dialog.channel, null)
        verify(item("pack-not-following").visible)
        verify(!item("pack-check").enabled)
    }

    function test_busyStoreAndFailedCheck() {
        open(cached)
        store.busy = true
        for (const name of ["pack-recovery", "pack-check", "pack-apply"])
            verify(!item(name).enabled, name)
        const before = core.calls.length
        dialog.inspect()
        dialog.apply()
        dialog.detach()
        compare(core.calls.length, before)
        store.busy = false
        dialog.inspect()
        answer("pack_update_review", null, "The catalogue is unreadable")
        compare(dialog.error, "The catalogue is unreadable")
        compare(dialog.plan, cached, "a failed check keeps the review")
        verify(!store.busy)
    }

    function test_lateAnswersAfterClose() {
        store.showPackUpdates(sky)
        dialog = store.packUpdates
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        const cachedCall = Quick.lastCall("minecraft", "pack_update_cached")
        dialog.close()
        core.reply(cachedCall.id, cached)
        tryVerify(() => store.packUpdates === null || store.packUpdates.plan === null, Quick.ms(5000))
    }

    function test_applyAndItsRetry() {
        open(cached)
        dialog.replace = true
        mouseClick(item("pack-apply"))
        const sent = Quick.lastCall("minecraft", "pack_update_apply")
        compare(sent.args.args, { id: "sky", planId: "plan-1", selected: ["a", "b"], replace: true, overwriteLocal: false, portable: true })
        core.reply(sent.id, null, 'VYN_MANUAL_DOWNLOAD {"files":[{"versionId":"a","filename":"a.jar"}]}')
        verify(!store.busy)
        const manual = store.manualDownloadsLoader.item
        verify(manual)
        const retry = manual.resume
        verify(typeof retry === "function")
        // A busy store refuses the resume; a free one sends the apply again holding the flags.
        store.busy = true
        compare(retry(), false)
        store.busy = false
        compare(retry(), true)
        verify(dialog.busy && store.busy)
        const again = Quick.lastCall("minecraft", "pack_update_apply")
        verify(again.id !== sent.id)
        const spy = createTemporaryObject(spyComponent, testCase, { target: dialog, signalName: "applied" })
        core.reply(again.id, { id: "sky-2" })
        compare(spy.count, 1)
        verify(!store.busy)
        tryVerify(() => !store.packUpdates, Quick.ms(3000), "closed and retired")
        // Once closed the old retry refuses.
        compare(retry(), false)
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }
}
