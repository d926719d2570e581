import QtQuick
import QtQuick.Controls
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick
import "ProductFixture.js" as Product

// The release posters, the updates tab and the release article in the dark
// and the light theme, written to the screenshot folder for a look by eye.
Item {
    id: root
    width: 1280
    height: 840

    Rectangle { anchors.fill: parent; color: UiTheme.base }

    // One window over the fake core for every shot: the pages read it to the end.
    property var shell: null

    Component { id: pageComponent; VynUpdates { anchors.fill: parent; anchors.margins: 24; store: root.shell } }
    Component { id: articleComponent; VynReleaseArticle { store: root.shell } }
    Component {
        id: artsComponent
        Column {
            spacing: 16
            padding: 24
            Row {
                spacing: 16
                VynReleaseArt { store: root.shell; width: 400; height: 192; release: ({ release: "1.4.2", channel: "stable" }) }
                VynReleaseArt { store: root.shell; width: 400; height: 192; release: ({ release: "1.5-rc1", channel: "candidate" }); hovered: true }
                VynReleaseArt { store: root.shell; width: 400; height: 192; release: ({ release: "24w46a", channel: "snapshot" }) }
            }
            Row {
                spacing: 16
                VynReleaseArt { store: root.shell; width: 96; height: 72; thumbnail: true; release: ({ release: "1.4.2", channel: "stable" }) }
                VynReleaseArt { store: root.shell; width: 96; height: 72; thumbnail: true; release: ({ release: "1.5-rc1", channel: "candidate" }) }
                VynReleaseArt { store: root.shell; width: 640; height: 360; release: ({ release: "1.21.4-pre10", channel: "snapshot" }) }
            }
        }
    }

    Component { id: modeStandIn; ProductModeStandIn {} }
    Component { id: workspaceComponent; VynWorkspace { x: 0; y: 0; width: root.width; height: root.height - 114 } }
    Component { id: dockComponent; VynLaunchDock { x: 24; y: root.height - height - 12; width: root.width - 48 } }

    readonly property var releases: [
        { release: "1.4.2", channel: "stable", issuedAt: 1710504000,
          changelog: "# 1.4.2\n\nThe arena update.\n\n- **New arena** with moving platforms\n- Faster matchmaking\n"
                     + "- [Full notes](https://example.org/notes) and [a plain link](http://example.org)\n\n"
                     + "![map](https://example.org/map.png)\n\n<b>raw html</b>" },
        { release: "1.5-rc1", channel: "candidate", issuedAt: 1711504000, changelog: "* __Ranked__ seasons" },
        { release: "24w46a", channel: "snapshot", issuedAt: 1712504000, changelog: "" },
        { release: "1.4.1", channel: "stable", issuedAt: 1709504000, changelog: "Fixes\n- Crash on join fixed" },
    ]

    TestCase {
        name: "ProductScreenshots"
        when: windowShown

        function initTestCase() {
            root.shell = Product.createWindow()
        }
        function cleanupTestCase() {
            root.shell.destroy()
            root.shell = null
        }

        function init() {
            fakes.reset()
            verify(i18n.useCatalogue("en"))
            UiMotion.enabled = false
        }
        // The workspace shots' own window, fresh for its one skin request, and
        // what was made over it: destroyed first, as they read it to the end.
        property var window: null
        property var made: []

        function cleanup() {
            for (const item of made)
                item.destroy()
            made = []
            if (window)
                window.destroy()
            window = null
            UiTheme.settings = ({})
            UiMotion.enabled = true
        }

        function save(name, item) {
            // A still scene draws no frame unless one is asked for.
            root.Window.window.update()
            waitForRendering(root, Quick.ms(5000))
            wait(300)
            Quick.shoot(grabImage(item || root), name)
        }

        function test_screens_data() { return [{ tag: "dark", theme: "dark" }, { tag: "light", theme: "light" }] }

        function test_screens(data) {
            UiTheme.settings = ({ theme: data.theme })
            const arts = createTemporaryObject(artsComponent, root)
            tryVerify(() => Quick.findAll(arts, i => i.ready !== undefined && i.channel !== undefined).every(a => a.ready), Quick.ms(5000))
            save("product-art-" + data.theme)
            arts.destroy()

            const page = createTemporaryObject(pageComponent, root)
            page.state = { releases: releases, error: "" }
            save("product-updates-" + data.theme)
            page.destroy()

            const article = createTemporaryObject(articleComponent, root)
            article.show(releases[0])
            tryVerify(() => article.opened, Quick.ms(5000))
            save("product-article-" + data.theme)
            article.close()
        }

        function test_workspaceScreens_data() { return test_screens_data() }

        function test_workspaceScreens(data) {
            UiTheme.settings = ({ theme: data.theme })
            const store = window = Product.createWindow()
            store.settings = { name: "Steve", punchy: true, okZoomer: true, memory: 6 }
            const mode = createTemporaryObject(modeStandIn, root)
            mode.releases = releases
            mode.context = { installed: { release: "1.4.1" }, playTime: { millis: 7500000, sessions: 14 } }
            mode.stats = { games: 1234, wins: 610, captures: 87 }
            const workspace = workspaceComponent.createObject(root, { store: store })
            const dock = dockComponent.createObject(root, { store: store })
            made = [workspace, dock]
            workspace.state = mode
            dock.state = mode
            // The character's skin and the heads of the player, one answer for all.
            tryVerify(() => Product.callsTo("skin").length > 0, Quick.ms(5000))
            for (const call of Product.callsTo("skin"))
                call.done({ data: core.assets + "skin.png", slim: false })
            tryCompare(workspace, "settled", true, Quick.ms(5000))
            save("product-home-" + data.theme)
            save("product-dock-idle-" + data.theme, dock)
            store.busy = true
            store.launching = true
            store.progress = { stage: "Downloading the modpack", detail: "mods/arena.jar", total: 12, done: 5,
                               totalBytes: 52428800, transferred: 20971520 }
            save("product-dock-launching-" + data.theme, dock)
        }
    }
}
