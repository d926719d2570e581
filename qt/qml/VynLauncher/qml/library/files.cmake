set(AREA_QML
    InstanceCard.qml
    ContentTabs.qml
    LibraryPage.qml
)
