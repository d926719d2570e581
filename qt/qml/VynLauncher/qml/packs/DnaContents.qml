pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher

// The contents column: the manifest's files by kind and title, or the config
// picker, then progress and the files no catalogue serves.
ColumnLayout {
    id: contents

    required property Main store
    required property var manifest
    required property string panel
    required property bool busy
    required property bool canInspect
    required property string operation
    required property var manifestFiles
    required property var contentRows
    required property var missingFiles
    required property var localFiles
    required property var catalogueIcons
    required property var configs
    required property var selectedConfigs
    required property string fileKind
    required property string fileQuery
    required property bool missingExpanded
    required property bool acceptMissing
    readonly property alias configPicker: configPicker

    signal panelRequested(string value)
    signal inspectRequested()
    signal kindChosen(string kind)
    signal queryEdited(string text)
    signal configsChosen(var paths)
    signal missingToggled()
    signal acceptMissingRequested(bool value)

    spacing: 14

    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        VynText {
            Layout.fillWidth: true
            text: contents.store.t(contents.panel === "configs" ? "ui.configs" : "ui.contents")
            font.pixelSize: UiTheme.fontSize(20)
            font.weight: UiTheme.pixelFont ? Font.Normal : 650
        }
        VynButton {
            visible: contents.panel === "configs"
            glyph: "back"
            text: contents.store.t("ui.contents")
            onClicked: contents.panelRequested("contents")
        }
        VynButton {
            objectName: "dna-inspect"
            visible: contents.panel === "contents"
            glyph: contents.manifest ? "refresh" : "search"
            text: contents.store.t(contents.manifest ? "copy.dnaDialog.checkAgain" : "copy.dnaDialog.showContent")
            enabled: contents.canInspect
            onClicked: contents.inspectRequested()
        }
    }

    ContentTabs {
        objectName: "dna-content-tabs"
        store: contents.store
        visible: contents.panel === "contents" && !!contents.manifest
        Layout.fillWidth: true
        actionPrefix: "dna-kind-"
        categories: [
            { id: "all", nameKey: "ui.all", icon: "folder" },
            { id: "mod", nameKey: "content.mods", icon: "mods" },
            { id: "resourcepack", nameKey: "storage.resourcepacks", icon: "image" },
            { id: "shader", nameKey: "storage.shaders", icon: "sun" }
        ]
        files: contents.manifestFiles
        value: contents.fileKind
        onChosen: kind => contents.kindChosen(kind)
    }

    SearchBox {
        objectName: "dna-content-search"
        visible: contents.panel === "contents" && !!contents.manifest
        Layout.fillWidth: true
        placeholderText: contents.store.t("dna.searchContent")
        text: contents.fileQuery
        onTextEdited: contents.queryEdited(text)
    }

    DnaConfigs {
        id: configPicker
        visible: contents.panel === "configs"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: 0
        store: contents.store
        files: contents.configs
        selected: contents.selectedConfigs
        busy: contents.busy
        viewportHeight: Math.max(140, (parent ? parent.height : 0) - 180)
        onChosen: paths => contents.configsChosen(paths)
    }

    ListView {
        id: contentList
        objectName: "dna-content-list"
        visible: contents.panel === "contents"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        cacheBuffer: 132
        model: contents.contentRows
        ScrollBar.vertical: ScrollBar {}

        VynText {
            objectName: "dna-content-empty"
            anchors.centerIn: parent
            width: parent.width - 32
            visible: contentList.count === 0
            // Before the first look the list is empty for want of asking, not of content.
            text: contents.manifest ? contents.store.t("interface.nothingFound")
                                    : contents.store.t("dna.contentEmpty")
                                      .replace("{action}", () => contents.store.t("copy.dnaDialog.showContent"))
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: UiTheme.muted
        }

        delegate: DnaContentRow {
            width: contentList.width
            store: contents.store
            localFiles: contents.localFiles
            catalogueIcons: contents.catalogueIcons
        }
    }

    RowLayout {
        visible: contents.busy
        Layout.fillWidth: true
        spacing: 10

        PixelLoader { active: contents.busy }
        VynText {
            Layout.fillWidth: true
            text: contents.operation
            color: UiTheme.muted
            wrapMode: Text.Wrap
        }
    }

    VynButton {
        visible: contents.panel === "contents" && contents.missingFiles.length > 0
        Layout.fillWidth: true
        danger: true
        text: contents.store.t("interface.noCatalogSource") + " " + contents.missingFiles.length
        trailingGlyph: contents.missingExpanded ? "chevron-up" : "chevron-down"
        onClicked: contents.missingToggled()
    }
    Collapse {
        visible: contents.panel === "contents" && contents.missingFiles.length > 0
        Layout.fillWidth: true
        expanded: contents.missingExpanded

        ScrollView {
            width: parent ? parent.width : 0
            height: Math.min(120, missingColumn.implicitHeight)
            clip: true

            ColumnLayout {
                id: missingColumn
                width: parent ? parent.width : 0
                spacing: 8

                Repeater {
                    model: contents.missingFiles
                    VynText {
                        required property var modelData
                        Layout.fillWidth: true
                        text: String(modelData && modelData.title ? modelData.title : "")
                        color: UiTheme.muted
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }
    SettingToggle {
        visible: contents.panel === "contents" && contents.missingFiles.length > 0
        Layout.fillWidth: true
        label: contents.store.t("interface.continueWithAvailableFiles")
        value: contents.acceptMissing
        enabled: !contents.busy
        onRequested: value => contents.acceptMissingRequested(value)
    }
}
