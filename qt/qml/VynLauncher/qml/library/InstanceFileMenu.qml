pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import VynLauncher

// The menu of one installed file: its details, its version, switching it
// and deleting it.
VynMenu {
    id: fileMenu

    required property Main store

    objectName: "installed-file-menu"

    readonly property var target: fileMenu.store.fileTarget
    readonly property bool targetSet: target !== null && target !== undefined
    readonly property bool isMod: targetSet && target.kind === "mod"

    VynMenuItem {
        objectName: "file-menu-details"
        glyph: "file"
        text: fileMenu.store.t("ui.details")
        onTriggered: fileMenu.store.showContentDetails(fileMenu.target)
    }
    VynMenuItem {
        objectName: "file-menu-version"
        glyph: "refresh"
        text: fileMenu.store.t("interface.modVersion")
        visible: fileMenu.isMod
        height: visible ? implicitHeight : 0
        enabled: !fileMenu.store.busy && fileMenu.targetSet && String(fileMenu.target.projectId || "") !== ""
        onTriggered: {
            const picker = fileMenu.store.ensureModVersionPicker()
            if (picker)
                picker.show(fileMenu.store.current, fileMenu.target)
        }
    }
    VynMenuItem {
        objectName: "file-menu-switch"
        glyph: "check"
        text: fileMenu.store.t(fileMenu.targetSet && fileMenu.target.enabled === false ? "interface.enable" : "interface.disable")
        // A running game keeps its files as they are.
        enabled: !fileMenu.store.running
        onTriggered: fileMenu.store.content.fileAction(fileMenu.target, "toggle")
    }
    T.MenuSeparator {
        topPadding: 4
        bottomPadding: 4
        contentItem: Rectangle {
            implicitWidth: 240
            implicitHeight: 1
            color: UiTheme.line
        }
    }
    VynMenuItem {
        objectName: "file-menu-delete"
        glyph: "trash"
        danger: true
        text: fileMenu.store.t("ui.delete")
        onTriggered: fileMenu.store.content.confirmFileDeletion(fileMenu.target)
    }
}
