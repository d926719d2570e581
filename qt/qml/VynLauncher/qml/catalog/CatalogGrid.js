.pragma library
.import "CatalogSearch.js" as Search

// Filling the results grid and bringing back its remembered scroll position.

function columns(width) {
    return Math.max(1, Math.floor(width / 326))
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
