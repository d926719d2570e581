pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The first step's languages, three to a row; a machine translation says so.
GridLayout {
    id: languages

    required property Main store
    required property string selectedLanguage
    required property bool busy

    signal languageChosen(string id)

    columns: 3
    columnSpacing: 12
    rowSpacing: 12

    Repeater {
        model: languages.store.hostEnv.translations ? languages.store.hostEnv.translations.languages || [] : []

        delegate: VynButton {
            id: language
            required property var modelData
            readonly property string languageId: String(modelData.id)
            readonly property bool chosen: languages.selectedLanguage === languageId
            readonly property bool machine: modelData.machineTranslated === true
            objectName: "first-run-language-" + languageId
            Layout.fillWidth: true
            Layout.preferredWidth: 0
            Layout.preferredHeight: 72
            // The row below replaces the button's own content, size included.
            implicitWidth: 200
            implicitHeight: 72
            padding: 14
            selected: chosen
            enabled: !languages.busy
            text: String(modelData.label)
            Accessible.name: text + (machine ? ", " + languages.store.t("settings.machineTranslation") : "")
            onClicked: languages.languageChosen(languageId)

            contentItem: RowLayout {
                spacing: 12

                Image {
                    Layout.preferredWidth: 28
                    Layout.preferredHeight: 19
                    source: languages.store.hostEnv.bridge.assets + "flags/" + language.modelData.flag + ".svg"
                    sourceSize.width: 60
                    sourceSize.height: 40
                    fillMode: Image.PreserveAspectFit
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4

                    VynText {
                        Layout.fillWidth: true
                        text: language.text
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 17
                    }

                    Rectangle {
                        objectName: "first-run-badge"
                        visible: language.machine
                        implicitWidth: badgeText.implicitWidth + 12
                        implicitHeight: badgeText.implicitHeight + 4
                        radius: UiTheme.radius(4)
                        color: UiTheme.raised

                        VynText {
                            id: badgeText
                            anchors.centerIn: parent
                            text: languages.store.t("settings.machineTranslation")
                            textFormat: Text.PlainText
                            color: UiTheme.muted
                            font.pixelSize: 10
                        }
                    }
                }

                Glyph {
                    name: language.chosen ? "check" : "arrow"
                    color: language.chosen ? UiTheme.accent : UiTheme.muted
                }
            }
        }
    }
}
