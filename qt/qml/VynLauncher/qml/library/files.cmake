set(AREA_QML
    InstanceCard.qml
    LibraryPage.qml
)
