.pragma library
.import "StoreValues.js" as Values

// The tabs each launcher mode offers.

const defaultItems = {
    minecraft: [
        { id: "library", icon: "folder", label: "navigation.library" },
        { id: "catalog", icon: "search", label: "navigation.catalog" },
        { id: "news", icon: "book", label: "minecraftNews.title" }
    ],
    vyn: [
        { id: "library", icon: "play", label: "common.play" },
        { id: "vyn-updates", icon: "book", label: "navigation.updates" },
        { id: "vyn-profile", icon: "user", label: "navigation.profile" },
        { id: "vyn-mods", icon: "mods", label: "interface.addOns" }
    ]
}

function copyRows(rows) {
    return rows.map(function (row) { return { id: row.id, icon: row.icon, label: row.label } })
}

// The mode's tabs in a stored order. The order counts only when it names every
// tab exactly once; anything else falls back to the default order whole.
function ordered(mode, stored) {
    const rows = mode === "vyn" ? defaultItems.vyn : defaultItems.minecraft
    const order = Values.isList(stored) ? Array.prototype.slice.call(stored) : []
    if (order.length !== rows.length)
        return copyRows(rows)
    const byId = {}
    for (const row of rows)
        byId[row.id] = row
    const seen = {}
    const result = []
    for (const id of order) {
        const key = String(id)
        if (!Object.prototype.hasOwnProperty.call(byId, key) || seen[key])
            return copyRows(rows)
        seen[key] = true
        result.push(byId[key])
    }
    return copyRows(result)
}
