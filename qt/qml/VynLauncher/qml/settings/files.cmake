set(AREA_QML
    SettingsPage.qml
    SettingChoice.qml
    StorageSettings.qml
    ConnectionSettings.qml
    DiscordSettings.qml
    ThemeFormat.js
)
