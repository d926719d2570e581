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

    readonly property VynConfirm confirmInstanceDelete: VynConfirm {
        parent: win.overlayLayer
        title: win.t("ui.deleteInstance")
        message: win.instanceTarget ? String(win.instanceTarget.name || "") : ""
        actionEnabled: !win.busy && !win.running && win.instanceTarget !== null
        onConfirmed: win.removeInstance(win.instanceTarget)
    }

    readonly property VynConfirm confirmLogChange: VynConfirm {
        objectName: "log-change-confirmation"
        parent: win.overlayLayer
        busy: win.busy
        actionEnabled: !win.running
        acceptDanger: win.logChange !== null && win.logChange.operation === "remove"
        titleGlyph: acceptDanger ? "trash" : "close"
        acceptGlyph: ""
        closeOnConfirm: false
        onClosed: win.logChange = null
        onConfirmed: win.confirmLogAction()
    }

    // The launcher journal: one dialog for the window's lifetime.
    readonly property LogDialog gameJournal: LogDialog {
        parent: win.overlayLayer
        store: win
    }

    LibraryPage {
        id: libraryPage
        store: win
    }

    InstanceHandoff {
        id: instanceHandoff
        anchors.fill: parent
        store: win
        banner: libraryPage.banner
    }

    NavigationRail {
        x: 8
        y: 48
        height: Math.max(0, parent.height - 56)
        store: win
    }

    TitleBar {
        id: titleBar
        width: parent.width
        store: win
    }

    // The community figures for the window's lifetime, found by name like the lazy surfaces.
    SurfaceLoader {
        id: communityStatsLoader
        store: win
        componentFor: win.componentFor
        componentName: "CommunityStats"
        onItemChanged: win.communityStats = item
        Component.onCompleted: if (resolve()) active = true
    }
    Binding {
        target: win.communityStats
        when: win.communityStats !== null
        property: "trigger"
        value: titleBar.communityButton
    }
    Binding {
        target: win.communityStats
        when: win.communityStats !== null
        property: "active"
        value: !(typeof renderBenchmark !== "undefined" && renderBenchmark === true)
               && !(typeof isolatedLauncher !== "undefined" && isolatedLauncher === true)
               && win.visible && win.active && win.settingsReady && win.introFinished
    }

    // The library sidebar at the right edge, found by name like the lazy surfaces.
    SurfaceLoader {
        id: librarySidebarLoader
        readonly property bool signedIn: win.vynSession && win.vynSession.accountId ? true : false
        readonly property real preferredHeight: item && signedIn && item.friendsExpanded
                                                ? parent.height - (win.launching ? 170 : 96)
                                                : Math.min(item ? item.implicitHeight : 0, parent.height - 96)
        x: parent.width - 300
        y: 76
        width: 284
        height: Math.max(0, Math.min(win.workAreaBottom - 76, preferredHeight))
        visible: win.visible && win.libraryRailVisible
        store: win
        componentFor: win.componentFor
        componentName: "LibrarySidebar"
        onItemChanged: win.librarySidebar = item
        Component.onCompleted: if (resolve()) active = true
    }

    // The catalogue's install work while the player is elsewhere; on the
    // catalogue page the queue panel shows the queue itself.
    TaskDock {
        id: windowTaskDock
        z: 15
        x: 109
        y: win.height - height - 12
        width: Math.max(0, win.width - 135)
        height: implicitHeight
        store: win
        catalog: win.catalog
        backdrop: win.backdropField
        visible: win.visible && win.launcherMode === "minecraft" && !win.launching
                 && (win.view !== "catalog"
                     || (!!win.catalog && !!win.catalog.projectInstallation
                         && (win.catalog.projectInstallation.status === "downloading"
                             || win.catalog.projectInstallation.status === "error")))
                 && pending
        Component.onCompleted: win.taskDock = windowTaskDock
    }

    // The lower launch dock and, above whichever dock shows, the undo notice.
    LaunchDock {
        id: lowerLaunchDock
        store: win
        Component.onCompleted: win.launchDock = lowerLaunchDock
    }

    UndoNotice {
        id: libraryUndoNotice
        z: 16
        x: 109
        width: Math.min(760, parent.width - 135)
        height: implicitHeight
        y: win.lowerDockTop - height - 12
        store: win
        showing: win.visible && win.launcherMode === "minecraft" && !win.launching && win.undoState !== null
        Component.onCompleted: win.undoNotice = libraryUndoNotice
    }

    ErrorBanner {
        z: 50
        y: 52
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(700, parent.width - 50)
        store: win
    }
}
