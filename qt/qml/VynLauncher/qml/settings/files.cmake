set(AREA_QML
    SettingsPage.qml
    SettingChoice.qml
    ThemeFormat.js
)
