pragma ComponentBehavior: Bound

import QtQuick
import "StoreNavigation.js" as Navigation

// The window-wide keyboard shortcuts. Each stands down while its condition
// fails; all of them while a popup, menu or dialog is open, so that the open
// surface gets the keys. The two Ctrl+A never hold together: one needs an
// instance page, the other none.
Item {
    id: keys

    property var store

    readonly property alias selectInstances: selectInstances
    readonly property alias endSelection: endSelection
    readonly property alias commandPalette: commandPalette
    readonly property alias search: search
    readonly property alias selectFiles: selectFiles
    readonly property alias screenshot: screenshot

    Shortcut {
        id: selectInstances
        sequence: "Ctrl+A"
        enabled: Navigation.selectInstancesEnabled(keys.store)
        onActivated: keys.store.selectVisibleInstances()
    }

    Shortcut {
        id: endSelection
        sequence: "Escape"
        enabled: Navigation.endSelectionEnabled(keys.store)
        onActivated: Navigation.endSelection(keys.store)
    }

    Shortcut {
        id: commandPalette
        sequence: "Ctrl+K"
        enabled: Navigation.paletteEnabled(keys.store)
        onActivated: keys.store.showCommandPalette()
    }

    Shortcut {
        id: search
        sequence: "Ctrl+F"
        enabled: Navigation.searchEnabled(keys.store)
        onActivated: Navigation.focusSearch(keys.store)
    }

    Shortcut {
        id: selectFiles
        sequence: "Ctrl+A"
        enabled: Navigation.selectFilesEnabled(keys.store)
        onActivated: Navigation.selectVisibleFiles(keys.store)
    }

    Shortcut {
        id: screenshot
        sequence: "Ctrl+Shift+F12"
        enabled: keys.store.hostEnv.captureFolder !== ""
        onActivated: keys.store.captureScreen()
    }
}
