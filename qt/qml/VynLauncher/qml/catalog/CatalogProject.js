.pragma library
.import "CatalogSearch.js" as Search
.import "CatalogQueue.js" as Queue

// The project dialog: one project with the versions that fit the target.

// The secure scheme, the catalogue's web host bare or with "www.", then a slash.
const websitePattern = /^https:\/\/(www\.)?curseforge\.com\//

function openProject(page, hit) {
    if (!hit || !page.store)
        return
    page.project = Queue.snapshot(hit)
    page.projectKind = page.kind
    page.projectTarget = Queue.snapshot(page.target)
    page.projectVersions = []
    page.chosenVersion = ""
    page.loadingVersions = true
    page.error = ""
    page.projectRequests.next()
    const kind = page.projectKind
    const target = page.projectTarget
    const open = page.projectDialog
    if (open) {
        open.bodyActive = true
        open.open()
    }
    const plain = kind === "modpack" || !target
    page.projectRequests.mc("project_versions", {
        projectId: Queue.text(hit.project_id),
        kind: kind,
        gameVersion: plain ? "" : Queue.text(target.gameVersion),
        loader: plain ? "" : Queue.text(target.loader)
    }, function (versions) {
        const fitting = Search.list(versions).filter(version => Queue.compatible(version, target, kind))
        page.projectVersions = fitting
        page.chosenVersion = fitting.length > 0 ? Queue.text(fitting[0].id) : ""
        page.loadingVersions = false
        if (open && open.opened)
            page.projectReadyForCapture()
    }, function (message) {
        page.loadingVersions = false
        page.error = String(message)
    })
}

// The body goes once the dialog has gone: dropped while the dialog still
// closes, it would leave an empty frame on screen. The dialog's closed signal
// comes back here.
function closeProject(page) {
    page.projectRequests.next()
    const dialog = page.projectDialog
    if (!dialog)
        return
    if (dialog.opened || dialog.visible) {
        dialog.close()
        return
    }
    const wasLoaded = dialog.bodyActive
    dialog.bodyActive = false
    if (wasLoaded)
        page.reclaimMemory()
}

function versionSummary(version) {
    if (!version)
        return ""
    const loaders = Search.list(version.loaders).map(Queue.text)
    const lowered = loaders.map(name => name.toLowerCase())
    const games = Search.list(version.game_versions).map(Queue.text)
        .filter(name => lowered.indexOf(name.toLowerCase()) < 0)
    let line = "Minecraft"
    if (games.length > 0)
        line += " " + games.join(", ")
    if (loaders.length > 0)
        line += " — " + loaders.join(", ")
    return line
}

function chosen(page) {
    return Search.list(page.projectVersions).find(version => Queue.text(version.id) === page.chosenVersion)
}

function selectedDownloadable(page) {
    return !!page.project && Queue.downloadable(page.project, chosen(page))
}

function sameTarget(page) {
    return !!page.projectTarget && !!page.target && Queue.text(page.projectTarget.id) === Queue.text(page.target.id)
}

function projectInstalled(page) {
    return page.projectKind !== "modpack" && !!page.project && sameTarget(page)
        && page.isInstalled(Queue.text(page.project.project_id), page.projectKind)
}

function canInstallProject(page) {
    const store = page.store
    if (!selectedDownloadable(page) || !store || store.busy || store.running || page.loadingVersions
            || !page.project || !chosen(page))
        return false
    return page.projectKind === "modpack"
        || (sameTarget(page) && !page.checkingInstalled && !projectInstalled(page))
}

function canQueueProject(page) {
    const store = page.store
    return selectedDownloadable(page) && !!store && !store.busy && sameTarget(page) && page.chosenVersion !== ""
        && !page.loadingVersions && !page.checkingInstalled && !!page.project && !projectInstalled(page)
}

function queueProject(page) {
    if (!canQueueProject(page))
        return
    page.addQueue(page.project, chosen(page), page.projectTarget, page.projectKind, page.world)
    closeProject(page)
}

function websiteAllowed(hit) {
    const address = hit && typeof hit.website_url === "string" ? hit.website_url : ""
    return websitePattern.test(address)
}

function openWebsite(hit) {
    if (websiteAllowed(hit))
        Qt.openUrlExternally(hit.website_url)
}

function dateText(value, language) {
    const date = new Date(Queue.text(value))
    if (isNaN(date.getTime()))
        return Queue.text(value)
    return Qt.formatDate(date, language === "en" ? "M/d/yyyy" : "dd.MM.yyyy")
}

function versionOptions(page, language) {
    return Search.list(page.projectVersions).map(version => ({
        value: Queue.text(version.id),
        label: Queue.text(version.version_number),
        detail: Queue.text(version.name) + " — " + dateText(version.date_published, language)
    }))
}
