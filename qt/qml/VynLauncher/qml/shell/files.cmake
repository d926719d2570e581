set(AREA_QML
    Main.qml
    StoreHost.qml
    StoreRequests.js
    StoreStartup.js
    StoreSettings.js
    StoreCaches.js
)
