.pragma library
.import "StoreValues.js" as Values

// The library organizer's pure rules: the instance count's plural form, the
// rows an apply works through and the icons it may fetch.

// The key of the count for n, by the rule of languages with three plural forms.
function countKey(n) {
    const ten = n % 10
    const hundred = n % 100
    if (ten === 1 && hundred !== 11)
        return "copy.libraryOrganizer.instance"
    if (ten >= 2 && ten <= 4 && (hundred < 12 || hundred > 14))
        return "copy.libraryOrganizer.instanceCountFew"
    return "copy.libraryOrganizer.instanceCountMany"
}

function countText(n, t) {
    return String(n) + " " + t(countKey(n))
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
