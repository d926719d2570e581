pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "EditorDraft.js" as Draft

// The game section: where versions come from, the loader, the game version
// and the loader version.
ColumnLayout {
    id: section

    // Untyped: the editor's type names this file, a cycle the engine will not load.
    property var editor
    property Main store
    property bool externalSource: false
    property int versionRequest: 0
    property string error: ""
    property var versions
    readonly property var draft: editor.draft

    spacing: 20

    VynText {
        Layout.fillWidth: true
        text: section.store.t("versions.source")
        textFormat: Text.PlainText
        color: UiTheme.text
        font.family: UiTheme.fontFamily
        font.pixelSize: UiTheme.fontSize(15)
        font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        Choice {
            objectName: "instance-version-source"
            Layout.fillWidth: true
            store: section.store
            options: Draft.toList(section.editor.sources).map(function (row) {
                return { value: String(row.id), label: Draft.text(row.name) || String(row.id) }
            })
            value: section.draft.versionSource ? String(section.draft.versionSource.id) : "mojang"
            onChosen: value => section.editor.chooseSource(value)
        }

        VynButton {
            objectName: "instance-version-sources-manage"
            glyph: "plus"
            hint: section.store.t("versions.manage")
            onClicked: section.editor.showSources()
        }
    }

    VynText {
        Layout.fillWidth: true
        visible: section.externalSource
        text: section.store.t("message.versions.vanillaOnly")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: UiTheme.muted
        font.family: UiTheme.fontFamily
        font.pixelSize: UiTheme.fontSize(15)
    }

    Flow {
        Layout.fillWidth: true
        spacing: 8

        Repeater {
            model: Draft.loaders

            VynButton {
                required property var modelData
                readonly property string loaderId: modelData.id
                objectName: "instance-loader-" + loaderId
                loader: loaderId
                text: modelData.label
                selected: section.draft.loader === loaderId
                enabled: !section.externalSource || loaderId === "vanilla"
                onClicked: section.editor.patch({ loader: loaderId, loaderVersion: "" })
            }
        }
    }

    VynText {
        Layout.fillWidth: true
        text: section.store.t("interface.minecraftVersion")
        textFormat: Text.PlainText
        color: UiTheme.text
        font.family: UiTheme.fontFamily
        font.pixelSize: UiTheme.fontSize(15)
        font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
    }

    VersionPicker {
        objectName: "instance-version-picker"
        Layout.fillWidth: true
        store: section.store
        versions: section.versions
        value: Draft.text(section.draft.gameVersion)
        enabled: section.versionRequest === 0
        onChosen: version => section.editor.chooseVersion(version)
    }

    RowLayout {
        visible: section.versionRequest !== 0
        spacing: 10

        PixelLoader {
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
            active: parent.visible
        }

        VynText {
            text: section.store.t("versions.loading")
            textFormat: Text.PlainText
            color: UiTheme.muted
            font.family: UiTheme.fontFamily
            font.pixelSize: UiTheme.fontSize(15)
        }
    }

    VynButton {
        objectName: "instance-versions-reload"
        visible: section.error !== "" && section.versionRequest === 0
        glyph: "refresh"
        text: section.store.t("versions.reload")
        onClicked: {
            section.editor.error = ""
            section.editor.loadVersions()
        }
    }

    VynText {
        Layout.fillWidth: true
        visible: section.draft.loader !== "vanilla"
        text: section.store.t("interface.loaderVersion")
        textFormat: Text.PlainText
        color: UiTheme.text
        font.family: UiTheme.fontFamily
        font.pixelSize: UiTheme.fontSize(15)
        font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
    }

    VynField {
        objectName: "instance-loader-version"
        Layout.fillWidth: true
        visible: section.draft.loader !== "vanilla"
        text: Draft.text(section.draft.loaderVersion)
        placeholderText: section.store.t("interface.latestStableAutomatically")
        onTextEdited: section.editor.patch({ loaderVersion: text })
    }
}
