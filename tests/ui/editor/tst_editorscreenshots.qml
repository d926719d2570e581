import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The instance editor over the main window in both themes, written to
// build/screenshots/ for a look by eye: every section, the open version
// picker, the version sources dialog and the icon picker.
TestCase {
    name: "EditorScreenshots"
    when: windowShown

    readonly property var sourceRows: [
        { id: "mojang", name: "Mojang", url: "https://piston-meta.mojang.com/mc/game/version_manifest_v2.json" },
        { id: "betacraft", name: "BetaCraft", url: "https://files.betacraft.uk/launcher/v2/assets/version_list.json" },
        { id: "betacraft-mods", name: "BetaCraft mods", url: "https://files.betacraft.uk/launcher/v2/assets/mod_list.json" },
        { id: "repo-3f2a9c0d11be", name: "Friends' server", url: "https://versions.example.org/lists/friends.json" }
    ]
    readonly property var versionRows: [
        { id: "1.21.4", label: "1.21.4", type: "release" },
        { id: "24w46a", label: "24w46a", type: "snapshot" },
        { id: "1.21.3", label: "1.21.3", type: "release" },
        { id: "1.21.1", label: "1.21.1", type: "release" },
        { id: "1.21", label: "1.21", type: "release" },
        { id: "1.20.6", label: "1.20.6", type: "release" },
        { id: "1.20.4", label: "1.20.4", type: "release" },
        { id: "1.20.1", label: "1.20.1", type: "release" },
        { id: "1.19.4", label: "1.19.4", type: "release" },
        { id: "1.18.2", label: "1.18.2", type: "release" },
        { id: "b1.7.3", label: "b1.7.3", type: "old_beta" }
    ]

    property var store: null
    property var editor: null

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
    }

    function cleanup() {
        if (editor)
            editor.destroy()
        if (store)
            store.destroy()
        editor = null
        store = null
        UiTheme.settings = ({})
    }

    function shoot(name, theme) {
        store.update()
        verify(waitForRendering(store.contentItem, Quick.ms(10000)))
        wait(450)
        Quick.shoot(grabImage(store.contentItem), "editor-" + name + "-" + theme)
    }

    function test_screenshots_data() {
        return [{ tag: "dark", theme: "dark" }, { tag: "light", theme: "light" }]
    }

    function test_screenshots(data) {
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { theme: data.theme, onboardingComplete: true, intro: false } })
        const component = Qt.createComponent("VynLauncher", "InstanceEditor")
        verify(component.status === Component.Ready, component.errorString())
        editor = component.createObject(store.contentItem, { store: store })
        editor.edit({ id: "i1", name: "Skyblock with friends", gameVersion: "1.21.1", versionLabel: "1.21.1",
                      loader: "fabric", loaderVersion: "", memory: 6, width: 1600, height: 900, group: "Friends",
                      color: "teal", cardStyle: "tinted", javaPath: "/usr/lib/jvm/java-21-openjdk/bin/java",
                      jvmArgs: ["-XX:+UseG1GC", "-Dvyn.title=Skyblock with friends"] })
        editor.randomizeIcon()
        core.reply(Quick.lastCall("minecraft", "version_sources").id, sourceRows)
        core.reply(Quick.lastCall("minecraft", "versions").id, versionRows)
        tryCompare(editor, "opened", true, Quick.ms(5000))
        shoot("general", data.theme)

        editor.changeSection("game")
        tryCompare(editor, "displayedSection", "game", Quick.ms(5000))
        shoot("game", data.theme)

        const picker = Quick.byName(editor.contentItem, "instance-version-picker")
        picker.openMenu()
        tryCompare(findChild(picker, "version-popup"), "opened", true, Quick.ms(5000))
        shoot("picker", data.theme)
        findChild(picker, "version-popup").close()

        const manager = findChild(editor, "version-source-manager")
        manager.show()
        core.reply(Quick.lastCall("minecraft", "version_sources").id, sourceRows)
        tryCompare(manager, "opened", true, Quick.ms(5000))
        shoot("sources", data.theme)
        manager.close()
        tryCompare(manager, "visible", false, Quick.ms(5000))

        editor.changeSection("java")
        tryCompare(editor, "displayedSection", "java", Quick.ms(5000))
        shoot("java", data.theme)
        editor.changeSection("window")
        tryCompare(editor, "displayedSection", "window", Quick.ms(5000))
        shoot("window", data.theme)

        // The icon picker on the draft's icon with its panel open, then an upload.
        const icons = findChild(editor, "instance-icon-picker")
        editor.showIcons()
        tryCompare(icons, "opened", true, Quick.ms(5000))
        icons.customising = true
        icons.takePalette()
        shoot("icons", data.theme)
        const path = testHost.temporaryPath("screenshot-upload.png")
        verify(testHost.writeImage(path, 48, 48))
        verify(icons.importImage(path))
        icons.category = "tools"
        shoot("icons-upload", data.theme)
        testHost.removeFile(path)
    }
}
