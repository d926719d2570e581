set(AREA_QML
    SkinHead.qml
    MicrosoftBadge.qml
    AccountMenu.qml
    AccountRow.qml
    VynSession.qml
)
