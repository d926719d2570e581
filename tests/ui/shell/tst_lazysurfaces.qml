import QtQuick
import QtTest
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick
import ".."

// The window's lazily made pages and dialogs: lookups by name, openers,
// mirrors, retirement after close, and the pages that follow the view. The
// surfaces are the small test surfaces of tests/ui, handed in through the
// window's component lookup.
TestCase {
    id: testCase
    name: "LazySurfaces"

    KitStandIn { id: kit }

    property var store: null
    property var looked: []

    readonly property var testSurfaces: ["AccountMenu", "FileDetails", "InstanceEditor", "InstanceComparison",
        "ModVersionPicker", "InstanceAssistant", "LocalServer", "LanPlay", "SettingsPage", "Catalog",
        "MinecraftNews", "VynWorkspace", "VynLaunchDock", "InstanceImport"]

    function init() {
        fakes.reset()
        i18n.messages = Fixture.messages
        looked = []
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
    }

    // A shown window with the test surfaces, or (false) with a module that has none.
    function start(withSurfaces) {
        const lookup = withSurfaces === false ? (name => null) : Fixture.surfaces(testSurfaces)
        const properties = {}
        properties.componentFor = name => { looked.push(name); return lookup(name) }
        store = Fixture.createStore(kit, properties)
        Fixture.answerContext({ settings: { intro: false, onboardingComplete: true, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        wait(0)
        verify(store.visible)
    }

    function reclaims() {
        return journal.entries.filter(entry => entry === "memory.reclaimLater").length
    }

    function test_nothingMadeAtStart() {
        start()
        wait(0)
        // The library sidebar and the community figures are places of the
        // window, found by name at once.
        compare(looked.slice().sort(), ["CommunityStats", "LibrarySidebar"])
        for (const name of ["assistant", "instanceEditor", "settingsPage", "catalog", "minecraftNews",
                            "vynWorkspace", "vynDock", "localServer"])
            compare(store.surfaces[name], null, name)
    }

    function test_absentSurfaces() {
        failOnWarning(/.*/)
        start(false)
        const openers = ["ensureAssistant", "ensureFirstRun", "ensurePackWorkshop", "ensureLocalServer",
            "ensureInstanceEditor", "ensureDnaDialog", "ensureLanPlay", "ensureOrganizer", "ensureFriendsDialog",
            "ensurePackUpdates", "ensureModVersionPicker", "ensureFileDetails", "ensureLaunchInspector",
            "ensureImportDialog", "ensureVynAccountDialog", "ensureAccountMenu", "ensureCatalog"]
        for (const opener of openers)
            compare(store[opener](), null, opener)
        store.instances = [{ id: "a" }, { id: "b" }]
        store.librarySelection = ["a", "b"]
        compare(store.showComparison(), undefined)
        store.showRecovery({ id: "a" })
        store.showManualDownloads({ files: [] }, null)
        store.view = "settings"
        store.view = "news"
        store.launcherMode = "vyn"
        store.view = "library"
        wait(0)
        for (const name of ["assistant", "firstRun", "instanceEditor", "instanceComparison", "instanceRecovery",
                            "catalog", "minecraftNews", "settingsPage", "vynWorkspace", "vynDock"])
            compare(store.surfaces[name], null, name)
        for (const loader of ["instanceEditorLoader", "catalogLoader", "settingsPageLoader", "vynDockLoader",
                              "manualDownloadsLoader"]) {
            verify(!store.surfaces[loader].active, loader)
            verify(!store.surfaces[loader].available, loader)
        }
        // Once known to be missing, a surface stays off whoever switches it on.
        store.surfaces.instanceEditorLoader.active = true
        verify(!store.surfaces.instanceEditorLoader.active)
    }

    function test_retiredAfterClose() {
        start()
        const before = reclaims()
        const editor = store.ensureInstanceEditor()
        verify(editor)
        compare(editor.store, store)
        compare(store.instanceEditor, editor)
        compare(store.ensureInstanceEditor(), editor)
        editor.open()
        editor.close()
        compare(store.instanceEditor, editor)
        wait(0)
        compare(store.instanceEditor, null)
        compare(reclaims(), before + 1)

        const again = store.ensureInstanceEditor()
        verify(again && again !== editor)
        compare(again.calls, [])
    }

    function test_reopenedInTheSameTurn() {
        start()
        const editor = store.ensureInstanceEditor()
        editor.open()
        editor.close()
        editor.open()
        wait(0)
        compare(store.instanceEditor, editor)
    }

    function test_keptWhileWorking_data() {
        return [ { tag: "busy", flag: "busy" }, { tag: "working", flag: "working" } ]
    }

    function test_keptWhileWorking(data) {
        start()
        const details = store.ensureFileDetails()
        details.open()
        details[data.flag] = true
        details.close()
        wait(0)
        compare(store.surfaces.fileDetails, details)
        // Nothing tries again when the work ends: only the next close counts.
        details[data.flag] = false
        wait(0)
        compare(store.surfaces.fileDetails, details)
        details.open()
        details.close()
        wait(0)
        compare(store.surfaces.fileDetails, null)
    }

    function test_twoClosedTogether() {
        start()
        const before = reclaims()
        const editor = store.ensureInstanceEditor()
        const menu = store.ensureAccountMenu()
        editor.open()
        menu.open()
        editor.close()
        menu.close()
        wait(0)
        compare(store.instanceEditor, null)
        compare(store.surfaces.accountMenu, null)
        compare(reclaims(), before + 2)
    }

    function test_assistantRetiresWhenIdle() {
        start()
        const assistant = store.ensureAssistant()
        assistant.open()
        assistant.close()
        wait(0)
        compare(store.surfaces.assistant, assistant)
        assistant.retirable = true
        wait(0)
        compare(store.surfaces.assistant, null)

        // Retirable while still open: it stays.
        const second = store.ensureAssistant()
        second.open()
        second.retirable = true
        wait(0)
        compare(store.surfaces.assistant, second)
    }

    function test_handledSignals() {
        start()
        store.current = { id: "a" }
        const picker = store.ensureModVersionPicker()
        picker.changed("b")
        compare(Quick.calls("minecraft", "files").length, 0)
        picker.changed("a")
        compare(Quick.lastCall("minecraft", "files").args.args, { id: "a" })

        const editor = store.ensureInstanceEditor()
        editor.saved({ id: "b" })
        verify(Quick.lastCall("minecraft", "list"))
        core.reply(Quick.lastCall("minecraft", "list").id, [{ id: "a" }, { id: "b" }])
        compare(store.current.id, "b")
    }

    function test_importStartsAtTheFixturePath() {
        fakes.setStartFlag("captureImportPath", "/fixtures/pack.zip")
        try {
            start()
            compare(store.ensureImportDialog().initialPath, "/fixtures/pack.zip")
            store.surfaces.importDialog.imported()
            compare(Quick.lastCall("minecraft", "list").args.args, {})
        } finally {
            fakes.setStartFlag("captureImportPath", "")
        }
    }

    function test_shareHandOff() {
        start()
        const server = store.ensureLocalServer()
        verify(server.sharingAvailable)
        server.open()
        server.shareRequested("25570")
        verify(!server.visible)
        compare(store.surfaces.lanPlay, null)
        wait(0)
        verify(store.surfaces.lanPlay)
        compare(store.surfaces.lanPlay.calls, [["show", 25570]])
        compare(typeof store.surfaces.lanPlay.calls[0][1], "number")
        compare(store.surfaces.localServer, server)
    }

    function test_settingsKeepAlive() {
        start()
        const before = reclaims()
        store.view = "settings"
        const page = store.settingsPage
        verify(page)
        verify(page.active)

        // Unfinished work keeps the page after the view is left.
        page.keepAlive = true
        store.view = "library"
        compare(store.settingsPage, page)
        verify(!page.active)
        verify(!store.surfaces.settingsPageLoader.visible)

        // A report of no work that is taken back within the turn changes nothing.
        page.keepAlive = false
        page.keepAlive = true
        wait(0)
        compare(store.settingsPage, page)

        page.keepAlive = false
        compare(store.settingsPage, page)
        wait(0)
        compare(store.settingsPage, null)
        verify(!store.settingsKeepAlive)
        compare(reclaims(), before + 1)
    }

    function test_settingsSection() {
        start()
        store.settingsSection = "game"
        store.view = "settings"
        const page = store.settingsPage
        compare(page.section, "game")
        page.section = "storage"
        compare(store.settingsSection, "storage")

        // Away from the view the page keeps its own section; back, it follows again.
        page.keepAlive = true
        store.view = "library"
        store.settingsSection = "language"
        compare(page.section, "storage")
        store.view = "settings"
        compare(store.settingsPage, page)
        compare(page.section, "language")

        // The section survives the page.
        page.keepAlive = false
        store.view = "library"
        wait(0)
        compare(store.settingsPage, null)
        store.view = "settings"
        compare(store.settingsPage.section, "language")
    }

    function test_catalogueAndNewsKept() {
        start()
        const catalog = store.ensureCatalog()
        verify(catalog)
        compare(store.view, "library")
        verify(!catalog.active)
        verify(!store.surfaces.catalogLoader.visible)
        store.view = "catalog"
        compare(store.catalog, catalog)
        verify(catalog.active)
        verify(store.surfaces.catalogLoader.visible)

        compare(store.surfaces.minecraftNews, null)
        store.view = "news"
        const news = store.surfaces.minecraftNews
        verify(news && news.active)
        store.view = "library"
        wait(0)
        compare(store.catalog, catalog)
        compare(store.surfaces.minecraftNews, news)
        verify(!news.active && !catalog.active)
    }

    function test_productSurfacesFollowTheMode() {
        start()
        const mode = { allowed: true }
        store.vynMode = mode
        store.launcherMode = "vyn"
        verify(store.vynWorkspace)
        verify(store.vynDock)
        compare(store.vynWorkspace.state, mode)
        compare(store.vynDock.state, mode)
        verify(store.surfaces.vynWorkspaceLoader.visible)
        store.view = "settings"
        compare(store.vynWorkspace, null)
        verify(store.vynDock)
        store.view = "vyn-profile"
        verify(store.vynWorkspace)

        const before = reclaims()
        store.launcherMode = "minecraft"
        compare(store.vynWorkspace, null)
        compare(store.vynDock, null)
        compare(reclaims(), before + 1)
    }

    function test_showComparison_data() {
        return [
            { tag: "one", selected: ["b"], shown: null },
            { tag: "two, in library order", selected: ["c", "a"], shown: ["a", "c"] },
            { tag: "three", selected: ["a", "b", "c"], shown: null },
        ]
    }

    function test_showComparison(data) {
        start()
        store.instances = [{ id: "a" }, { id: "b" }, { id: "c" }]
        store.librarySelection = data.selected
        store.showComparison()
        if (data.shown === null) {
            compare(store.surfaces.instanceComparison, null)
            return
        }
        const calls = store.surfaces.instanceComparison.calls
        compare(calls.length, 1)
        compare(calls[0][0], "show")
        compare(calls[0][1].map(instance => instance.id), data.shown)
    }
}
