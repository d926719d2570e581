import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The local server dialog's review of a new server and a running server in
// both themes, over the main window and the fake core, written to
// build/screenshots/ for a look by eye.
TestCase {
    id: testCase
    name: "LocalServerScreenshots"
    when: windowShown

    property var store: null

    // The last request of `action`, with `done` and `fail` that answer it.
    function last(action) {
        const call = Quick.lastCall("minecraft", action)
        if (!call)
            return null
        return { done: value => core.reply(call.id, value), fail: text => core.reply(call.id, null, text) }
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
        UiTheme.settings = ({})
    }

    function test_shots_data() {
        return [{ tag: "dark", theme: "dark" }, { tag: "light", theme: "light" }]
    }

    function test_shots(data) {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
        store = Quick.createWindow({ width: 1100, height: 1000 })
        Fixture.answerContext({ settings: { theme: data.theme, motion: false, intro: false, onboardingComplete: true,
                                            language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        const dialog = store.ensureLocalServer()
        verify(dialog)
        dialog.show({ id: "alpha", name: "Harbour Pack", gameVersion: "1.21.1", loader: "fabric" })
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        last("local_server_review").done({
            fingerprint: "x",
            mods: [{ filename: "lithium-0.14.jar", title: "Lithium", side: "server" },
                   { filename: "sodium-0.6.jar", title: "Sodium", side: "client" },
                   { filename: "mystery-box-2.1.jar", title: "mystery-box-2.1.jar", side: "unknown" },
                   { filename: "ferritecore-7.0.jar", title: "FerriteCore", side: "server" },
                   { filename: "a-very-long-mod-file-name-without-any-spaces-that-keeps-going-1.21.1.jar",
                     title: "a-very-long-mod-file-name-without-any-spaces-that-keeps-going-1.21.1.jar", side: "server" }],
            configs: [{ path: "config/lithium.properties" }, { path: "config/ferritecore/mixin.toml" }],
            worlds: ["Survival", "Creative test"]
        })
        last("local_server_list").done([{ id: "old", stage: "runtime", copiedWorld: "Survival" }])
        dialog.selectServer(null)
        dialog.toggleMod("mystery-box-2.1.jar")
        dialog.toggleConfig("config/lithium.properties")
        tryCompare(dialog, "settled", true, Quick.ms(5000))
        wait(300)
        Quick.shoot(grabImage(store.contentItem), "local-server-review-" + data.theme)

        dialog.selectServer({ id: "old", stage: "runtime", copiedWorld: "Survival", eulaAcceptedAt: 1,
                              runtime: { javaMajor: 21 }, settings: { port: 25570 }, instance: { memory: 6 } })
        last("local_server_backups").done([{ id: "b1", createdAt: 1766100000, bytes: 5347737 }])
        last("local_server_status").done({ running: true, ready: true, stopping: false })
        last("local_server_console").done({ text: "[14:02:11] [Server thread/INFO]: Starting minecraft server version 1.21.1\n"
            + "[14:02:11] [Server thread/INFO]: Java: auto\n[14:02:11] [Server thread/INFO]: Loading properties\n"
            + "[14:02:11] [Server thread/INFO]: Starting Minecraft server on 127.0.0.1:25570\n"
            + "[14:02:12] [Server thread/INFO]: Done (0.5s)! For help, type \"help\"\n"
            + "[14:02:40] [Server thread/INFO]: <Steve> <b>hello</b> everyone" })
        dialog.options.expanded = true
        tryCompare(dialog, "settled", true, Quick.ms(5000))
        wait(300)
        Quick.shoot(grabImage(store.contentItem), "local-server-running-" + data.theme)
        dialog.close()
    }
}
