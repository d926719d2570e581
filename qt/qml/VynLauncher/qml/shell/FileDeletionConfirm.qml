pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher
import "StoreContent.js" as Content

// Asks before the chosen content files of an instance go to its trash folder.
VynConfirm {
    required property var store
    property var targets: []
    property string instanceId: ""

    objectName: "files-confirm-delete"
    parent: store.overlayLayer
    title: store.t("interface.deleteSelectedFiles")
    message: store.t("interface.selectedFiles") + " " + targets.length + store.t("interface.youCanFindThemInTheInstanceTrashFolder")
    entries: Content.deletionItems(targets)
    actionEnabled: store.content.deletionAllowed(targets, instanceId)
    onConfirmed: store.bulk("delete", targets, instanceId)
}
