.pragma library
.import "StoreValues.js" as Values

// Pure rules of the friends dialog's lists and search text.

// The search text trimmed, less one leading "@".
function normalised(query) {
    const trimmed = String(query || "").trim()
    return trimmed.startsWith("@") ? trimmed.slice(1) : trimmed
}

function searching(query) {
    return normalised(query).length >= 3
}

function online(person) {
    return !!(person && person.presence && person.presence.online)
}

function list(value) {
    return Values.toList(value)
}

// Friends online first, then by name in the interface language's order.
function sortedFriends(friends, language) {
    const locale = language && language !== "" ? language : "en"
    return list(friends).slice().sort(function (a, b) {
        const first = online(a), second = online(b)
        if (first !== second)
            return first ? -1 : 1
        return String((a && a.name) || "").localeCompare(String((b && b.name) || ""), locale)
    })
}

// The rows a keyed list can take: records without an id are dropped and only
// the first of each id is kept. `warn` is told once when anything was dropped.
function keyed(rows, warn) {
    const seen = {}
    const kept = []
    let dropped = false
    for (const row of list(rows)) {
        const id = row && row.id !== undefined && row.id !== null ? String(row.id) : ""
        if (id === "" || Object.prototype.hasOwnProperty.call(seen, id)) {
            dropped = true
            continue
        }
        seen[id] = true
        kept.push(row)
    }
    if (dropped && typeof warn === "function")
        warn()
    return kept
}

// Older conversations appended after the listed ones, each id once.
function appendNew(listed, older) {
    const seen = {}
    for (const row of list(listed))
        seen[String(row.id)] = true
    const result = list(listed).slice()
    for (const row of list(older)) {
        const id = row && row.id !== undefined && row.id !== null ? String(row.id) : ""
        if (id === "" || seen[id])
            continue
        seen[id] = true
        result.push(row)
    }
    return result
}

// The kind of the people page's rows.
function peopleKind(query, tab) {
    if (searching(query))
        return "search"
    return tab === "requests" ? "incoming" : "friend"
}
