.pragma library
.import "StoreValues.js" as Values

// The content icons shown beside an instance's art: the first three enabled
// rows that have a picture, in the given order.
function pick(files) {
    const chosen = []
    const rows = Values.toList(files)
    for (let i = 0; i < rows.length && chosen.length < 3; ++i) {
        const row = rows[i]
        if (row && row.enabled === true && picture(row) !== "")
            chosen.push(row)
    }
    return chosen
}

function picture(row) {
    if (!row)
        return ""
    if (String(row.icon || "") !== "")
        return String(row.icon)
    return String(row.iconUrl || "")
}
