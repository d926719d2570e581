set(AREA_QML
    LanPlay.qml
    LanPlayBody.qml
    LanPlay.js
)
