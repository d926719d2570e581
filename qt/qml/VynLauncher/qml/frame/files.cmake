# The main window's frame: title bar, rail, backdrop, modal blur, error banner,
# resize edges, shortcuts, the command palette and the friend counters shown
# on the title bar.
set(AREA_QML
    CaptionButton.qml
    CommandPalette.qml
    ErrorBanner.qml
    LaunchDock.qml
    FriendNotifications.qml
    LauncherBackdrop.qml
    ModalBlur.qml
    NavigationRail.qml
    TitleBar.qml
    WindowEdges.qml
    WindowShortcuts.qml
)
