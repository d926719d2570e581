.pragma library

// The editor's working copy of an instance record. Every change makes a new
// object, so bindings on the draft (and on its JSON text) see it.

// Colours a new instance may start with. "amber" is drawn like "gold"; the
// list is not the swatch list on purpose.
const newColors = ["blue", "mint", "amethyst", "rose", "amber", "cyan", "teal", "emerald", "lime",
                   "orange", "red", "violet", "indigo", "silver"]

const loaders = [
    { id: "vanilla", label: "Vanilla" },
    { id: "fabric", label: "Fabric" },
    { id: "quilt", label: "Quilt" },
    { id: "forge", label: "Forge" },
    { id: "neoforge", label: "NeoForge" }
]

// Lists from the core arrive as sequence wrappers, which Array.isArray does not know.
function toList(value) {
    if (value === null || value === undefined || typeof value.length !== "number" || typeof value === "string")
        return []
    return Array.prototype.slice.call(value)
}

function copy(value) {
    if (value === null || value === undefined || typeof value !== "object")
        return {}
    return JSON.parse(JSON.stringify(value))
}

function patch(draft, values) {
    const next = {}
    for (const key in draft)
        next[key] = draft[key]
    for (const key in values)
        next[key] = values[key]
    return next
}

function text(value) {
    return value === null || value === undefined ? "" : String(value)
}

function newRecord(random) {
    return {
        id: "", name: "", group: "", gameVersion: "", versionLabel: "", loader: "fabric", loaderVersion: "",
        memory: 4, javaPath: "", jvmArgs: [], width: 1280, height: 720,
        color: newColors[Math.floor(random * newColors.length)], cardStyle: "accent", icon: "", iconUrl: "",
        lastPlayed: 0
    }
}

function rowLabel(row) {
    return row.label ? String(row.label) : String(row.id)
}

function findRow(rows, id) {
    const list = toList(rows)
    for (let i = 0; i < list.length; ++i) {
        if (list[i] && String(list[i].id) === id)
            return list[i]
    }
    return null
}

// The chosen version's label; a stored instance's label shows before its versions load.
function versionLabel(versions, draft) {
    const id = text(draft.gameVersion)
    const row = id !== "" ? findRow(versions, id) : null
    if (row)
        return rowLabel(row)
    return text(draft.versionLabel) || id
}

// The version a new draft starts on: the first release, else the first row.
function defaultVersion(rows) {
    const list = toList(rows)
    for (let i = 0; i < list.length; ++i) {
        if (list[i] && list[i].type === "release")
            return list[i]
    }
    return list.length > 0 ? list[0] : null
}

function canSave(draft, busy) {
    return !busy && text(draft.name).trim() !== "" && text(draft.gameVersion) !== ""
}
