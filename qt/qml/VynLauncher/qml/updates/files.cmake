# Updates: the pack update monitor behind the library's badges, and the
# launcher's own updater with its title-bar button and settings panel.
set(AREA_QML
    PackUpdateMonitor.qml
    LauncherUpdater.qml
    TitlebarUpdate.qml
    LauncherUpdatePanel.qml
)
