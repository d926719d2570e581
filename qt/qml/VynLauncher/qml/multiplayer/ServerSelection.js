.pragma library
.import "StoreValues.js" as Values

// The pure rules of a new server's content selection: what is chosen by
// default, what may be toggled, what the filter shows and when prepare may run.

function rows(review) {
    return review ? Values.toList(review.mods) : []
}

function configRows(review) {
    return review ? Values.toList(review.configs) : []
}

function sideOf(row) {
    return row && typeof row.side === "string" ? row.side : "unknown"
}

// Server mods in review order; the "unknown" ones follow when asked for.
function defaultMods(review, withUnknown) {
    const chosen = []
    for (const row of rows(review))
        if (sideOf(row) === "server")
            chosen.push(row.filename)
    if (withUnknown)
        for (const row of rows(review))
            if (sideOf(row) === "unknown")
                chosen.push(row.filename)
    return chosen
}

function selectableMods(review) {
    return rows(review).filter(row => sideOf(row) !== "client").map(row => row.filename)
}

function modSelectable(review, name) {
    return rows(review).some(row => row.filename === name && sideOf(row) !== "client")
}

function hasConfig(review, path) {
    return configRows(review).some(row => row.path === path)
}

function allConfigs(review) {
    return configRows(review).map(row => row.path)
}

// The list with value appended when absent, else without it.
function toggled(list, value) {
    const index = list.indexOf(value)
    if (index < 0)
        return list.concat([value])
    return list.slice(0, index).concat(list.slice(index + 1))
}

function needle(query) {
    return String(query === undefined || query === null ? "" : query).trim().toLocaleLowerCase()
}

// The mod rows that match the typed filter, in review order.
function filterMods(review, query) {
    const wanted = needle(query)
    const all = rows(review)
    if (wanted === "")
        return all.slice()
    return all.filter(row => {
        const title = row.title === undefined || row.title === null ? "" : String(row.title)
        return (title + " " + String(row.filename)).toLocaleLowerCase().indexOf(wanted) >= 0
    })
}

function needsUnknown(review, mods) {
    if (!review)
        return false
    const unknown = {}
    for (const row of rows(review))
        if (sideOf(row) === "unknown")
            unknown[row.filename] = true
    return Values.toList(mods).some(name => unknown[name] === true)
}

function canPrepare(instance, review, needs, confirmed) {
    return !!instance && !!review && (!needs || confirmed === true)
}

function clientCount(review) {
    return rows(review).filter(row => sideOf(row) === "client").length
}

// A config path without its leading "config/".
function configLabel(path) {
    const text = String(path)
    return text.startsWith("config/") ? text.slice(7) : text
}

function worldOptions(review, newWorldLabel) {
    const names = review ? Values.toList(review.worlds) : []
    return [{ value: "", label: newWorldLabel }].concat(names.map(name => ({ value: String(name), label: String(name) })))
}

const sides = {
    server: { glyph: "mods", detail: "server.side.server" },
    unknown: { glyph: "alert", detail: "server.side.unknown" },
    client: { glyph: "monitor", detail: "server.side.client" }
}

function sideLook(side) {
    return sides[side] || sides.unknown
}
