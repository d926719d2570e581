pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher

// What can be done with the whole conversation: export it, or clear it here.
VynMenu {
    id: actions

    required property Main store
    required property bool busy

    signal exportRequested(string caption)
    signal clearRequested()

    VynMenuItem {
        id: exportEntry
        text: actions.store.t("interface.exportHistory")
        glyph: "download"
        enabled: !actions.busy
        onTriggered: actions.exportRequested(exportEntry.text)
    }

    VynMenuItem {
        text: actions.store.t("interface.clearOnThisPc")
        glyph: "trash"
        danger: true
        enabled: !actions.busy
        onTriggered: actions.clearRequested()
    }
}
