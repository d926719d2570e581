# Multiplayer: the community statistics popup and its pure rules.
set(AREA_QML
    CommunityStats.qml
    CommunityStats.js
)
