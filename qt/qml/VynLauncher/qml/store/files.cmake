set(AREA_QML
    RequestRouter.qml
    RequestScope.qml
    LibrarySelection.qml
    LibraryOrder.qml
    PictureCaches.qml
    SettingsWriter.qml
)
