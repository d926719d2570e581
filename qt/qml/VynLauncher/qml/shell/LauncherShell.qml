pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher

// The window's chrome and the library page above the lazy pages: the rail, the
// title bar, the docks and the notices. The window draws its first frame
// without them and builds them while that frame renders; every place the store
// keeps of them is empty until then.
Item {
    id: shell

    required property var store
    readonly property var win: store
    readonly property Item page: libraryPage
    readonly property Item handoff: instanceHandoff

    // The deletion question asks about the instance menu's target: made when
    // a target is first set, which every opening of the menu does first.
    readonly property VynConfirm confirmInstanceDelete: instanceDeleteLoader.item as VynConfirm

    Loader {
        id: instanceDeleteLoader
        active: shell.win.instanceTarget !== null || item !== null
        sourceComponent: VynConfirm {
            parent: shell.win.overlayLayer
            title: shell.win.t("ui.deleteInstance")
            message: shell.win.instanceTarget ? String(shell.win.instanceTarget.name || "") : ""
            actionEnabled: !shell.win.busy && !shell.win.running && shell.win.instanceTarget !== null
            onConfirmed: shell.win.removeInstance(shell.win.instanceTarget)
        }
    }

    readonly property VynConfirm confirmLogChange: VynConfirm {
        objectName: "log-change-confirmation"
        parent: shell.win.overlayLayer
        busy: shell.win.busy
        actionEnabled: !shell.win.running
        acceptDanger: shell.win.logChange !== null && shell.win.logChange.operation === "remove"
        titleGlyph: acceptDanger ? "trash" : "close"
        acceptGlyph: ""
        closeOnConfirm: false
        onClosed: shell.win.logChange = null
        onConfirmed: shell.win.confirmLogAction()
    }

    // The launcher journal: one dialog for the window's lifetime.
    readonly property LogDialog gameJournal: LogDialog {
        parent: shell.win.overlayLayer
        store: shell.win
    }

    LibraryPage {
        id: libraryPage
        store: shell.win
    }

    InstanceHandoff {
        id: instanceHandoff
        anchors.fill: parent
        store: shell.win
        banner: libraryPage.banner
    }

    NavigationRail {
        x: 8
        y: 48
        height: Math.max(0, parent.height - 56)
        store: shell.win
    }

    TitleBar {
        id: titleBar
        width: parent.width
        store: shell.win
    }

    // The community figures for the window's lifetime, found by name like the lazy surfaces.
    SurfaceLoader {
        id: communityStatsLoader
        store: shell.win
        componentFor: shell.win.componentFor
        componentName: "CommunityStats"
        onItemChanged: shell.win.communityStats = item
        Component.onCompleted: if (resolve()) active = true
    }
    Binding {
        target: shell.win.communityStats
        when: shell.win.communityStats !== null
        property: "trigger"
        value: titleBar.communityButton
    }
    Binding {
        target: shell.win.communityStats
        when: shell.win.communityStats !== null
        property: "active"
        value: !shell.win.hostEnv.benchmarking && !shell.win.hostEnv.isolated
               && shell.win.visible && shell.win.active && shell.win.settingsReady && shell.win.introFinished
    }

    // The library sidebar at the right edge, found by name like the lazy surfaces.
    SurfaceLoader {
        id: librarySidebarLoader
        readonly property bool signedIn: shell.win.vynSession && shell.win.vynSession.accountId ? true : false
        readonly property real preferredHeight: surface && signedIn && surface.friendsExpanded
                                                ? parent.height - (shell.win.launching ? 170 : 96)
                                                : Math.min(item ? item.implicitHeight : 0, parent.height - 96)
        x: parent.width - 300
        y: 76
        width: 284
        height: Math.max(0, Math.min(shell.win.workAreaBottom - 76, preferredHeight))
        visible: shell.win.visible && shell.win.libraryRailVisible
        store: shell.win
        componentFor: shell.win.componentFor
        componentName: "LibrarySidebar"
        onItemChanged: shell.win.library.sidebar = item
        Component.onCompleted: if (resolve()) active = true
    }

    // The catalogue's install work while the player is elsewhere; on the
    // catalogue page the queue panel shows the queue itself, and the dock only
    // an installation the page no longer shows: running, failed or cancelled.
    TaskDock {
        id: windowTaskDock
        z: 15
        x: 109
        y: shell.win.height - height - 12
        width: Math.max(0, shell.win.width - 135)
        height: implicitHeight
        store: shell.win
        catalog: shell.win.catalog
        backdrop: shell.win.backdropField
        visible: shell.win.visible && shell.win.launcherMode === "minecraft" && !shell.win.launching
                 && (shell.win.view !== "catalog"
                     || (!!shell.win.catalog && !!shell.win.catalog.projectInstallation
                         && (shell.win.catalog.projectInstallation.status === "downloading"
                             || shell.win.catalog.projectInstallation.status === "error"
                             || shell.win.catalog.projectInstallation.status === "cancelled")))
                 && pending
        Component.onCompleted: shell.win.taskDock = windowTaskDock
    }

    // The lower launch dock and, above whichever dock shows, the undo notice.
    LaunchDock {
        id: lowerLaunchDock
        store: shell.win
        Component.onCompleted: shell.win.launchDock = lowerLaunchDock
    }

    UndoNotice {
        id: libraryUndoNotice
        z: 16
        x: 109
        width: Math.min(760, parent.width - 135)
        height: implicitHeight
        y: shell.win.lowerDockTop - height - 12
        store: shell.win
        showing: shell.win.visible && shell.win.launcherMode === "minecraft" && !shell.win.launching
                 && shell.win.undoState !== null
        Component.onCompleted: shell.win.undoNotice = libraryUndoNotice
    }

    ErrorBanner {
        z: 50
        y: 52
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(700, parent.width - 50)
        store: shell.win
    }
}
