.pragma library
.import "CatalogSearch.js" as Search

// The install target: the store's current instance, its installed content and
// its worlds, read anew whenever the instance, its version or its loader changes.

function identity(target) {
    if (!target)
        return ""
    return String(target.id) + "/" + String(target.gameVersion || "") + "/" + String(target.loader || "")
}

function refreshTarget(page) {
    if (page.installedTargetIdentity !== page.targetIdentity) {
        page.page = 0
        page.resultsScroll = 0
        page.world = ""
        page.installedTargetIdentity = page.targetIdentity
    }
    page.targetRequests.next()
    page.installed = []
    page.worlds = []
    page.closeProject()
    const target = page.target
    const store = page.store
    if (!target || !store || !page.router) {
        page.checkingInstalled = false
        Search.filtersChanged(page)
        return
    }
    page.checkingInstalled = true
    const id = String(target.id)
    page.targetRequests.mc("identify_files", { id: id }, function (value) {
        page.installed = Search.list(value)
        page.checkingInstalled = false
    }, function (message) {
        const current = store.current
        page.installed = current && String(current.id) === id ? Search.list(store.files) : []
        page.checkingInstalled = false
        page.error = String(message)
    })
    page.targetRequests.mc("worlds", { id: id }, function (value) {
        const names = Search.list(value).map(name => String(name))
        page.worlds = names
        if (page.world !== "" && names.indexOf(page.world) < 0)
            page.world = ""
    }, function (message) {
        page.error = String(message)
    })
    Search.schedule(page)
}

// The cards pass only the project id; the kind and destination then are the page's.
function isInstalled(page, projectId, contentKind, destination) {
    const kind = contentKind === undefined || contentKind === null || contentKind === "" ? page.kind : contentKind
    const world = destination === undefined ? page.world : String(destination === null ? "" : destination)
    for (const file of Search.list(page.installed)) {
        if (!file || file.projectId !== projectId || file.kind !== kind)
            continue
        if (String(file.world || "") === world)
            return true
    }
    return false
}

function iconOf(store, instance) {
    return store && typeof store.icon === "function" ? store.icon(instance) : ""
}

function instanceOptions(page) {
    const store = page.store
    if (!store)
        return []
    return Search.list(store.instances).map(instance => ({
        value: String(instance.id),
        label: String(instance.name || ""),
        detail: String(instance.gameVersion || "") + " — " + String(instance.loader || ""),
        icon: iconOf(store, instance)
    }))
}

function choose(page, id) {
    const store = page.store
    if (!store)
        return
    const instance = Search.list(store.instances).find(item => item && String(item.id) === id)
    if (!instance)
        return
    if (typeof store.selectInstance === "function")
        store.selectInstance(instance)
    else
        store.current = instance
}

function create(page) {
    const store = page.store
    const editor = store && typeof store.ensureInstanceEditor === "function" ? store.ensureInstanceEditor() : null
    if (editor && typeof editor.create === "function")
        editor.create()
}
