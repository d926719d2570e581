.pragma library
.import "CatalogSearch.js" as Search

// Filling the results grid and bringing back its remembered scroll position.

function columns(width) {
    return Math.max(1, Math.floor(width / 326))
}

// What the search on display was limited to by the target instance: its game
// version and loader, which Reset filters leaves alone. Read from the search's
// own key so it names what was asked, not what the page holds now.
function searchedTarget(page) {
    let record = null
    try {
        record = JSON.parse(page.displayedSearchKey)
    } catch (error) {
        return ""
    }
    const version = record && typeof record.gameVersion === "string" ? record.gameVersion : ""
    if (version === "")
        return ""
    const loader = typeof record.loader === "string" ? record.loader : ""
    if (loader === "" || loader === "vanilla")
        return version
    const name = loader === "neoforge" ? "NeoForge" : loader.charAt(0).toUpperCase() + loader.substring(1)
    return version + " \u00b7 " + name
}

// Whether the shown search was one for mods, made for an instance that runs
// the game without a mod loader.
function searchedWithoutLoader(page) {
    let record = null
    try {
        record = JSON.parse(page.displayedSearchKey)
    } catch (error) {
        return false
    }
    return !!record && record.kind === "mod" && record.loader === "vanilla"
}

function publishHits(page) {
    const grid = page.resultsGrid
    if (!grid)
        return
    grid.restoring = true
    grid.model = page.active ? page.hits : []
    if (!page.active)
        return
    Qt.callLater(function () { restore(page, grid) })
}

// Runs once the grid has laid out its new model.
function restore(page, grid) {
    if (!page.active || page.resultsGrid !== grid)
        return
    grid.forceLayout()
    const end = grid.contentHeight - grid.height
    grid.contentY = Math.max(0, Math.min(page.resultsScroll, end))
    grid.restoring = false
}

function scrolled(page, grid) {
    if (!grid.restoring && page.active)
        page.resultsScroll = grid.contentY
}

function projectCategories(page, hit) {
    const labels = {}
    for (const option of Search.list(page.categoryChoices)) {
        if (option.value !== "all")
            labels[option.value] = option.label
    }
    const shown = []
    for (const name of Search.list(hit ? hit.categories : undefined)) {
        if (shown.length === 2)
            break
        if (Object.prototype.hasOwnProperty.call(labels, name))
            shown.push(labels[name])
    }
    return shown.join(", ")
}

// Only a secure web address goes to the picture; anything else shows the
// placeholder, so a catalogue cannot point the card at local files.
function iconAddress(hit) {
    const address = hit && typeof hit.icon_url === "string" ? hit.icon_url : ""
    return address.startsWith("https://") ? address : ""
}

// Rule A: the card may queue or unqueue its project.
function mayQueue(page, installed) {
    const store = page.store
    return !!page.target && !page.checkingInstalled && !!store && !store.busy && page.adding === "" && !installed
}

// The card button: the first row that fits decides its look and its action.
function cardButton(page, hit, installed, inQueue) {
    const store = page.store
    const id = String(hit.project_id)
    if (hit.downloadAllowed === false)
        return { glyph: "arrow", text: page.store.t("common.select"), hint: page.store.t("catalog.authorPage"), enabled: true, action: "open" }
    if (page.kind === "modpack")
        return { glyph: "arrow", text: page.store.t("common.select"), hint: "", enabled: !!store && !store.busy, action: "open" }
    if (installed)
        return { glyph: "check", text: page.store.t("copy.minecraftLauncher.installed"), hint: "", enabled: false, action: "" }
    if (inQueue)
        return { glyph: "check", text: page.store.t("ui.queued"), hint: "", enabled: mayQueue(page, installed), action: "queue" }
    if (page.adding === id)
        return { glyph: "plus", text: page.store.t("copy.minecraftLauncher.findingAVersionPending"), hint: "", enabled: false, action: "" }
    return { glyph: "plus", text: page.store.t("interface.addToQueue"), hint: "", enabled: mayQueue(page, installed), action: "queue" }
}

function cardAction(page, hit, action) {
    if (action === "open")
        page.openProject(hit)
    else if (action === "queue")
        page.quickQueue(hit)
}
