pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher

// The window-wide keyboard shortcuts. Each stands down while its condition
// fails; all of them while a popup, menu or dialog is open, so that the open
// surface gets the keys. The two Ctrl+A never hold together: one needs an
// instance page, the other none.
Item {
    id: keys

    property var store
    // The parts whose rules the shortcuts follow.
    required property NavigationState navigation
    required property ContentState content

    readonly property alias selectInstances: selectInstances
    readonly property alias endSelection: endSelection
    readonly property alias commandPalette: commandPalette
    readonly property alias search: search
    readonly property alias selectFiles: selectFiles
    readonly property alias screenshot: screenshot

    Shortcut {
        id: selectInstances
        sequence: "Ctrl+A"
        enabled: keys.navigation.selectInstancesEnabled()
        onActivated: keys.store.library.selection.selectVisible()
    }

    Shortcut {
        id: endSelection
        sequence: "Escape"
        enabled: keys.navigation.endSelectionEnabled()
        onActivated: keys.navigation.endSelection()
    }

    Shortcut {
        id: commandPalette
        sequence: "Ctrl+K"
        enabled: keys.navigation.paletteEnabled()
        onActivated: keys.store.surfaces.showCommandPalette()
    }

    Shortcut {
        id: search
        sequence: "Ctrl+F"
        enabled: keys.navigation.searchEnabled()
        onActivated: keys.navigation.focusSearch()
    }

    Shortcut {
        id: selectFiles
        sequence: "Ctrl+A"
        enabled: keys.navigation.selectFilesEnabled()
        onActivated: keys.content.selectVisible()
    }

    Shortcut {
        id: screenshot
        sequence: "Ctrl+Shift+F12"
        enabled: keys.store.hostEnv.captureFolder !== ""
        onActivated: keys.store.captureScreen()
    }
}
