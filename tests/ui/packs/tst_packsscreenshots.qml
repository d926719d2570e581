import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The manual-download and pack-update dialogs over the main window in both
// themes and their states, written to build/screenshots/ for a look by eye.
TestCase {
    name: "PacksScreenshots"
    when: windowShown

    property var store: null

    readonly property var sky: ({ id: "sky", name: "Skyblock", gameVersion: "1.21.1", loader: "fabric" })

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
    }

    function cleanup() {
        if (store) {
            store.busy = false
            store.destroy()
        }
        store = null
        UiTheme.settings = ({})
    }

    function shoot(name, theme) {
        verify(waitForRendering(store.contentItem, Quick.ms(2000)))
        wait(450)
        Quick.shoot(grabImage(store.contentItem), "packs-" + name + "-" + theme)
    }

    function answer(action, value, error) { return Quick.answer("minecraft", action, value, error) }

    function row(id, title, status, extra) {
        return Object.assign({ versionId: id, title: title, status: status, filename: id + ".jar", icon: "",
                               current: "1.0.0", target: status === "update" ? "1.2.0" : "", changelog: "" }, extra || {})
    }

    function test_screenshots_data() {
        return [{ tag: "dark", theme: "dark" }, { tag: "light", theme: "light" }]
    }

    function test_screenshots(data) {
        store = Quick.createWindow({ width: 1280, height: 840 })
        Fixture.answerContext({ settings: { theme: data.theme, onboardingComplete: true, intro: false, name: "Steve" }, totalMemory: 16 })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))

        const files = [
            { versionId: "v1", title: "Ranger Bows", filename: "ranger-bows-3.3.jar", url: "https://files.example/ranger" },
            { versionId: "v2", title: "Tidal Towns <b>not bold</b>", filename: "tidal-towns-1.4.2-forge-1.21.1.jar", url: "https://files.example/tidal" },
            { versionId: "v3", title: "Lanterns", filename: "lanterns.jar", url: "javascript:alert(1)" }]
        store.showManualDownloads({ files: files }, () => true)
        const manual = store.manualDownloadsLoader.item
        tryCompare(manual, "opened", true, Quick.ms(5000))
        answer("manual_download_scan", { directory: "/home/player/Downloads", ready: ["v1"] })
        shoot("manual-watching", data.theme)
        manual.scan()
        answer("manual_download_scan", { ready: ["v2", "v3"] })
        shoot("manual-complete", data.theme)
        manual.error = new Array(40).join("The folder /home/player/Downloads cannot be searched right now. ")
        shoot("manual-error", data.theme)
        manual.close()
        tryCompare(manual, "visible", false, Quick.ms(5000))

        store.showPackUpdates(sky)
        const updates = store.packUpdates
        tryCompare(updates, "opened", true, Quick.ms(5000))
        answer("pack_update_cached", null)
        answer("pack_channel_info", { role: "follower", channel: { revision: 4, name: "Sky Team" } })
        shoot("updates-empty", data.theme)
        updates.inspect()
        shoot("updates-checking", data.theme)
        answer("pack_update_review", { id: "p1", rows: [
            row("sodium", "Sodium", "update", { changelog: "Faster chunk meshing.\nFixes a crash with <i>shaders</i>." }),
            row("lithium", "Lithium", "update"),
            row("iris", "Iris Shaders", "blocked", { reason: "Needs Minecraft 1.21.4" }),
            row("faithful", "Faithful", "current"),
            row("mystery", "Mystery mod", "unknown", { current: "" })] })
        updates.expanded = "sodium.jar"
        shoot("updates-catalog", data.theme)
        updates.replace = true
        updates.showCurrent = true
        shoot("updates-catalog-in-place", data.theme)
        updates.mode = "channel"
        updates.inspect()
        answer("pack_channel_review", { id: "c1", latest: { channel: { revision: 6 } },
            changes: [{ kind: "add", title: "Create" }, { kind: "remove", title: "Old Map" }, { kind: "update", title: "Sodium" },
                      { kind: "config", title: "config/sodium-options.json" }, { kind: "settings", title: "Memory" }],
            conflicts: [{ title: "config/sodium-options.json", reason: "changed here and by the author" }] })
        shoot("updates-channel", data.theme)
        updates.detach()
        answer("pack_channel_detach", null)
        shoot("updates-not-following", data.theme)
    }
}
