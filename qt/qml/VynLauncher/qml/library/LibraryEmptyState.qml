pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher
import "LibraryFeatures.js" as LibraryFeatures

// What the library shows when no instance matches, or there is none yet.
Item {
    id: emptyState
    objectName: "library-empty"

    required property Main store
    // Whether the library holds any instance, filters aside: counted by the
    // model, so that the list itself is not made for script.
    readonly property bool anyListed: store.library.model.count > 0

    height: 208

    Column {
        anchors.centerIn: parent
        width: Math.min(Math.max(0, parent.width - 48), 560)
        spacing: 14

        Glyph {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "folder"
            color: UiTheme.muted
        }

        VynText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: 22
            font.weight: 650
            text: emptyState.anyListed ? emptyState.store.t("interface.noInstancesFound")
                                                  : emptyState.store.t("ui.noInstances")
        }

        VynButton {
            objectName: "library-reset-filters"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: emptyState.anyListed
            glyph: "refresh"
            text: emptyState.store.t("catalog.resetFilters")
            onClicked: {
                emptyState.store.group = "all"
                emptyState.store.query = ""
            }
        }

        VynButton {
            objectName: "library-empty-create"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !emptyState.anyListed
            glyph: "plus"
            text: emptyState.store.t("instances.create")
            onClicked: {
                const editor = LibraryFeatures.opened(emptyState.store, "ensureInstanceEditor")
                if (editor)
                    editor.create()
            }
        }
    }
}
