.pragma library
.import "StoreValues.js" as Values

// The library organizer's pure rules: the instance count, the rows an apply
// works through and the icons it may fetch.

// The count with its noun in the language's plural form; `plural` is the
// store's text function for counts.
function countText(n, plural) {
    return String(n) + " " + plural("copy.libraryOrganizer.instance", n)
}

// The ticked rows, in row order.
function chosenRows(rows, selected) {
    const chosen = {}
    for (const id of Values.toList(selected))
        chosen[String(id)] = true
    return Values.toList(rows).filter(row => Values.isMap(row) && chosen[String(row.id)] === true)
}

// A suggested icon the organizer may fetch: https only.
function webIcon(row) {
    const icon = Values.isMap(row) && typeof row.icon === "string" ? row.icon : ""
    return icon.startsWith("https://") ? icon : ""
}
