set(AREA_QML
    RequestRouter.qml
    RequestScope.qml
)
