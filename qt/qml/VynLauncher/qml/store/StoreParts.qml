pragma ComponentBehavior: Bound

import QtQuick
import "StoreValues.js" as Values

// The store's typed parts and how they feed one another, made once by the
// window. It takes from the window only what the parts follow; naming the
// window's type here would be a cyclic dependency. A writable member the window
// aliases is relayed here, since an alias reaches only one object deep.
QtObject {
    id: parts

    required property StoreHost host
    required property StoreSurfaces surfaces
    required property LauncherIntro intro
    required property FriendNotifications friendNotifications
    required property CaptureDirector capture
    required property QtObject monitor
    required property real width
    required property bool shown
    required property Item focusItem
    required property Item overlayLayer
    required property var theme
    required property var motion
    required property var vynSession
    required property var vynMode
    required property var handoff
    required property var launchDock
    required property var confirmLogChange

    readonly property bool vynAvailable: vynMode !== null && vynMode.allowed === true
    readonly property string assets: host.bridge && host.bridge.assets ? String(host.bridge.assets) : ""

    readonly property RequestRouter requests: RequestRouter {
        id: requestRouter
        bridge: parts.host.bridge
        translations: parts.host.translations
        onManualDownloadsNeeded: (plan, retry) => parts.surfaces.showManualDownloads(plan, retry)
        // A pushed event reaches the friend counters and the friends dialog.
        onDelivered: (name, payload) => {
            parts.friendNotifications.event(name, payload)
            const dialog = parts.surfaces.friendsDialog
            if (dialog && Values.isMap(payload))
                dialog.event(name, payload)
        }
        onErrorChanged: if (error !== "" && startupFlow.settingsReady && parts.host.sounds) parts.host.sounds.play("error")
    }
    property alias error: requestRouter.error
    property alias busy: requestRouter.busy
    property alias running: requestRouter.running
    property alias launching: requestRouter.launching
    property alias progress: requestRouter.progress
    property alias callbacks: requestRouter.callbacks

    readonly property StartupFlow startup: StartupFlow {
        id: startupFlow
        router: requestRouter
        settings: settingsWriter
        launch: launchState
        library: libraryState
        navigation: navigationState
        host: parts.host
        surfaces: parts.surfaces
        intro: parts.intro
        shown: parts.shown
        theme: parts.theme
        motion: parts.motion
        vynSession: parts.vynSession
        vynMode: parts.vynMode
    }
    property alias settingsReady: startupFlow.settingsReady
    property alias introFinished: startupFlow.introFinished
    property alias startupDataStarted: startupFlow.startupDataStarted
    property alias pendingThemeLink: startupFlow.pendingThemeLink
    property alias launcherVersion: startupFlow.launcherVersion
    property alias totalMemory: startupFlow.totalMemory
    property alias gamePath: startupFlow.gamePath
    property alias firstFrameQueued: startupFlow.firstFrameQueued

    readonly property SettingsWriter settingsWriter: SettingsWriter {
        id: settingsWriter
        requests: requestRouter
        ready: startupFlow.settingsReady
        launcherMode: navigationState.launcherMode
        onSettingsChanged: startupFlow.propagateSettings()
    }
    property alias settings: settingsWriter.settings
    property alias settingsQueue: settingsWriter.queue
    property alias settingsSaving: settingsWriter.saving

    readonly property NavigationState navigation: NavigationState {
        id: navigationState
        router: requestRouter
        settings: settingsWriter
        library: libraryState
        content: contentState
        surfaces: parts.surfaces
        overlayLayer: parts.overlayLayer
        focusItem: parts.focusItem
        shown: parts.shown
        vynAvailable: parts.vynAvailable
        handoff: parts.handoff
        launchDock: parts.launchDock
    }
    property alias view: navigationState.view
    property alias launcherMode: navigationState.launcherMode
    property alias catalogLoaded: navigationState.catalogLoaded
    property alias settingsSection: navigationState.settingsSection

    readonly property LibraryState library: LibraryState {
        id: libraryState
        router: requestRouter
        launch: launchState
        settings: settingsWriter
        width: parts.width
        launcherMode: navigationState.launcherMode
        view: navigationState.view
        detail: contentState.detail
        surfaces: parts.surfaces
        monitor: parts.monitor
        onCurrentRemoved: contentState.detail = false
        onEmptied: parts.capture.libraryEmptied()
    }
    property alias instances: libraryState.instances
    property alias group: libraryState.group
    property alias query: libraryState.query
    property alias libraryRevealUntil: libraryState.revealUntil
    property alias librarySelecting: libraryState.selecting
    property alias librarySelection: libraryState.selectionIds
    property alias undoState: libraryState.undoState
    readonly property alias libraryRows: libraryState.rows
    readonly property LibraryOrder libraryOrder: libraryState.order
    readonly property LibrarySelection librarySelector: libraryState.selection

    readonly property LaunchState launch: LaunchState {
        id: launchState
        router: requestRouter
        settings: settingsWriter
        listed: libraryState.model
        shown: parts.shown
        view: navigationState.view
        launcherMode: navigationState.launcherMode
        surfaces: parts.surfaces
        handoff: parts.handoff
        vynMode: parts.vynMode
        onRowsArrived: rows => libraryState.acceptLibraryRows(rows)
        onDetailWanted: contentState.openDetail()
        onLibraryWanted: contentState.detail = false
    }
    property alias current: launchState.current
    property alias clients: launchState.clients
    property alias files: launchState.files
    property alias recentServerRows: launchState.recentServerRows
    property alias recentServerStates: launchState.recentServerStates
    property alias recentServersChecked: launchState.recentServersChecked

    readonly property ContentState content: ContentState {
        id: contentState
        router: requestRouter
        library: libraryState
        launch: launchState
        host: parts.host
        surfaces: parts.surfaces
        view: navigationState.view
        launcherMode: navigationState.launcherMode
        onViewWanted: view => { navigationState.view = view }
        onCatalogWanted: navigationState.catalogLoaded = true
    }
    property alias detail: contentState.detail
    property alias selection: contentState.selection

    readonly property DisplayText display: DisplayText {
        requests: requestRouter
        assets: parts.assets
        light: parts.theme !== null && parts.theme.light === true
        monitor: parts.monitor
    }

    readonly property PictureCaches pictures: PictureCaches {
        requests: requestRouter
        assets: parts.assets
    }

    readonly property AssistantActions assistantActions: AssistantActions {
        id: assistantActions
        router: requestRouter
        launch: launchState
        library: libraryState
        surfaces: parts.surfaces
        navigation: navigationState
        content: contentState
        confirmLogChange: parts.confirmLogChange
    }
    property alias logChange: assistantActions.logChange
}
