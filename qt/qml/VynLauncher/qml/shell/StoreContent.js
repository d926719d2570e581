.pragma library
.import "StoreValues.js" as Values

// Keys and sets of content files, shared by the content state and the pages
// that show its selection.

function fileKey(f) {
    if (!Values.isMap(f))
        return ""
    return String(f.kind || "") + "/" + String(f.world || "") + "/" + String(f.filename || "")
}

// A set of keys made once per change, so membership stays linear over large lists.
function keySet(keys) {
    const set = Object.create(null)
    for (const key of Values.toList(keys))
        set[key] = true
    return set
}

function deletionItems(targets) {
    return Values.toList(targets).map(function (f) { return String(f.title || "") !== "" ? String(f.title) : String(f.filename || "") })
}
