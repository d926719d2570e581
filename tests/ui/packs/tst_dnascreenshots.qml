import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The shared-link dialog in both themes: a described instance, its config
// picker, a channel link being imported and a long error, written to
// build/screenshots/ for a look by eye.
TestCase {
    name: "DnaScreenshots"
    when: windowShown

    property var store: null

    readonly property var alpha: ({ id: "alpha", name: "Harbour Lights", gameVersion: "1.21.1", loader: "fabric" })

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
        Quick.shoot(grabImage(store.contentItem), "dna-" + name + "-" + theme)
    }

    function answer(action, value, error) { return Quick.answer("minecraft", action, value, error) }

    function test_screenshots_data() {
        return [{ tag: "dark", theme: "dark" }, { tag: "light", theme: "light" }]
    }

    function test_screenshots(data) {
        store = Quick.createWindow({ width: 1400, height: 900 })
        Fixture.answerContext({ settings: { theme: data.theme, onboardingComplete: true, intro: false, name: "Steve" }, totalMemory: 16 })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        const files = [
            { kind: "mod", projectId: "sodium", versionId: "s1", title: "Sodium" },
            { kind: "mod", projectId: "lithium", versionId: "l1", title: "Lithium <b>plain</b>" },
            { kind: "mod", projectId: "iris", versionId: "i1", title: "Iris Shaders", enabled: false },
            { kind: "resourcepack", projectId: "faithful", versionId: "f1", title: "Faithful 32x" },
            { kind: "shader", projectId: "glow", versionId: "g1", title: "Glow Shaders" }]
        const manifest = { name: "Harbour Lights", gameVersion: "1.21.1", loader: "fabric", files: files,
                           missing: [{ title: "home-made.jar" }] }

        store.showDna(alpha, "")
        const dialog = store.surfaces.dnaDialog
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        answer("dna_configs", [
            { path: "config/sodium-options.json", group: "sodium", modTitle: "Sodium", size: 812 },
            { path: "config/sodium/fingerprint.json", group: "sodium", modTitle: "Sodium", size: 96 },
            { path: "config/lithium.properties", group: "lithium", modTitle: "Lithium", size: 2048 },
            { path: "config/options-shared.txt", size: 40960 }])
        answer("pack_channel_info", { role: "author", channel: { revision: 3, url: "https://" + store.hostEnv.linkHost + "/c/harbour" } })
        dialog.inspect()
        answer("dna_describe", manifest)
        answer("dna_icons", {})
        dialog.authorExpanded = true
        dialog.missingExpanded = true
        shoot("share", data.theme)

        dialog.panel = "configs"
        const picker = Quick.byName(dialog.contentItem, "dna-config-picker")
        picker.expanded = ["sodium", "other"]
        dialog.selectedConfigs = ["config/sodium-options.json"]
        shoot("configs", data.theme)

        dialog.panel = "contents"
        dialog.acceptMissing = true
        dialog.publish(false)
        answer("dna_share", { url: "https://" + store.hostEnv.linkHost + "/d/k2m9qx", manifest: manifest })
        shoot("shared", data.theme)
        dialog.close()
        tryVerify(() => !store.surfaces.dnaDialog || !store.surfaces.dnaDialog.visible, Quick.ms(5000))

        store.showDna(null, "https://" + store.hostEnv.linkHost + "/c/harbour")
        tryCompare(store.surfaces.dnaDialog, "opened", true, Quick.ms(5000))
        answer("pack_channel_preview", { manifest: Object.assign({ portable: { configs: ["config/sodium-options.json"] } }, manifest),
                                         channel: { name: "Harbour Lights", revision: 3 } })
        store.surfaces.dnaDialog.error = new Array(30).join("The link could not be opened: the service did not answer. ")
        shoot("import", data.theme)
    }
}
