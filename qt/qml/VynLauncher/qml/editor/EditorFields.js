.pragma library

// The pure parts of the editor's sections and its icon picker, kept apart from
// the items so they can be tested without a window.

const memoryPresets = [2, 3, 4, 6, 8, 12, 16]

// The library colours in swatch order. "amber" is not among them: the store
// draws it like "gold".
const swatches = [
    { id: "blue", color: "#5b9fff" }, { id: "mint", color: "#53d1a2" }, { id: "amethyst", color: "#b08af9" },
    { id: "rose", color: "#ed93b4" }, { id: "gold", color: "#eac476" }, { id: "cyan", color: "#67cfe8" },
    { id: "teal", color: "#4ab9ae" }, { id: "emerald", color: "#4ac587" }, { id: "lime", color: "#b3d75a" },
    { id: "orange", color: "#ee9a53" }, { id: "coral", color: "#ed795e" }, { id: "red", color: "#ed6b78" },
    { id: "violet", color: "#a97bed" }, { id: "indigo", color: "#858cef" }, { id: "silver", color: "#b8c3d0" },
    { id: "graphite", color: "#758091" }
]

const cardStyles = [
    { id: "accent", key: "copy.instanceEditor.colorAccent" },
    { id: "tinted", key: "copy.instanceEditor.coloredSurface" },
    { id: "minimal", key: "copy.instanceEditor.minimal" }
]

// The picker's tile colours; the first is also its default.
const tileColors = ["#e24c76", "#e67645", "#ddb947", "#83bd4f", "#3bbf82", "#37b6b5", "#428fd3", "#7761d6",
                    "#ad65d0", "#cf75a5", "#778797", "#454c5b"]

const iconCategories = [
    { id: "all", key: "ui.all" },
    { id: "blocks", key: "copy.instanceIconPicker.blocks" },
    { id: "combat", key: "copy.instanceIconPicker.weaponsAndArmor" },
    { id: "tools", key: "copy.instanceIconPicker.tools" },
    { id: "food", key: "copy.instanceIconPicker.food" },
    { id: "mobs", key: "copy.instanceIconPicker.mobs" },
    { id: "materials", key: "copy.instanceIconPicker.materials" },
    { id: "magic", key: "copy.instanceIconPicker.magic" },
    { id: "items", key: "copy.instanceIconPicker.items" }
]
const listedCategories = ["blocks", "combat", "tools", "food", "mobs", "materials", "magic", "items"]

function list(value) {
    if (value === null || value === undefined || typeof value === "string" || typeof value.length !== "number")
        return []
    return Array.prototype.slice.call(value)
}

// The arguments area shows one entry a line.
function argumentsText(args) {
    return list(args).map(String).join("\n")
}

// One argument a line, trimmed, blank lines dropped; nothing else, so a line
// keeps its blanks inside.
function argumentsOf(text) {
    return String(text === null || text === undefined ? "" : text).split("\n")
        .map(function (line) { return line.trim() })
        .filter(function (line) { return line.length > 0 })
}

function sameList(a, b) {
    return JSON.stringify(list(a)) === JSON.stringify(list(b))
}

// The catalogue's entries as the picker lists them.
function entries(catalog) {
    return list(catalog).filter(function (entry) { return entry && typeof entry === "object" })
}

function nameKey(entry) {
    return entry.nameKey ? String(entry.nameKey) : "iconName." + entry.id
}

// The catalogue prepared for listing: the eight categories' entries, each
// with its lower-cased display name, stored name and id, and the "all" order
// (the categories interleaved round by round). `nameOf(entry)` gives the
// display name. Entries of other categories are left out.
function iconIndex(catalog, nameOf) {
    const byCategory = {}
    for (const id of listedCategories)
        byCategory[id] = []
    for (const entry of entries(catalog)) {
        if (listedCategories.indexOf(entry.category) < 0)
            continue
        byCategory[entry.category].push({
            entry: entry,
            keys: [String(nameOf(entry)).toLowerCase(),
                   String(entry.name === undefined || entry.name === null ? "" : entry.name).toLowerCase(),
                   String(entry.id).toLowerCase()]
        })
    }
    const all = []
    let longest = 0
    for (const id of listedCategories)
        longest = Math.max(longest, byCategory[id].length)
    for (let round = 0; round < longest; ++round) {
        for (const id of listedCategories) {
            if (round < byCategory[id].length)
                all.push(byCategory[id][round])
        }
    }
    return { all: all, byCategory: byCategory }
}

// The entries of `category` whose display name, stored name or id contains
// `query` (lower-cased, not trimmed).
function iconRows(index, category, query) {
    const rows = category === "all" ? index.all
               : listedCategories.indexOf(category) >= 0 ? index.byCategory[category] : []
    const needle = String(query || "").toLowerCase()
    const kept = needle === "" ? rows : rows.filter(function (row) {
        return row.keys[0].indexOf(needle) >= 0 || row.keys[1].indexOf(needle) >= 0 || row.keys[2].indexOf(needle) >= 0
    })
    return kept.map(function (row) { return row.entry })
}

// A catalogue path ("/assets/…") without its prefix.
function assetRelative(src) {
    const text = src === null || src === undefined ? "" : String(src)
    return text.indexOf("/assets/") === 0 ? text.substring(8) : text
}

// A local path as a file address; empty stays empty.
function fileUrl(path) {
    if (!path)
        return ""
    return "file://" + String(path).split("/").map(encodeURIComponent).join("/")
}

// What kind of picture an icon value is, for the picker's preview.
function iconKind(image) {
    const text = image === null || image === undefined ? "" : String(image)
    if (text === "")
        return "none"
    if (text.indexOf("/assets/") === 0)
        return "asset"
    if (text.indexOf("data:image/") === 0)
        return "data"
    if (text.indexOf("https://") === 0)
        return "web"
    return "other"
}

// "#rrggbb" of a colour value or text.
function colorText(value) {
    const text = String(value === null || value === undefined ? "" : value).toLowerCase()
    return /^#[0-9a-f]{8}$/.test(text) ? "#" + text.substring(3) : text
}
