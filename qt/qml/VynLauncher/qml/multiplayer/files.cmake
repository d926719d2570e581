# Multiplayer: LAN play, local dedicated servers and the community statistics popup, with their pure rules.
set(AREA_QML
    LanPlay.qml
    LanPlayBody.qml
    LanPlay.js
    CommunityStats.qml
    CommunityStats.js
    LocalServer.qml
    LocalServerBody.qml
    LocalServer.js
    ServerReview.qml
    ServerSelection.js
    ServerFileRow.qml
    ServerOptions.qml
)
