pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "LibraryFeatures.js" as LibraryFeatures

// The search, the group filter and the layout choices above the grid.
GridLayout {
    id: toolbar
    objectName: "library-toolbar"

    required property Main store
    readonly property alias search: search
    readonly property alias launchSettings: launchSettings

    columns: width < 180 + filters.implicitWidth + 8 ? 1 : 2
    columnSpacing: 8
    rowSpacing: 10

    SearchBox {
        id: search
        objectName: "library-search"
        Layout.fillWidth: true
        Layout.minimumWidth: 180
        placeholderText: toolbar.store.t("ui.searchInstances")
        text: toolbar.store.query
        onTextEdited: toolbar.store.query = text
    }

    RowLayout {
        id: filters
        objectName: "library-filters"
        Layout.alignment: Qt.AlignLeft | Qt.AlignVCenter
        spacing: 8

        Choice {
            objectName: "library-group-filter"
            Layout.preferredWidth: 220
            store: toolbar.store
            glyph: "folder"
            label: toolbar.store.t("library.groups")
            value: toolbar.store.group
            options: toolbar.store.library.groupChoices.map(entry => ({ value: entry.id, label: entry.label + "  " + entry.count }))
            onChosen: value => toolbar.store.group = value
        }

        VynButton {
            objectName: "library-configure-group"
            glyph: "plus"
            hint: toolbar.store.t("interface.configureGroup")
            enabled: toolbar.store.current !== null && toolbar.store.current !== undefined
            onClicked: toolbar.store.editInstance(toolbar.store.current)
        }

        FeatureButton {
            objectName: "library-organize"
            kind: "folder"
            hint: toolbar.store.t("library.organize")
            enabled: !toolbar.store.busy
            onClicked: {
                const organizer = LibraryFeatures.opened(toolbar.store, "ensureOrganizer")
                if (organizer)
                    organizer.show()
            }
        }

        VynButton {
            id: launchSettings
            objectName: "library-launch-settings"
            glyph: "settings"
            hint: toolbar.store.t("instances.launchSettings")
            enabled: toolbar.store.current !== null && toolbar.store.current !== undefined
            onClicked: {
                const inspector = LibraryFeatures.opened(toolbar.store, "ensureLaunchInspector")
                if (inspector)
                    inspector.openAt(launchSettings)
            }
        }

        Choice {
            objectName: "library-layout"
            Layout.preferredWidth: 150
            store: toolbar.store
            label: toolbar.store.t("library.layout")
            value: toolbar.store.settings.libraryLayout ? String(toolbar.store.settings.libraryLayout) : "grid"
            options: [
                { value: "grid", label: toolbar.store.t("library.grid") },
                { value: "list", label: toolbar.store.t("library.list") }
            ]
            onChosen: value => toolbar.store.saveSettings({ libraryLayout: value })
        }

        Choice {
            objectName: "library-density"
            Layout.preferredWidth: 170
            store: toolbar.store
            label: toolbar.store.t("library.density")
            value: toolbar.store.settings.libraryDensity ? String(toolbar.store.settings.libraryDensity) : "comfortable"
            options: [
                { value: "comfortable", label: toolbar.store.t("library.comfortable") },
                { value: "compact", label: toolbar.store.t("library.compact") }
            ]
            onChosen: value => toolbar.store.saveSettings({ libraryDensity: value })
        }
    }
}
