pragma ComponentBehavior: Bound

import QtQuick
import "CaptureScenes.js" as Scenes

// The frame gate of a capture run: whether the window and the page's own
// surface have settled enough to be photographed.
QtObject {
    id: frameGate

    required property var store
    required property string page
    required property bool refused

    // The page's own conditions of the frame gate; a surface that does not
    // exist yet is not settled.
    function settled(surface: var): bool {
        return !!surface && surface.settled === true
    }

    function pageSettled(): var {
        const rule = Scenes.ruleFor(page, store.files.length === 0)
        const intro = store.launcherIntro
        switch (rule.id) {
        case "account": return settled(store.surfaces.accountMenu)
        case "groups": {
            const filter = groupFilter()
            return !!filter && filter.menuOpen === true
        }
        case "intro":
            return page.startsWith("intro-live") ? !intro.visible : intro.visible && !intro.waiting
        case "taskDock": return !!store.taskDock && store.taskDock.materialSettled === true
        case "settings":
            return page !== "settings-studio" || (!!store.settingsPage && store.settingsPage.studioSettled === true)
        case "firstRun": {
            const dialog = store.surfaces.firstRun
            const step = page === "first-run-language" ? 0 : page === "first-run-import" ? 1 : 2
            return settled(dialog) && dialog.displayedStep === step
        }
        case "community": return settled(store.communityStats)
        case "news": return settled(store.surfaces.minecraftNews)
        case "friends": return settled(store.friendsDialog)
        case "workshop": return settled(store.surfaces.packWorkshop)
        case "lan": return settled(store.surfaces.lanPlay)
        case "localServer": return settled(store.surfaces.localServer)
        case "organizer": return settled(store.surfaces.organizer)
        case "assistant":
        case "aiLogs": return settled(store.surfaces.assistant)
        case "dna": return !!store.surfaces.dnaDialog && store.surfaces.dnaDialog.manifest !== null && store.surfaces.dnaDialog.busy !== true
        case "product": return settled(store.vynWorkspace)
        // The dialog opens over the mode the window is in: a workspace waits
        // to settle only where it is shown, never outside the product mode.
        case "vynAccount":
            return settled(store.surfaces.vynAccountDialog) && (!store.surfaces.vynWorkspaceLoader.active || settled(store.vynWorkspace))
        }
        return true
    }

    function passes(): bool {
        if (!store.capturePending || store.captureDone || refused || !store.settingsReady || store.pendingEntrances !== 0)
            return false
        const banner = store.instanceBanner
        if (banner && banner.animating === true)
            return false
        if (store.view === "settings" && !settled(store.settingsPage))
            return false
        if (store.handoff && store.handoff.active === true)
            return false
        if (!pageSettled())
            return false
        return store.pictures.contentIconActive === 0 && store.pictures.contentIconQueue.length === 0
    }

    function groupFilter(): var {
        const page = store.libraryView
        return page ? findNamed(page, "library-group-filter") : null
    }

    function findNamed(item: var, name: var): var {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (const child of item.children) {
            const found = findNamed(child, name)
            if (found)
                return found
        }
        return null
    }
}
