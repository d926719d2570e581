set(AREA_QML
    SettingsPage.qml
    SettingChoice.qml
    ThemeFormat.js
    Appearance.qml
    LanguageSettings.qml
    ThemeStudio.qml
)
