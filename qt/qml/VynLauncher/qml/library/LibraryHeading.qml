pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "LibraryFeatures.js" as LibraryFeatures

// The library's title, its count and feature buttons, and the labelled actions.
GridLayout {
    id: heading
    objectName: "library-heading"

    required property Main store

    // Where the labelled actions do not fit beside the title, they show
    // their glyphs alone, their labels as hints; the heading keeps one row.
    readonly property real labelledWidth: labelledSelect.implicitWidth + labelledImport.implicitWidth
                                          + labelledCreate.implicitWidth + 2 * headingActions.spacing
    readonly property bool glyphsOnly: width < titleRow.implicitWidth + labelledWidth + columnSpacing
    columns: width < titleRow.implicitWidth + headingActions.implicitWidth + 12 ? 1 : 2
    columnSpacing: 12
    rowSpacing: 10

    // Never shown: how wide the actions are with their labels.
    Item {
        visible: false
        Layout.preferredWidth: 0
        Layout.preferredHeight: 0
        VynButton { id: labelledSelect; glyph: "check"; text: heading.store.t("library.selectInstances") }
        VynButton { id: labelledImport; glyph: "import"; text: heading.store.t("common.import") }
        VynButton { id: labelledCreate; glyph: "mods"; text: heading.store.t("instances.create") }
    }

    RowLayout {
        id: titleRow
        Layout.fillWidth: true
        spacing: 12

        VynText {
            text: heading.store.t("navigation.library")
            font.pixelSize: UiTheme.fontSize(28)
            font.weight: 650
            color: UiTheme.text
        }

        VynText {
            readonly property int count: heading.store.library.visibleRows.length
            objectName: "library-count"
            Layout.alignment: Qt.AlignVCenter
            text: String(count)
            font.pixelSize: 16
            color: UiTheme.muted
            Accessible.name: heading.store.requests.plural("instances.count", count)
        }

        Item { Layout.fillWidth: true }

        Repeater {
            model: LibraryFeatures.kinds

            FeatureButton {
                required property var modelData
                objectName: "library-feature-" + modelData.kind
                kind: modelData.kind
                hint: heading.store.t(modelData.hint)
                visible: !heading.store.libraryRailVisible
                enabled: !heading.store.busy
                onClicked: LibraryFeatures.open(heading.store, kind)
            }
        }
    }

    RowLayout {
        id: headingActions
        objectName: "library-heading-actions"
        Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
        spacing: 12

        VynButton {
            objectName: "library-select"
            glyph: "check"
            text: heading.glyphsOnly ? "" : heading.store.t("library.selectInstances")
            hint: heading.glyphsOnly ? heading.store.t("library.selectInstances") : ""
            selected: heading.store.librarySelecting
            onClicked: {
                heading.store.librarySelecting = !heading.store.librarySelecting
                if (!heading.store.librarySelecting)
                    heading.store.librarySelection = []
            }
        }

        VynButton {
            objectName: "library-import"
            glyph: "import"
            text: heading.glyphsOnly ? "" : heading.store.t("common.import")
            hint: heading.glyphsOnly ? heading.store.t("common.import") : ""
            onClicked: {
                const dialog = LibraryFeatures.opened(heading.store, "ensureImportDialog")
                if (dialog)
                    dialog.open()
            }
        }

        VynButton {
            objectName: "library-create"
            glyph: "mods"
            primary: true
            text: heading.glyphsOnly ? "" : heading.store.t("instances.create")
            hint: heading.glyphsOnly ? heading.store.t("instances.create") : ""
            onClicked: {
                const editor = LibraryFeatures.opened(heading.store, "ensureInstanceEditor")
                if (editor)
                    editor.create()
            }
        }
    }
}
