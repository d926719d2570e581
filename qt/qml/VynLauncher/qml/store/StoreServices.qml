pragma ComponentBehavior: Bound

import QtQml
import VynLauncher

// The window's services that read the whole store by name, made once by the
// window. The store is untyped here: naming the window's type from an object
// it builds would be a cyclic dependency.
QtObject {
    id: services

    required property var store
    required property StoreParts parts

    readonly property FriendNotifications friendNotifications: FriendNotifications { store: services.store }
    // The intro covers the window above every page and dialog while it plays.
    readonly property LauncherIntro intro: LauncherIntro {
        parent: services.parts.overlayLayer
        store: services.store
    }
    readonly property PackUpdateMonitor packUpdateMonitor: PackUpdateMonitor { store: services.store }
    readonly property CaptureDirector capture: CaptureDirector {
        id: captureDirector
        store: services.store
        launch: services.parts.launch
    }
    property alias captureFrames: captureDirector.captureFrames
    readonly property VynModeStore vynMode: VynModeStore {
        store: services.store
        active: services.parts.introFinished && services.parts.settingsReady && services.parts.launcherMode === "vyn"
    }
    readonly property LauncherUpdater updater: LauncherUpdater {
        store: services.store
        active: services.parts.settingsReady && services.parts.host.bridge !== null && services.parts.host.bridge.ready === true
                && !services.parts.host.isolated && !services.parts.host.benchmarking
    }
}
