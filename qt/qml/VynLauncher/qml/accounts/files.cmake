set(AREA_QML
    SkinHead.qml
    MicrosoftBadge.qml
    AccountMenu.qml
    VynSession.qml
)
