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
    readonly property string page: store ? store.hostEnv.captureName : ""
    readonly property bool active: page !== ""
    // A scene whose surface this build lacks: nothing more is done for the run.
    property bool refused: false
    property bool sceneStarted: false

    visible: false

    function log(tag, value) {
        console.info(tag + JSON.stringify(value))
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

    function pend() {
        if (refused || store.captureDone)
            return
        store.capturePending = true
        store.update()
    }

    // Whether the surface a scene needs is in this build; the lazily loaded ones
    // are asked through their loader, the others by their component.
    function available(need) {
        if (!need || !need.surface)
            return true
        const loader = need.loader ? store[need.loader] : null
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

    function review() {
        return store.hostEnv.fixture("captureReviewResult")
    }

    function capturePath() {
        const folder = store.hostEnv.captureFolder
        return folder === "" ? "" : folder + "/" + Scenes.stem(page, store.detail) + ".png"
    }

    function motdGeometry(item, found) {
        if (!item)
            return found
        if (item.objectName === "server-motd" && typeof item.captureGeometry === "function")
            found.push(item.captureGeometry())
        for (const child of item.children)
            motdGeometry(child, found)
        return found
    }

    function captureScreen() {
        const flags = store.flags
        log("QT_CAPTURE_WINDOW ", {
            offdesktop: store.hostEnv.offDesktop, x: store.x, y: store.y, width: store.width, height: store.height,
            active: store.active, inputTransparent: (flags & Qt.WindowTransparentForInput) !== 0,
            noFocus: (flags & Qt.WindowDoesNotAcceptFocus) !== 0
        })
        if (page === "library")
            log("QT_RECENT_MOTD ", motdGeometry(store.contentItem, []))
        const path = capturePath()
        if (path === "") {
            // Never a file at the root of the disk.
            console.warn("Capture screenshot skipped: no capture directory was given")
            return
        }
        store.hostEnv.bridge.screenshot(path)
    }

    function reviewState() {
        const firstRun = store.firstRun
        const updater = store.updater
        const intro = store.launcherIntro
        const offer = updater ? updater.offer : null
        log("QT_REVIEW_STATE ", {
            mode: page, displayedStep: firstRun && firstRun.displayedStep !== undefined ? firstRun.displayedStep : 0,
            launching: store.launching === true, stage: store.progress && store.progress.stage ? String(store.progress.stage) : "",
            updateVersion: offer && offer.version ? String(offer.version) : "",
            updateChecking: updater ? updater.checking === true : false,
            updateStatus: updater && updater.status ? String(updater.status) : "",
            running: store.running === true,
            introVisible: intro ? intro.visible === true : false, introElapsed: intro ? intro.elapsed : 0,
            introReduced: intro ? intro.reduced === true : false
        })
    }

    function materialLine() {
        const dock = store.taskDock
        log("QT_TASK_MATERIAL ", {
            api: dock && dock.GraphicsInfo ? dock.GraphicsInfo.api : -1,
            enabled: dock ? dock.glassEnabled === true : false, ready: dock ? dock.opticalReady === true : false,
            failed: dock ? dock.shaderFailed === true : false,
            osTransparency: store.hostEnv.motion ? store.hostEnv.motion.transparencyAllowed === true : false,
            diagnostic: dock && dock.diagnosticOptics !== undefined ? dock.diagnosticOptics : null,
            cpu: store.hostEnv.bridge ? store.hostEnv.bridge.softwareRenderer === true : false
        })
    }

    function screenshotStep() {
        if (page.startsWith("first-run-") || page === "launch-progress" || page.startsWith("settings-update") || page.startsWith("intro-"))
            reviewState()
        if (page === "task-dock")
            materialLine()
        captureScreen()
    }

    // The page's own conditions of the frame gate; a surface that does not
    // exist yet is not settled.
    function settled(surface) {
        return !!surface && surface.settled === true
    }

    function pageSettled() {
        const rule = Scenes.ruleFor(page, store.files.length === 0)
        const intro = store.launcherIntro
        switch (rule.id) {
        case "account": return settled(store.accountMenu)
        case "groups": {
            const filter = groupFilter()
            return !!filter && filter.menuOpen === true
        }
        case "intro":
            return page.startsWith("intro-live") ? !intro.visible : intro.visible && !intro.waiting
        case "taskDock": return !!store.taskDock && store.taskDock.materialSettled === true
        case "settings":
            return page !== "settings-studio" || (!!store.settingsPage && store.settingsPage.studioSettled === true)
        case "firstRun": {
            const dialog = store.firstRun
            const step = page === "first-run-language" ? 0 : page === "first-run-import" ? 1 : 2
            return settled(dialog) && dialog.displayedStep === step
        }
        case "community": return settled(store.communityStats)
        case "news": return settled(store.minecraftNews)
        case "friends": return settled(store.friendsDialog)
        case "workshop": return settled(store.packWorkshop)
        case "lan": return settled(store.lanPlay)
        case "localServer": return settled(store.localServer)
        case "organizer": return settled(store.organizer)
        case "assistant":
        case "aiLogs": return settled(store.assistant)
        case "dna": return !!store.dnaDialog && store.dnaDialog.manifest !== null && store.dnaDialog.busy !== true
        case "product": return settled(store.vynWorkspace)
        // The dialog opens over the mode the window is in: a workspace waits
        // to settle only where it is shown, never outside the product mode.
        case "vynAccount":
            return settled(store.vynAccountDialog) && (!store.vynWorkspaceLoader.active || settled(store.vynWorkspace))
        }
        return true
    }

    function gate() {
        if (!store.capturePending || store.captureDone || refused || !store.settingsReady || store.pendingEntrances !== 0)
            return false
        const banner = store.instanceBanner
        if (banner && banner.animating === true)
            return false
        if (store.view === "settings" && !settled(store.settingsPage))
            return false
        if (store.handoff && store.handoff.active === true)
            return false
        if (!pageSettled())
            return false
        return store.pictures.contentIconActive === 0 && store.pictures.contentIconQueue.length === 0
    }

    function frame() {
        if (!active)
            return
        const intro = store.launcherIntro
        if (page.startsWith("intro-live") && intro && intro.visible)
            store.introFrames += 1
        if (!gate())
            return
        const step = Scenes.positioningFor(page)
        if (step && !store.capturePositioned) {
            store.capturePositioned = true
            if (step.handover) {
                store.capturePending = false
                store.captureDone = true
                if (store.assistant && typeof store.assistant.captureMotion === "function")
                    store.assistant.captureMotion()
                return
            }
            const surface = store[step.mirror]
            if (surface && typeof surface[step.call] === "function")
                surface[step.call]()
            store.captureFrames = 0
            store.update()
            return
        }
        if (store.captureFrames < 2) {
            store.captureFrames += 1
            store.update()
            return
        }
        store.capturePending = false
        store.captureDone = true
        Qt.callLater(director.screenshotStep)
    }

    function groupFilter() {
        const page = store.libraryView
        return page ? findNamed(page, "library-group-filter") : null
    }

    function findNamed(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (const child of item.children) {
            const found = findNamed(child, name)
            if (found)
                return found
        }
        return null
    }

    // A view page that must exist on the next turn after switching to it.
    function expectView(mirror, surface, then) {
        Qt.callLater(function () {
            if (refused || store.captureDone)
                return
            if (!store[mirror]) {
                refuse(surface)
                return
            }
            then()
        })
    }

    // Runs when the current instance's files have arrived and been stored.
    function dispatch() {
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
                const menu = store.accountMenu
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
                const filter = groupFilter()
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
            store.progress = store.translateProgress(fixture.progress || ({}))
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
                if (page === "assistant-pack-advanced" && store.assistant)
                    store.assistant.advanced = true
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

    function introSetUp(fixture) {
        const intro = store.launcherIntro
        intro.reviewTime = typeof fixture.introAt === "number" ? fixture.introAt : -1
        if (page.indexOf("static") >= 0)
            UiMotion.enabled = false
        store.introFrames = 0
        intro.begin()
        if (!page.startsWith("intro-live"))
            pend()
    }

    function productSetUp() {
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
    function introFinished() {
        if (!active || !page.startsWith("intro-live"))
            return
        const intro = store.launcherIntro
        log("QT_INTRO_TIMELINE ", { mode: page, wallMs: Date.now() - intro.started, frames: store.introFrames,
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

    Timer {
        interval: 250
        running: director.page === "intro-live-skip" && director.store.launcherIntro.visible && !director.store.launcherIntro.waiting
        onTriggered: director.store.launcherIntro.finish()
    }

    Connections {
        target: director.active ? director.store : null
        function onFrameSwapped() { director.frame() }
    }
    Connections {
        target: director.active ? director.store.launcherIntro : null
        function onFinished() { director.introFinished() }
    }
    Connections {
        target: director.active ? director.store.fileDetails : null
        ignoreUnknownSignals: true
        function onRenderSettled() { director.surfaceSettled("fileDetails") }
    }
    Connections {
        target: director.active ? director.store.instanceEditor : null
        ignoreUnknownSignals: true
        function onRenderSettled() {
            if (director.page === "icons")
                director.store.instanceEditor.showIcons()
            else
                director.surfaceSettled("editor")
        }
        function onIconsSettled() {
            if (director.page === "icons")
                director.surfaceSettled("editor")
        }
    }
    Connections {
        target: director.active ? director.store.launchInspector : null
        ignoreUnknownSignals: true
        function onRenderSettled() { director.surfaceSettled("inspector") }
    }
    Connections {
        target: director.active ? director.store.importDialog : null
        ignoreUnknownSignals: true
        function onCandidatesChanged() {
            const dialog = director.store.importDialog
            if (dialog && dialog.candidates && dialog.candidates.length > 0)
                director.surfaceSettled("import")
        }
    }
    Connections {
        target: director.active ? director.store.firstRun : null
        ignoreUnknownSignals: true
        function onRenderSettled() { director.surfaceSettled("firstRun") }
        function onOpened() {
            if (director.page === "first-run-language" || !director.page.startsWith("first-run-"))
                return
            Qt.callLater(function () {
                const dialog = director.store.firstRun
                if (dialog)
                    dialog.move(director.page === "first-run-import" ? 1 : 2)
            })
        }
    }
    Connections {
        target: director.active ? director.store.minecraftNews : null
        ignoreUnknownSignals: true
        function onRenderSettled() { director.surfaceSettled("news") }
    }
    Connections {
        target: director.active ? director.store.assistant : null
        ignoreUnknownSignals: true
        function onRenderSettled() {
            const assistant = director.store.assistant
            if (director.page === "assistant-pack-result" || director.page === "assistant-pack-changes")
                assistant.scrollPackResult()
            else if (director.page === "assistant-pack-refinement" || director.page === "ai-logs-evidence")
                assistant.scrollLogEvidence()
            director.surfaceSettled(director.page.startsWith("ai-logs") ? "aiLogs" : "assistant")
        }
    }
    Connections {
        target: director.active ? director.store.dnaDialog : null
        ignoreUnknownSignals: true
        function onRenderSettled() {
            director.store.dnaDialog.inspect()
            director.surfaceSettled("dna")
        }
    }
    Connections {
        target: director.active ? director.store.friendsDialog : null
        ignoreUnknownSignals: true
        function onRenderSettled() { director.surfaceSettled("friends") }
    }
    Connections {
        target: director.active ? director.store.packWorkshop : null
        ignoreUnknownSignals: true
        function onRenderSettled() { director.surfaceSettled("workshop") }
    }
    Connections {
        target: director.active ? director.store.lanPlay : null
        ignoreUnknownSignals: true
        function onRenderSettled() { director.surfaceSettled("lan") }
    }
    Connections {
        target: director.active ? director.store.localServer : null
        ignoreUnknownSignals: true
        function onRenderSettled() { director.surfaceSettled("localServer") }
    }
    Connections {
        target: director.active ? director.store.organizer : null
        ignoreUnknownSignals: true
        function onRenderSettled() { director.surfaceSettled("organizer") }
    }
    Connections {
        target: director.active ? director.store.vynAccountDialog : null
        ignoreUnknownSignals: true
        function onRenderSettled() { director.surfaceSettled("vynAccount") }
    }
    Connections {
        target: director.active && director.store.communityStats ? director.store.communityStats : null
        ignoreUnknownSignals: true
        function onRenderSettled() { director.surfaceSettled("community") }
    }
    Connections {
        target: director.active ? director.store.catalog : null
        ignoreUnknownSignals: true
        function onReadyForCapture() { director.catalogReady() }
        function onSearchingChanged() {
            if (director.page === "catalog-loading" && director.store.catalog.searching === true)
                director.pend()
        }
        function onQueueChanged() {
            const queue = director.store.catalog.queue
            if (director.page === "catalog-queue" && queue && queue.length > 0)
                director.pend()
        }
        function onProjectReadyForCapture() {
            if (director.page === "catalog-project")
                director.pend()
        }
    }

    // The catalogue's results are in: the plain page is ready, the others
    // prepare their state once.
    function catalogReady() {
        if (!active || refused)
            return
        const catalog = store.catalog
        if (page === "catalog") {
            pend()
            return
        }
        if (store.capturePrepared || store.captureDone)
            return
        const hits = catalog.hits || []
        if (page === "catalog-queue-review") {
            store.capturePrepared = true
            catalog.queue = review().queue || []
            pend()
        } else if (page === "catalog-queue" && hits.length > 0 && typeof catalog.quickQueue === "function") {
            store.capturePrepared = true
            catalog.quickQueue(Scenes.queueHit(hits))
        } else if (page === "catalog-project" && hits.length > 0 && typeof catalog.openProject === "function") {
            store.capturePrepared = true
            catalog.openProject(hits[0])
        }
    }
}
