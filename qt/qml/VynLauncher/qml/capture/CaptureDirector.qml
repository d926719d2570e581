pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher
import "CaptureScenes.js" as Scenes

// The main window's half of a self-check capture run: it builds the scene the
// run names, waits on every presented frame until the screen has settled,
// photographs it once and raises the store's captureDone. Outside capture runs
// (an empty page name) it does nothing but serve the manual screenshot.
Item {
    id: director

    required property var store
    required property LaunchState launch
    readonly property string page: store ? store.hostEnv.captureName : ""
    readonly property bool active: page !== ""
    // A scene whose surface this build lacks: nothing more is done for the run.
    property bool refused: false
    property bool sceneStarted: false
    property bool prepared: false
    property bool positioned: false
    property int introFrames: 0
    // Settled frames counted before the screenshot.
    property int captureFrames: 0

    visible: false

    // Keeps frames coming while a capture waits for the screen to settle.
    Timer {
        interval: 16
        repeat: true
        running: director.active && director.store.capturePending && !director.store.captureDone
        onTriggered: director.store.update()
    }

    // A run builds its scene once the files have come, on the next turn: the
    // answer's other handlers run first, and the loaders can create then.
    Connections {
        target: director.launch
        function onFilesArrived() {
            if (director.active && !director.store.captureDone)
                Qt.callLater(director.dispatch)
        }
    }

    // The self-check of the empty library waits for the frame that shows it.
    function libraryEmptied(): void {
        if (page !== "library")
            return
        store.capturePending = true
        store.update()
    }

    function refuse(surface) {
        if (refused)
            return
        refused = true
        store.capturePending = false
        console.warn("Capture page \"" + page + "\" needs " + surface + ", which is not part of this build")
    }

    // The assistant of this build may lack a task's panels; its pages are refused then.
    function offersTask(task) {
        const assistant = store.ensureAssistant()
        if (assistant && typeof assistant.offers === "function" && !assistant.offers(task)) {
            refuse("the assistant's \"" + task + "\" task")
            return false
        }
        return true
    }

    function pend(): void {
        if (refused || store.captureDone)
            return
        store.capturePending = true
        store.update()
    }

    // Whether the surface a scene needs is in this build; the lazily loaded ones
    // are asked through their loader, the others by their component.
    function available(need: var): var {
        if (!need || !need.surface)
            return true
        const loader = need.loader ? store.surfaces[need.loader] : null
        if (loader && typeof loader.resolve === "function")
            return loader.resolve()
        const component = store.componentFor(need.surface)
        return !!component && component.status === Component.Ready && String(component.url) !== ""
    }

    function availableOrRefuse(rule) {
        for (const need of [rule, rule.second]) {
            if (need && !available(need)) {
                refuse(need.surface)
                return false
            }
        }
        return true
    }

    function review(): var {
        return store.hostEnv.fixture("captureReviewResult")
    }

    function capturePath(): var {
        const folder = store.hostEnv.captureFolder
        return folder === "" ? "" : folder + "/" + Scenes.stem(page, store.detail) + ".png"
    }

    function captureScreen(): void {
        report.windowState()
        const path = capturePath()
        if (path === "") {
            // Never a file at the root of the disk.
            console.warn("Capture screenshot skipped: no capture directory was given")
            return
        }
        store.hostEnv.bridge.screenshot(path)
    }

    function screenshotStep(): void {
        if (page.startsWith("first-run-") || page === "launch-progress" || page.startsWith("settings-update") || page.startsWith("intro-"))
            report.reviewState()
        if (page === "task-dock")
            report.materialLine()
        captureScreen()
    }

    function frame(): void {
        if (!active)
            return
        const intro = store.launcherIntro
        if (page.startsWith("intro-live") && intro && intro.visible)
            director.introFrames += 1
        if (!frameGate.passes())
            return
        const step = Scenes.positioningFor(page)
        if (step && !director.positioned) {
            director.positioned = true
            if (step.handover) {
                store.capturePending = false
                store.captureDone = true
                if (store.surfaces.assistant && typeof store.surfaces.assistant.captureMotion === "function")
                    store.surfaces.assistant.captureMotion()
                return
            }
            const surface = store.surfaces[step.mirror]
            if (surface && typeof surface[step.call] === "function")
                surface[step.call]()
            director.captureFrames = 0
            store.update()
            return
        }
        if (director.captureFrames < 2) {
            director.captureFrames += 1
            store.update()
            return
        }
        store.capturePending = false
        store.captureDone = true
        Qt.callLater(director.screenshotStep)
    }

    // A view page that must exist on the next turn after switching to it.
    function expectView(mirror, surface, then) {
        Qt.callLater(function () {
            if (refused || store.captureDone)
                return
            if (!store.surfaces[mirror]) {
                refuse(surface)
                return
            }
            then()
        })
    }

    // Runs when the current instance's files have arrived and been stored.
    function dispatch(): var {
        if (!active || store.captureDone || refused)
            return
        if (!sceneStarted && !Scenes.known(page))
            console.warn("Capture page \"" + page + "\" is unknown")
        store.detail = Scenes.opensDetail(page)
        const rule = Scenes.ruleFor(page, store.files.length === 0)
        if (!availableOrRefuse(rule))
            return
        if (store.detail && !available({ surface: "InstancePage" })) {
            refuse("InstancePage")
            return
        }
        sceneStarted = true
        const fixture = review()
        switch (rule.id) {
        case "account":
            Qt.callLater(function () {
                const banner = store.instanceBanner
                if (!banner || typeof banner.openAccount !== "function") {
                    refuse("InstanceBanner")
                    return
                }
                banner.openAccount()
                const menu = store.surfaces.accountMenu
                if (menu && fixture.account) {
                    menu.page = fixture.account.page || "accounts"
                    menu.sources = fixture.account.sources || []
                    menu.error = fixture.account.error || ""
                }
                pend()
            })
            return
        case "groups":
            Qt.callLater(function () {
                const filter = frameGate.groupFilter()
                if (!filter) {
                    refuse("LibraryPage")
                    return
                }
                filter.openMenu()
                pend()
            })
            return
        case "editor": {
            const editor = store.ensureInstanceEditor()
            if (editor)
                editor.edit(store.current)
            return
        }
        case "import": {
            const dialog = store.ensureImportDialog()
            if (dialog)
                dialog.open()
            return
        }
        case "intro":
            introSetUp(fixture)
            return
        case "update":
            store.view = "settings"
            store.settingsSection = "advanced"
            expectView("settingsPage", "SettingsPage", function () {
                store.settingsPage.section = "advanced"
                const updater = store.updater
                updater.offer = fixture.update || null
                store.running = page === "settings-update-blocked"
                updater.status = page === "settings-update-error" ? store.t("copy.app.couldNotDownloadTheUpdate") : ""
                updater.checking = page === "settings-update-checking"
                pend()
            })
            return
        case "taskDock": {
            const catalog = store.ensureCatalog()
            if (!catalog) {
                refuse("Catalog")
                return
            }
            catalog.queue = fixture.queue || []
            catalog.projectInstallation = fixture.projectInstallation || null
            catalog.activeKey = fixture.activeKey || ""
            catalog.running = !!fixture.running
            store.busy = catalog.taskRunning === true
            store.progress = fixture.progress || ({})
            if (!store.taskDock) {
                refuse("TaskDock")
                return
            }
            store.taskDock.expanded = !fixture.collapsed
            pend()
            return
        }
        case "settings":
            store.view = "settings"
            store.settingsSection = Scenes.sectionFor(page)
            expectView("settingsPage", "SettingsPage", function () {
                store.settingsPage.section = Scenes.sectionFor(page)
                if (page === "settings-studio") {
                    if (typeof store.settingsPage.showThemeStudio !== "function") {
                        refuse("ThemeStudio")
                        return
                    }
                    store.settingsPage.showThemeStudio()
                    pend()
                } else if (page === "settings-log") {
                    if (typeof store.showJournal !== "function" || !store.gameJournal) {
                        refuse("LogDialog")
                        return
                    }
                    store.settingsPage.showJournal()
                } else {
                    pend()
                }
            })
            return
        case "fileDetails": {
            const dialog = store.ensureFileDetails()
            if (dialog)
                dialog.show(store.files[0])
            return
        }
        case "community":
            Qt.callLater(function () {
                if (!store.communityStats) {
                    refuse("CommunityStats")
                    return
                }
                store.communityStats.open()
            })
            return
        case "firstRun":
            Qt.callLater(function () {
                const dialog = store.ensureFirstRun()
                if (dialog)
                    dialog.open()
            })
            return
        case "launchProgress":
            store.progress = store.requests.translateProgress(fixture.progress || ({}))
            store.launching = true
            store.busy = true
            pend()
            return
        case "assistant":
            Qt.callLater(function () {
                const task = Scenes.assistantTask(page)
                if (!offersTask(task))
                    return
                store.showAssistant(store.current, task)
                if (page === "assistant-pack-advanced" && store.surfaces.assistant)
                    store.surfaces.assistant.advanced = true
            })
            return
        case "news":
            store.view = "news"
            expectView("minecraftNews", "MinecraftNews", function () {})
            return
        case "friends":
            Qt.callLater(function () { const dialog = store.ensureFriendsDialog(); if (dialog) dialog.show() })
            return
        case "manualDownloads":
            Qt.callLater(function () {
                const workshop = store.hostEnv.fixture("captureWorkshopResult")
                store.showManualDownloads(workshop.manual || null, null)
                pend()
            })
            return
        case "workshop":
            Qt.callLater(function () { const dialog = store.ensurePackWorkshop(); if (dialog) dialog.show(store.current) })
            return
        case "lan":
            Qt.callLater(function () { const dialog = store.ensureLanPlay(); if (dialog) dialog.show("") })
            return
        case "localServer":
            Qt.callLater(function () { const dialog = store.ensureLocalServer(); if (dialog) dialog.show(store.current) })
            return
        case "organizer":
            Qt.callLater(function () { const dialog = store.ensureOrganizer(); if (dialog) dialog.show() })
            return
        case "dna":
            Qt.callLater(function () { store.showDna(store.current) })
            return
        case "aiLogs":
            Qt.callLater(function () {
                if (offersTask("logs"))
                    store.showAiLogs(store.current)
            })
            return
        case "product":
            productSetUp()
            return
        case "vynAccount":
            Qt.callLater(function () { const dialog = store.ensureVynAccountDialog(); if (dialog) dialog.show("account") })
            return
        case "inspector":
            Qt.callLater(function () {
                const inspector = store.ensureLaunchInspector()
                const button = store.libraryView ? store.libraryView.launchSettingsButton : null
                if (inspector && button)
                    inspector.openAt(button)
            })
            return
        case "catalog":
            store.view = "catalog"
            expectView("catalog", "Catalog", function () {})
            return
        }
        pend()
    }

    function introSetUp(fixture: var): void {
        const intro = store.launcherIntro
        intro.reviewTime = typeof fixture.introAt === "number" ? fixture.introAt : -1
        if (page.indexOf("static") >= 0)
            UiMotion.enabled = false
        director.introFrames = 0
        intro.begin()
        if (!page.startsWith("intro-live"))
            pend()
    }

    function productSetUp(): var {
        store.launcherMode = "vyn"
        store.view = page === "vyn-profile" || page === "vyn-match" ? "vyn-profile"
                   : page === "vyn-updates" || page === "vyn-article" ? "vyn-updates"
                   : page === "vyn-addons" ? "vyn-mods" : "library"
        pend()
        if (page !== "vyn-match" && page !== "vyn-article")
            return
        Qt.callLater(function () {
            const workspace = store.vynWorkspace
            const mode = store.vynMode
            if (!workspace || !mode)
                return
            if (page === "vyn-match") {
                const recent = mode.stats && mode.stats.recent ? mode.stats.recent : []
                if (recent.length > 0)
                    workspace.showMatch(recent[0])
            } else {
                const release = Scenes.articleRelease(mode.releases)
                if (release)
                    workspace.showArticle(release)
            }
        })
    }

    // The live intro pages photograph the window after the intro.
    function introFinished(): void {
        if (!active || !page.startsWith("intro-live"))
            return
        const intro = store.launcherIntro
        report.log("QT_INTRO_TIMELINE ", { mode: page, wallMs: Date.now() - intro.started, frames: director.introFrames,
                                    reduced: intro.reduced === true })
        pend()
    }

    // Readiness of the surfaces, each for its pages only.
    function surfaceSettled(rule) {
        if (!active || store.captureDone || refused)
            return
        if (Scenes.ruleFor(page, store.files.length === 0).id === rule)
            pend()
    }

    CaptureReport {
        id: report
        store: director.store
        page: director.page
    }

    CaptureGate {
        id: frameGate
        store: director.store
        page: director.page
        refused: director.refused
    }

    CaptureWatch {
        store: director.store
        page: director.page
        active: director.active
        onFramePresented: director.frame()
        onIntroEnded: director.introFinished()
        onSurfaceReady: rule => director.surfaceSettled(rule)
        onCatalogResults: director.catalogReady()
        onPageReady: director.pend()
    }

    // The catalogue's results are in: the plain page is ready, the others
    // prepare their state once.
    function catalogReady(): void {
        if (!active || refused)
            return
        const catalog = store.catalog
        if (page === "catalog") {
            pend()
            return
        }
        if (director.prepared || store.captureDone)
            return
        const hits = catalog.hits || []
        if (page === "catalog-queue-review") {
            director.prepared = true
            catalog.queue = review().queue || []
            pend()
        } else if (page === "catalog-queue" && hits.length > 0 && typeof catalog.quickQueue === "function") {
            director.prepared = true
            catalog.quickQueue(Scenes.queueHit(hits))
        } else if (page === "catalog-project" && hits.length > 0 && typeof catalog.openProject === "function") {
            director.prepared = true
            catalog.openProject(hits[0])
        }
    }
}
