.pragma library
.import "StoreValues.js" as Values

// Views, launcher modes and the window-wide shortcuts: which tabs a mode offers
// and in what order, what a view change sets off, and when a shortcut may act.
// State lives on the store (the main window); these functions take it first.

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

// The mode's tabs in the user's order. A stored order counts only when it names
// every tab exactly once; anything else falls back to the default order whole.
function navigationItems(store, mode) {
    const rows = mode === "vyn" ? defaultItems.vyn : defaultItems.minecraft
    const record = store.workspaceSettings(mode === "vyn" ? "vyn" : "minecraft")
    const order = Values.isList(record.navigation) ? Array.prototype.slice.call(record.navigation) : []
    if (order.length !== rows.length)
        return copyRows(rows)
    const byId = {}
    for (const row of rows)
        byId[row.id] = row
    const seen = {}
    const ordered = []
    for (const id of order) {
        const key = String(id)
        if (!Object.prototype.hasOwnProperty.call(byId, key) || seen[key])
            return copyRows(rows)
        seen[key] = true
        ordered.push(byId[key])
    }
    return copyRows(ordered)
}

function switchLauncherMode(store) {
    if (store.busy)
        return
    const target = store.launcherMode === "vyn" ? "minecraft" : "vyn"
    if (target === "vyn" && !store.vynAvailable)
        return
    if (store.accountMenu && typeof store.accountMenu.close === "function")
        store.accountMenu.close()
    store.view = "library"
    store.launcherMode = target
    store.saveSettings({ launcherMode: target })
}

// Runs on every change of `view`; a fallback it sets runs these steps again.
function viewChanged(store) {
    store.retainLibraryViewport()
    if (store.launcherMode === "vyn" && store.view === "news") {
        store.view = "library"
        return
    }
    if (store.view === "catalog")
        store.catalogLoaded = true
    else if (store.view === "news")
        store.newsLoaded = true
    if (store.view !== "library" && store.handoff && typeof store.handoff.cancel === "function")
        store.handoff.cancel()
}

function chooseView(store, id) {
    store.view = id
    if (id === "library")
        store.restoreLibrary()
}

function openVynGameSettings(store) {
    store.settingsSection = "game"
    store.view = "settings"
}

// The account chooser opens where the window has one on screen: the library
// rail, the product mode's dock, or the account menu at the launch dock.
function openMinecraftAccount(store) {
    if (store.libraryRailVisible && store.librarySidebar) {
        store.librarySidebar.openAccount()
        return
    }
    if (store.vynDock) {
        store.vynDock.openAccount()
        return
    }
    const menu = store.ensureAccountMenu()
    const button = store.launchDock ? store.launchDock.accountButton : null
    if (menu && button)
        menu.openAt(button)
}

function openVynAccount(store, destination) {
    const dialog = store.ensureVynAccountDialog()
    if (dialog)
        dialog.show(destination)
}

function editInstance(store, instance) {
    const editor = store.ensureInstanceEditor()
    if (editor)
        editor.edit(instance)
}

// A popup, menu or dialog is open when the overlay holds a child that is shown,
// enabled and not empty. The shared tooltip bubble is disabled, so it does not count.
function overlayOpen(store) {
    const layer = store.overlayLayer
    if (!layer)
        return false
    const children = layer.children
    for (let i = 0; i < children.length; ++i) {
        const child = children[i]
        if (child && child.visible && child.enabled && child.width > 0 && child.height > 0)
            return true
    }
    return false
}

// Text fields and text areas are the focus items that can select all.
function editingText(store) {
    const item = store.activeFocusItem
    return item !== null && item !== undefined && typeof item.selectAll === "function"
}

function modalBackdropVisible(store) {
    const layer = store.overlayLayer
    if (!layer)
        return false
    const children = layer.children
    for (let i = 0; i < children.length; ++i) {
        const child = children[i]
        if (child && child.objectName === "modal-backdrop" && child.visible)
            return true
    }
    return false
}

function shown(surface) {
    return surface !== null && surface !== undefined && surface.visible === true
}

function hasFocus(item) {
    return item !== null && item !== undefined && item.activeFocus === true
}

// Every surface over the instance page that has its own use for Ctrl+A. The
// instance menu joins when the library page that owns it is part of the window.
function instanceSurfaces(store) {
    return [store.confirmDelete, store.fileMenu, store.instanceEditor, store.importDialog, store.modVersionPicker, store.fileDetails,
            store.accountMenu, store.launchInspector, store.assistant, store.organizer, store.localServer,
            store.lanPlay, store.packWorkshop, store.friendsDialog, store.packUpdates, store.dnaDialog,
            store.vynAccountDialog]
}

function selectInstancesEnabled(store) {
    return store.visible && store.launcherMode === "minecraft" && store.view === "library" && !store.detail
        && !overlayOpen(store) && !editingText(store)
}

function endSelectionEnabled(store) {
    return store.visible && store.view === "library" && !store.detail && store.librarySelecting
        && !overlayOpen(store)
}

function paletteEnabled(store) {
    return store.visible && !overlayOpen(store)
}

function searchEnabled(store) {
    return store.visible && store.launcherMode === "minecraft" && !overlayOpen(store)
}

function selectFilesEnabled(store) {
    if (overlayOpen(store) || !store.detail || store.view !== "library")
        return false
    if (instanceSurfaces(store).some(shown))
        return false
    return !hasFocus(store.librarySearch) && !hasFocus(store.fileSearch)
}

function endSelection(store) {
    store.librarySelecting = false
    store.librarySelection = []
    store.focusLibraryAnchor()
}

function focusField(field) {
    if (!field)
        return
    field.forceActiveFocus()
    if (typeof field.selectAll === "function")
        field.selectAll()
}

function focusSearch(store) {
    if (store.view === "library") {
        focusField(store.detail ? store.fileSearch : store.librarySearch)
    } else if (store.view === "settings") {
        if (store.settingsPage)
            store.settingsPage.focusSearch()
    } else if (store.view === "catalog") {
        if (store.catalog)
            store.catalog.focusSearch()
    }
}

function selectVisibleFiles(store) {
    store.selection = store.visibleFiles().map(function (file) {
        return String(file.kind || "") + "/" + String(file.world || "") + "/" + String(file.filename || "")
    })
}

// The openers of the dialogs that act on one instance or file.
// A dialog through its ensure function; null while the window has none.
function ensure(store, name) {
    return typeof store[name] === "function" ? store[name]() || null : null
}

function showContentDetails(store, file) {
    const dialog = ensure(store, "ensureFileDetails")
    if (dialog)
        dialog.show(file)
}

function showPackUpdates(store, instance) {
    const dialog = ensure(store, "ensurePackUpdates")
    if (dialog)
        dialog.show(instance)
}

function showSharedPackUpdates(store, instance) {
    const dialog = ensure(store, "ensurePackUpdates")
    if (!dialog)
        return
    dialog.show(instance)
    dialog.mode = "channel"
}

function showDna(store, instance, link) {
    const dialog = ensure(store, "ensureDnaDialog")
    if (dialog)
        dialog.show(instance, link === undefined || link === null ? "" : String(link))
}

function showAssistant(store, instance, task) {
    const dialog = ensure(store, "ensureAssistant")
    if (dialog)
        dialog.show(instance, task)
}
