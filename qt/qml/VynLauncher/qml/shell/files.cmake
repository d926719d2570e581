set(AREA_QML
    Main.qml
)
