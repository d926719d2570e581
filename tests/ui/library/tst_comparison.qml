import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The instance comparison, opened through the store with two selected
// instances, over the fake core.
TestCase {
    name: "InstanceComparison"
    when: windowShown

    property var store: null
    readonly property var pair: [
        { id: "a", name: "Alpha <b>pack</b>", gameVersion: "1.21.1", loader: "fabric" },
        { id: "b", name: "Beta", gameVersion: "1.20.1", loader: "forge" }
    ]

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, motion: false } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        tryVerify(() => store.visible, Quick.ms(5000))
        tryVerify(() => Quick.lastCall("minecraft", "list") !== null, Quick.ms(5000))
        core.reply(Quick.lastCall("minecraft", "list").id, pair)
        tryCompare(store.instances, "length", 2, Quick.ms(5000))
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
    }

    function openDialog() {
        store.librarySelection = ["a", "b"]
        store.showComparison()
        const dialog = store.surfaces.instanceComparison
        verify(dialog)
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        tryVerify(() => dialog.width > 0, Quick.ms(5000), "laid out in the shown window")
        return dialog
    }

    function compareCall() { return Quick.lastCall("minecraft", "library_compare") }

    function texts(dialog, name) {
        return Quick.findAll(dialog.contentItem, item => item.objectName === name && item.visible).map(item => item.text)
    }

    function test_sameEverywhere() {
        const dialog = openDialog()
        compare(dialog.objectName, "instance-comparison")
        compare(compareCall().args.args.left, "a")
        compare(compareCall().args.args.right, "b")
        verify(dialog.loading)
        verify(!Quick.byName(dialog.contentItem, "comparison-refresh").enabled)
        core.reply(compareCall().id, {
            settings: [{ label: "instances.memory", left: "4", right: "4", same: true }],
            files: [{ title: "Sodium", status: "same", left: { filename: "s.jar", enabled: true }, right: { filename: "s.jar", enabled: true } }]
        })
        tryCompare(dialog, "loading", false, Quick.ms(5000))
        compare(dialog.rows.length, 0)
        compare(dialog.settingRows.length, 0)
        tryVerify(() => Quick.byName(dialog.contentItem, "comparison-no-differences").parent.visible, Quick.ms(5000))
        compare(Quick.byName(dialog.contentItem, "comparison-file-count").text, "Files: 0")

        // The filter only filters: every row shows, nothing is asked again.
        const asked = Quick.calls("minecraft", "library_compare").length
        dialog.differencesOnly = false
        compare(dialog.rows.length, 1)
        tryCompare(Quick.byName(dialog.contentItem, "comparison-no-differences").parent, "visible", false, Quick.ms(5000))
        tryVerify(() => texts(dialog, "comparison-setting-left").length === 1, Quick.ms(5000))
        compare(texts(dialog, "comparison-setting-left")[0], "4 GiB")
        compare(Quick.calls("minecraft", "library_compare").length, asked)
    }

    function test_labels() {
        const dialog = openDialog()
        compare(dialog.setting("", "library.javaOverride"), "From the launcher settings")
        compare(dialog.setting("", "interface.loaderVersion"), "—")
        compare(dialog.setting("8", "instances.memory"), "8 GiB")
        compare(dialog.setting("/opt/java", "library.javaOverride"), "/opt/java")
        compare(dialog.fileLabel(null), "—")
        compare(dialog.fileLabel({ filename: "x.jar", enabled: false }), "x.jar — Disabled")
        core.reply(compareCall().id, {
            settings: [],
            files: [
                { title: "Extra", status: "rightOnly", left: null, right: { filename: "extra.jar", enabled: true } },
                { title: "Lithium", status: "disabled", left: { filename: "l.jar", enabled: true }, right: { filename: "l.jar.disabled", enabled: false } }
            ]
        })
        tryCompare(dialog, "loading", false, Quick.ms(5000))
        tryVerify(() => texts(dialog, "comparison-file-left").length === 2, Quick.ms(5000))
        compare(texts(dialog, "comparison-file-left"), ["—", "l.jar"])
        compare(texts(dialog, "comparison-file-right"), ["extra.jar", "l.jar.disabled — Disabled"])
    }

    // Closing while loading cancels the same token; the late answer changes nothing.
    function test_closeWhileLoading() {
        const dialog = openDialog()
        const call = compareCall()
        const token = call.args.args.token
        verify(/^[0-9a-z]+-[0-9a-z]+$/.test(token), token)
        // show and refresh do nothing while a comparison runs.
        dialog.show([pair[1], pair[0]])
        dialog.refresh()
        compare(Quick.calls("minecraft", "library_compare").length, 1)
        compare(dialog.pair[0].id, "a")
        dialog.close()
        const cancel = Quick.lastCall("minecraft", "library_compare_cancel")
        verify(cancel)
        compare(cancel.args.args.token, token)
        verify(!dialog.loading)
        // Answered in the same turn, before the store retires the closed dialog.
        core.reply(call.id, { settings: [], files: [] })
        compare(dialog.result, null)
        tryCompare(store.surfaces, "instanceComparison", null, Quick.ms(5000))
        // The closed dialog is gone, yet a failed cancel still reaches the banner.
        core.reply(cancel.id, null, "Cannot cancel")
        compare(store.error, "Cannot cancel")
    }

    function test_failureAndRetry() {
        const dialog = openDialog()
        core.reply(compareCall().id, null, "Cannot compare")
        tryCompare(dialog, "loading", false, Quick.ms(5000))
        verify(dialog.error.indexOf("Cannot compare") >= 0)
        compare(dialog.result, null)
        mouseClick(Quick.byName(dialog.contentItem, "comparison-refresh"))
        tryCompare(dialog, "loading", true, Quick.ms(5000))
        compare(dialog.error, "")
        compare(Quick.calls("minecraft", "library_compare").length, 2)
    }
}
