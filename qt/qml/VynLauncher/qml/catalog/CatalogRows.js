.pragma library

// The queue panel's rows: the page's keyed queue model is the row model, so
// it is always in step with the queue; what is left to keep in step is the
// player's fold choices, dropped for rows that left the queue.

function queueGroups(page) {
    return page.queueRows.groups()
}

function syncQueueRows(page) {
    const model = page.queueRows
    if (!model)
        return
    const old = page.taskExpansion || {}
    const expansion = {}
    let pruned = false
    for (const key in old) {
        if (model.row(key) !== undefined)
            expansion[key] = old[key]
        else
            pruned = true
    }
    if (pruned)
        page.taskExpansion = expansion
}

function expandTask(page, key, value) {
    const copy = {}
    const old = page.taskExpansion || {}
    for (const name in old)
        copy[name] = old[name]
    copy[key] = !!value
    page.taskExpansion = copy
}

function focusQueue(page) {
    page.queueExpanded = true
    Qt.callLater(function () {
        const list = page.queueList
        if (!list)
            return
        list.forceActiveFocus()
        list.positionViewAtBeginning()
    })
}

function statusText(page, row) {
    if (!row)
        return ""
    if (row.status === "done")
        return page.store.t("ui.done")
    if (row.status === "error")
        return String(row.error || "")
    if (row.status === "downloading") {
        const progress = page.store ? page.store.progress : null
        return progress && progress.detail ? String(progress.detail) : page.store.t("interface.downloadQueue")
    }
    return String(row.version || "")
}
