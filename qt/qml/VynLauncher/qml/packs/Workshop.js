.pragma library
.import "StoreValues.js" as Values

// Rules of the pack workshop that need no dialog: filters, keys, icons, times.

const loaders = ["fabric", "forge", "neoforge", "quilt"]

function text(value) {
    return value === undefined || value === null ? "" : String(value)
}

// Called for every file of a pack on each answer: plain property reads only.
function fileKey(file) {
    if (file === null || typeof file !== "object")
        return ":"
    const project = file.projectId
    const version = file.versionId
    return (project === undefined || project === null ? "" : String(project)) + ":"
        + (version === undefined || version === null ? "" : String(version))
}

function fileTitle(file) {
    const entry = Values.isMap(file) ? file : {}
    return text(entry.title) || text(entry.projectId)
}

// A loader name only ever picks one of the icons we ship.
function loaderIcon(assets, loader) {
    const name = text(loader).toLowerCase()
    return text(assets) + (loaders.indexOf(name) >= 0 ? "loaders/" + name + ".svg" : "minecraft.svg")
}

// A pack's own icon travels with other people's data: only addresses the
// picture loader can fetch safely are taken.
function safeIcon(address) {
    const value = text(address)
    return value.startsWith("https://") || value.startsWith("data:image/") || value.startsWith("/assets/")
}

function portableIcon(manifest) {
    if (!Values.isMap(manifest) || !Values.isMap(manifest.portable))
        return ""
    const icon = text(manifest.portable.icon)
    return icon !== "" && safeIcon(icon) ? icon : ""
}

function filterPacks(packs, query) {
    const needle = text(query).toLowerCase()
    return Values.toList(packs).filter(row => Values.isMap(row) && text(row.name).toLowerCase().indexOf(needle) >= 0)
}

function filterFiles(files, query) {
    const needle = text(query).trim().toLowerCase()
    const list = Values.toList(files)
    if (needle === "")
        return list
    return list.filter(file => fileTitle(file).toLowerCase().indexOf(needle) >= 0)
}

// Rows for a keyed model: the same project and version twice gets a suffix,
// so an unchanged manifest keeps every row's identity across refreshes. A row
// holds only its key and place; the entry itself stays in the filtered list.
function keyedFiles(files) {
    const seen = Object.create(null)
    return Values.toList(files).map(function (file, index) {
        const key = fileKey(file)
        const count = seen[key] || 0
        seen[key] = count + 1
        return { id: count === 0 ? key : key + "#" + count, index: index }
    })
}

// History times come as ISO text or as a number of seconds or milliseconds;
// anything unreadable gives null rather than the start of the epoch.
function historyTime(at) {
    if (typeof at === "number") {
        if (!isFinite(at) || at <= 0)
            return null
        return new Date(at < 1e12 ? at * 1000 : at)
    }
    const value = text(at).trim()
    if (value === "")
        return null
    if (/^\d+(\.\d+)?$/.test(value))
        return historyTime(Number(value))
    const parsed = Date.parse(value)
    return isNaN(parsed) ? null : new Date(parsed)
}

function memberCount(record) {
    return Values.isList(record.members) ? record.members.length : Number(record.members) || 0
}

// A sidebar row keeps what the list shows: its view copies each row whole, so
// a pack's files, people and history stay with the open pack (the portable
// icon excepted).
const heavyFields = ["manifest", "revisions", "members", "invites", "proposals", "history"]

function rowFrom(record) {
    const row = {}
    for (const key in record)
        if (heavyFields.indexOf(key) < 0)
            row[key] = record[key]
    row.members = memberCount(record)
    const icon = portableIcon(record.manifest)
    if (icon !== "")
        row.manifest = { portable: { icon: icon } }
    return row
}


function idOf(value) {
    return Values.isMap(value) && value.id !== undefined ? String(value.id) : ""
}

function firstId(list) {
    const first = Values.toList(list)[0]
    return first && first.id !== undefined ? String(first.id) : ""
}

// Local instances a proposal can come from: the pack's game, loader and
// loader version exactly.
function candidates(instances, manifest) {
    return Values.toList(instances).filter(item => Values.isMap(item)
        && text(item.gameVersion) === text(manifest.gameVersion)
        && text(item.loader) === text(manifest.loader)
        && text(item.loaderVersion) === text(manifest.loaderVersion))
}

// Friends that are neither members nor invited yet.
function available(friends, members, invites) {
    const taken = Object.create(null)
    for (const entry of Values.toList(members).concat(Values.toList(invites)))
        if (Values.isMap(entry))
            taken[text(entry.id)] = true
    return Values.toList(friends).filter(friend => Values.isMap(friend) && !taken[text(friend.id)])
}

function badge(id, pack, files, members) {
    if (!pack || id === "history")
        return ""
    if (id === "files")
        return String(files.length)
    if (id === "members")
        return String(members.length)
    return String(Values.toList(pack.proposals).filter(item => Values.isMap(item) && item.status === "open").length)
}

// A sidebar row carries only the portable icon: the open pack lends its manifest.
function packIcon(assets, value, pack) {
    if (!Values.isMap(value))
        return loaderIcon(assets, "")
    const own = Values.isMap(value.manifest) ? value.manifest
                : pack && text(pack.id) === text(value.id) ? pack.manifest : null
    return portableIcon(own) || loaderIcon(assets, value.loader)
}

// The files whose details an answer needs: the manifest's and those of the
// changes the proposal cards show (the latest `limit`, eight changes each
// unless expanded).
function wantedFiles(value, limit, expanded) {
    const wanted = Values.toList(Values.isMap(value.manifest) ? value.manifest.files : [])
    const proposals = Values.toList(value.proposals)
    for (const proposal of proposals.slice(Math.max(0, proposals.length - limit))) {
        if (!Values.isMap(proposal))
            continue
        const changes = Values.toList(proposal.changes)
        const shown = expanded[text(proposal.id)] ? changes : changes.slice(0, 8)
        for (const change of shown)
            if (Values.isMap(change) && (change.after || change.before))
                wanted.push(change.after ? change.after : change.before)
    }
    return wanted
}
