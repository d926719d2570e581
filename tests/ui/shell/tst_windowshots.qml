import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The catalogue with its queue, the appearance settings and the instance
// editor at the window's minimum, default and a large size in languages with
// long words and in CJK, written to build/screenshots/ for a look by eye.
TestCase {
    name: "WindowShots"
    when: windowShown

    property var store: null
    property var editor: null

    readonly property var alpha: ({ id: "alpha", name: "Alpha", gameVersion: "1.21.1", loader: "fabric" })

    function cleanup() {
        if (editor)
            editor.destroy()
        editor = null
        if (store)
            store.destroy()
        store = null
        UiTheme.settings = ({})
        i18n.useCatalogue("en")
    }

    function shoot(name) {
        store.update()
        verify(waitForRendering(store.contentItem, Quick.ms(10000)))
        wait(450)
        Quick.shoot(grabImage(store.contentItem), "fit-" + name)
    }

    function open(data) {
        fakes.reset()
        verify(i18n.useCatalogue(data.language))
        store = Quick.createWindow({ width: data.width, height: data.height })
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, name: "Steve",
                                            language: data.language }, totalMemory: 16 })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        store.instances = [alpha]
        store.current = alpha
        tryCompare(store, "width", data.width, Quick.ms(5000))
        tryCompare(store, "height", data.height, Quick.ms(5000))
    }

    function test_pages_data() {
        const rows = []
        const sizes = [[960, 700], [1280, 840], [1920, 1080]]
        for (const language of ["en", "ru", "ja", "de", "es"]) {
            // The long words of German and Spanish at the smallest and largest size.
            for (const size of (language === "de" || language === "es") ? [sizes[0], sizes[2]] : sizes)
                rows.push({ tag: language + "-" + size[0], language: language, width: size[0], height: size[1] })
        }
        return rows
    }

    function test_pages(data) {
        open(data)
        const name = data.language + "-" + data.width

        store.settingsSection = "appearance"
        store.view = "settings"
        tryVerify(() => store.settingsPage !== null && store.settingsPage.settled, Quick.ms(5000))
        shoot("settings-" + name)
        // The navigation at its end: the last row whole above the panel's edge.
        const navigation = Quick.byName(store.settingsPage, "settings-tab-advanced").parent.parent.parent.parent
        navigation.contentY = Math.max(0, navigation.contentHeight - navigation.height)
        shoot("settings-navigation-end-" + name)

        store.view = "catalog"
        tryVerify(() => store.catalog !== null, Quick.ms(5000))
        const page = store.catalog
        core.reply(Quick.lastCall("minecraft", "categories").id,
                   ["decoration", "utility", "technology", "storage", "optimization", "magic"].map(n => ({ name: n, project_type: "mod" })))
        core.reply(Quick.lastCall("minecraft", "identify_files").id, [])
        core.reply(Quick.lastCall("minecraft", "worlds").id, ["Home"])
        tryVerify(() => Quick.lastCall("minecraft", "search") !== null, Quick.ms(5000))
        const hits = []
        for (let n = 0; n < 12; ++n)
            hits.push({ project_id: "mr00" + (1001 + n), slug: "p" + n, title: "Project number " + (n + 1), author: "Ada Brook",
                        description: "Lighting that follows the player through caves and mines.", categories: ["utility"],
                        downloads: 1000 * (n + 1), provider: "modrinth", icon_url: "" })
        core.reply(Quick.lastCall("minecraft", "search").id, { hits: hits, total_hits: 12 })
        shoot("catalog-" + name)
        page.queue = ["a", "b", "c"].map(id => ({ key: "alpha/" + id + "/mod/", instanceId: "alpha", instanceName: "Alpha",
                                                 gameVersion: "1.21.1", loader: "fabric", projectId: id, title: "Queued " + id,
                                                 icon: "", versionId: id + "-1", version: "2.1.0", kind: "mod", world: "",
                                                 status: "waiting", error: "" }))
        page.queueExpanded = true
        shoot("catalog-queue-" + name)
        const dump = (item, depth) => {
            if (depth > 7 || !item) return
            console.log("  ".repeat(depth) + String(item).slice(0, 40) + " " + item.objectName + " x" + item.x + " w" + item.width + " iw" + item.implicitWidth + " lmin" + (item.Layout ? item.Layout.minimumWidth : ""))
            for (const c of item.children) dump(c, depth + 1)
        }
        if (data.width === 960 && data.language === "en") dump(Quick.byName(page, "catalog-page-scroll"), 0)

        store.view = "library"
        const component = Qt.createComponent("VynLauncher", "InstanceEditor")
        verify(component.status === Component.Ready, component.errorString())
        editor = component.createObject(store.contentItem, { store: store })
        editor.edit({ id: "i1", name: "Skyblock with friends and a very long instance name that wraps", gameVersion: "1.21.1",
                      versionLabel: "1.21.1", loader: "fabric", loaderVersion: "", memory: 6, width: 1600, height: 900,
                      group: "Friends", color: "teal", cardStyle: "tinted", javaPath: "", jvmArgs: [] })
        core.reply(Quick.lastCall("minecraft", "version_sources").id, [])
        core.reply(Quick.lastCall("minecraft", "versions").id, [{ id: "1.21.1", label: "1.21.1", type: "release" }])
        tryCompare(editor, "opened", true, Quick.ms(5000))
        shoot("editor-" + name)
    }
}
