pragma ComponentBehavior: Bound

import QtQuick
import "StoreNavigation.js" as Tabs

// Views, launcher modes and the window-wide shortcuts: which tabs a mode offers
// and in what order, what a view change sets off, when a shortcut may act, and
// the openers of the dialogs that act on one instance or file.
QtObject {
    id: navigation

    required property RequestRouter router
    required property SettingsWriter settings
    required property LibraryState library
    required property ContentState content
    required property StoreSurfaces surfaces
    // The layer of open popups, the window's focus item and whether it is on screen.
    required property Item overlayLayer
    required property Item focusItem
    required property bool shown
    required property bool vynAvailable
    // Items of the window, each null until made: the hand-off and the launch dock.
    required property var handoff
    required property var launchDock
    // The instance page's file menu and file search field, null while it is not
    // shown; of the field only its focus is read (a test may hand in a plain record).
    property var fileMenu: null
    property var fileSearch: null

    property string view: "library"
    property string launcherMode: "minecraft"
    property string settingsSection: "appearance"
    property bool catalogLoaded: false
    property bool newsLoaded: false

    // Whether a modal dialog's backdrop is on screen, which blurs the scene.
    readonly property bool modalBackdropVisible: {
        if (!overlayLayer)
            return false
        const children = overlayLayer.children
        for (let i = 0; i < children.length; ++i) {
            const child = children[i]
            if (child && child.objectName === "modal-backdrop" && child.visible)
                return true
        }
        return false
    }

    // Runs on every change of `view`; a fallback it sets runs these steps again.
    // The library keeps its own scroll position as its view input follows.
    onViewChanged: {
        if (launcherMode === "vyn" && view === "news") {
            view = "library"
            return
        }
        if (view === "catalog")
            catalogLoaded = true
        else if (view === "news")
            newsLoaded = true
        if (view !== "library" && handoff && typeof handoff.cancel === "function")
            handoff.cancel()
    }

    // The mode's tabs in the user's order.
    function navigationItems(mode: string): var {
        return Tabs.ordered(mode, settings.workspaceSettings(mode === "vyn" ? "vyn" : "minecraft").navigation)
    }

    // The catalogue's loader makes it as soon as it is wanted.
    function ensureCatalog(): var {
        catalogLoaded = true
        return surfaces.surfaceOf(surfaces.catalogLoader)
    }

    function switchLauncherMode(): void {
        if (router.busy)
            return
        const target = launcherMode === "vyn" ? "minecraft" : "vyn"
        if (target === "vyn" && !vynAvailable)
            return
        const menu = surfaces.surfaceOf(surfaces.accountMenuLoader)
        if (menu && typeof menu.close === "function")
            menu.close()
        view = "library"
        launcherMode = target
        settings.save({ launcherMode: target }, undefined, undefined)
    }

    function openVynGameSettings(): void {
        settingsSection = "game"
        view = "settings"
    }

    // The account chooser opens where the window has one on screen: the library
    // rail, the product mode's dock, or the account menu at the launch dock.
    function openMinecraftAccount(): void {
        if (library.railVisible && library.sidebar) {
            openAccountOn(library.sidebar)
            return
        }
        const dock = surfaces.surfaceOf(surfaces.vynDockLoader)
        if (dock) {
            dock.openAccount()
            return
        }
        const menu = surfaces.ensure(surfaces.accountMenuLoader)
        const button = launchDock ? launchDock.accountButton : null
        if (menu && button)
            menu.openAt(button)
    }

    // Untyped: the rail is whatever the library page handed in.
    function openAccountOn(rail: var): void {
        rail.openAccount()
    }

    function openVynAccount(destination: var): void {
        const dialog = surfaces.ensure(surfaces.vynAccountDialogLoader)
        if (dialog)
            dialog.show(destination)
    }

    function editInstance(instance: var): void {
        const editor = surfaces.ensure(surfaces.instanceEditorLoader)
        if (editor)
            editor.edit(instance)
    }

    // A popup, menu or dialog is open when the overlay holds a child that is shown,
    // enabled and not empty. The shared tooltip bubble is disabled, so it does not count.
    function overlayOpen(): bool {
        if (!overlayLayer)
            return false
        const children = overlayLayer.children
        for (let i = 0; i < children.length; ++i) {
            const child = children[i]
            if (child && child.visible && child.enabled && child.width > 0 && child.height > 0)
                return true
        }
        return false
    }

    // Text fields and text areas are the focus items that can select all.
    function editingText(): bool {
        return canSelectAll(focusItem)
    }

    function canSelectAll(item: var): bool {
        return item !== null && item !== undefined && typeof item.selectAll === "function"
    }

    // Every surface over the instance page that has its own use for Ctrl+A. The
    // instance menu joins when the library page that owns it is part of the window.
    function instanceSurfaces(): var {
        const loaders = [surfaces.instanceEditorLoader, surfaces.importDialogLoader, surfaces.modVersionPickerLoader,
                         surfaces.fileDetailsLoader, surfaces.accountMenuLoader, surfaces.launchInspectorLoader,
                         surfaces.assistantLoader, surfaces.organizerLoader, surfaces.localServerLoader,
                         surfaces.lanPlayLoader, surfaces.packWorkshopLoader, surfaces.friendsDialogLoader,
                         surfaces.packUpdatesLoader, surfaces.dnaDialogLoader, surfaces.vynAccountDialogLoader]
        return [surfaces.confirmDeleteLoader.item, fileMenu].concat(loaders.map(loader => loader.item))
    }

    function onScreen(surface: var): bool {
        return surface !== null && surface !== undefined && surface.visible === true
    }

    function hasFocus(item: var): bool {
        return item !== null && item !== undefined && item.activeFocus === true
    }

    function searching(): bool {
        return hasFocus(library.search) || hasFocus(fileSearch)
    }

    function selectInstancesEnabled(): bool {
        return shown && launcherMode === "minecraft" && view === "library" && !content.detail
            && !overlayOpen() && !editingText()
    }

    function endSelectionEnabled(): bool {
        return shown && view === "library" && !content.detail && library.selecting && !overlayOpen()
    }

    function paletteEnabled(): bool {
        return shown && !overlayOpen()
    }

    function searchEnabled(): bool {
        return shown && launcherMode === "minecraft" && !overlayOpen()
    }

    function selectFilesEnabled(): bool {
        if (overlayOpen() || !content.detail || view !== "library")
            return false
        if (instanceSurfaces().some(surface => navigation.onScreen(surface)))
            return false
        return !searching()
    }

    function endSelection(): void {
        library.selecting = false
        library.selectionIds = []
        library.selection.focusAnchor()
    }

    function focusField(field: var): void {
        if (!field)
            return
        field.forceActiveFocus()
        if (typeof field.selectAll === "function")
            field.selectAll()
    }

    function focusSearch(): void {
        if (view === "library") {
            focusField(content.detail ? fileSearch : library.search)
        } else if (view === "settings") {
            const page = surfaces.surfaceOf(surfaces.settingsPageLoader)
            if (page)
                page.focusSearch()
        } else if (view === "catalog") {
            const catalog = surfaces.surfaceOf(surfaces.catalogLoader)
            if (catalog)
                catalog.focusSearch()
        }
    }

    function showContentDetails(file: var): void {
        const dialog = surfaces.ensure(surfaces.fileDetailsLoader)
        if (dialog)
            dialog.show(file)
    }

    function showPackUpdates(instance: var): void {
        const dialog = surfaces.ensure(surfaces.packUpdatesLoader)
        if (dialog)
            dialog.show(instance)
    }

    function showSharedPackUpdates(instance: var): void {
        const dialog = surfaces.ensure(surfaces.packUpdatesLoader)
        if (!dialog)
            return
        dialog.show(instance)
        dialog.mode = "channel"
    }

    function showDna(instance: var, link: var): void {
        const dialog = surfaces.ensure(surfaces.dnaDialogLoader)
        if (dialog)
            dialog.show(instance, link === undefined || link === null ? "" : String(link))
    }

    function showAssistant(instance: var, task: var): void {
        const dialog = surfaces.ensure(surfaces.assistantLoader)
        if (dialog)
            dialog.show(instance, task)
    }
}
