pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "StoreValues.js" as Values

// The options column: what is shared or opened, where its version comes
// from, and what goes along with it. Choices go back to the dialog.
ScrollView {
    id: optionsPane

    required property Main store
    required property string mode
    required property var instance
    required property var manifest
    required property var versionSource
    required property var channelImport
    required property var channel
    required property string link
    required property string linkBase
    required property string instanceVersion
    required property string manifestVersion
    required property bool busy
    required property bool includeIcon
    required property bool includeSettings
    required property bool includePortable
    required property int configCount
    required property int selectedCount
    required property bool configsShown
    required property bool authorExpanded
    required property bool canPublish

    signal linkEdited(string text)
    signal inspectRequested()
    signal iconRequested(bool value)
    signal settingsRequested(bool value)
    signal portableRequested(bool value)
    signal configsToggled()
    signal authorToggled()
    signal publishRequested()

    contentWidth: availableWidth
    clip: true

    ColumnLayout {
        width: Math.max(0, optionsPane.width - 16)
        spacing: 18

        RowLayout {
            visible: optionsPane.mode === "share" && !!optionsPane.instance
            Layout.fillWidth: true
            spacing: 12

            InstanceArtwork {
                Layout.preferredWidth: 48
                Layout.preferredHeight: 48
                store: optionsPane.store
                source: optionsPane.store && optionsPane.instance ? optionsPane.store.icon(optionsPane.instance) : ""
            }
            DnaTitle {
                Layout.fillWidth: true
                name: optionsPane.instance ? String(optionsPane.instance.name || "") : ""
                loaderIcon: optionsPane.store && optionsPane.instance ? optionsPane.store.loaderIcon(optionsPane.instance) : ""
                version: optionsPane.instanceVersion
                versionWrap: Text.WrapAnywhere
            }
        }

        VynField {
            objectName: "dna-link-input"
            visible: optionsPane.mode === "import"
            Layout.fillWidth: true
            text: optionsPane.link
            placeholderText: optionsPane.linkBase + "…"
            enabled: !optionsPane.busy
            Accessible.name: optionsPane.store.t("interface.dnaLink")
            onTextEdited: optionsPane.linkEdited(text)
            onAccepted: optionsPane.inspectRequested()
        }

        DnaTitle {
            visible: optionsPane.mode === "import" && !!optionsPane.manifest
            Layout.fillWidth: true
            name: optionsPane.manifest ? String(optionsPane.manifest.name || "") : ""
            loaderIcon: optionsPane.store && optionsPane.manifest ? optionsPane.store.loaderIcon(optionsPane.manifest) : ""
            version: optionsPane.manifestVersion
        }

        ColumnLayout {
            visible: optionsPane.versionSource !== null
            Layout.fillWidth: true
            spacing: 4

            VynText {
                Layout.fillWidth: true
                text: optionsPane.versionSource ? String(optionsPane.versionSource.name || "") : ""
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
            }
            VynText {
                Layout.fillWidth: true
                text: optionsPane.versionSource ? String(optionsPane.versionSource.url || "") : ""
                color: UiTheme.muted
                font.pixelSize: UiTheme.fontSize(14)
                wrapMode: Text.WrapAnywhere
            }
            VynText {
                Layout.fillWidth: true
                visible: optionsPane.mode === "import"
                text: optionsPane.store.t("versions.trust")
                color: UiTheme.muted
                font.pixelSize: UiTheme.fontSize(14)
                wrapMode: Text.Wrap
            }
        }

        SettingToggle {
            visible: optionsPane.mode === "share"
            Layout.fillWidth: true
            label: optionsPane.store.t("interface.icon")
            value: optionsPane.includeIcon
            enabled: !optionsPane.busy
            onRequested: value => optionsPane.iconRequested(value)
        }
        SettingToggle {
            visible: optionsPane.mode === "share"
            Layout.fillWidth: true
            label: optionsPane.store.t("ui.instanceSettings")
            value: optionsPane.includeSettings
            enabled: !optionsPane.busy
            onRequested: value => optionsPane.settingsRequested(value)
        }
        VynButton {
            objectName: "dna-config-disclosure"
            visible: optionsPane.mode === "share" && optionsPane.configCount > 0
            Layout.fillWidth: true
            glyph: "file"
            text: optionsPane.store.t("ui.configs") + "  " + optionsPane.selectedCount + " "
                  + optionsPane.store.t("interface.selected")
            selected: optionsPane.configsShown
            onClicked: optionsPane.configsToggled()
        }
        SettingToggle {
            visible: optionsPane.mode === "import" && !!optionsPane.manifest && Values.isMap(optionsPane.manifest.portable)
            Layout.fillWidth: true
            label: optionsPane.store.t("copy.dnaDialog.transferConfigs")
                   + (optionsPane.manifest && Values.isMap(optionsPane.manifest.portable) ? Values.toList(optionsPane.manifest.portable.configs).length : 0)
                   + optionsPane.store.t("copy.dnaDialog.iconAndSettings")
            value: optionsPane.includePortable
            enabled: !optionsPane.busy
            onRequested: value => optionsPane.portableRequested(value)
        }
        VynText {
            visible: !!optionsPane.channelImport
            Layout.fillWidth: true
            text: optionsPane.channelImport ? optionsPane.store.t("interface.following") + " " + String(optionsPane.channelImport.name || "")
                                              + " r" + String(optionsPane.channelImport.revision) : ""
            color: UiTheme.muted
            wrapMode: Text.Wrap
        }

        DnaAuthor {
            visible: optionsPane.mode === "share" && !!optionsPane.instance
            Layout.fillWidth: true
            store: optionsPane.store
            channel: optionsPane.channel
            expanded: optionsPane.authorExpanded
            canPublish: optionsPane.canPublish
            onToggled: optionsPane.authorToggled()
            onPublishRequested: optionsPane.publishRequested()
        }
    }
}
