.pragma library

// A manifest entry and the installed file it names share kind, project and
// version; the row shows the installed file's icon before the catalogue's.
function fileKey(entry) {
    return String(entry.kind) + "/" + String(entry.projectId) + "/" + String(entry.versionId)
}

function rowIcon(localFiles, catalogueIcons, entry) {
    const local = localFiles[fileKey(entry)]
    if (local && local.icon)
        return String(local.icon)
    if (local && local.iconUrl)
        return String(local.iconUrl)
    const icon = catalogueIcons[String(entry.projectId)]
    return icon ? String(icon) : ""
}
