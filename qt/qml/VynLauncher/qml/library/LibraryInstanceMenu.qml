pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import VynLauncher
import "LibraryFeatures.js" as LibraryFeatures

// The actions on one instance of the library, for the instance the store targets.
VynMenu {
    id: instanceMenu
    objectName: "instance-menu"

    required property Main store

    signal manageRequested(var instance)

    // The menu closes as an item is chosen, and a duplicate's reload must
    // still follow: only the menu's going away lets go of what it sent.
    readonly property RequestScope requests: RequestScope {
        router: instanceMenu.store ? instanceMenu.store.requests : null
    }

    readonly property var target: instanceMenu.store.instanceTarget
    readonly property bool idle: !instanceMenu.store.busy
    readonly property bool targetSet: target !== null && target !== undefined
    readonly property string targetId: targetSet ? String(target.id) : ""

    onAboutToShow: instanceMenu.store.instanceTarget = instanceMenu.store.current

    VynMenuItem {
        text: instanceMenu.store.t("instances.manage")
        glyph: "mods"
        onTriggered: instanceMenu.manageRequested(instanceMenu.target)
    }
    VynMenuItem {
        text: instanceMenu.store.t("recovery.title")
        glyph: "clock"
        onTriggered: {
            if (typeof instanceMenu.store.showRecovery === "function")
                instanceMenu.store.showRecovery(instanceMenu.target)
        }
    }
    VynMenuItem {
        objectName: "instance-menu-pin"
        readonly property bool pinned: instanceMenu.targetSet && instanceMenu.target.pinned === true
        text: instanceMenu.store.t(pinned ? "library.unpin" : "library.pin")
        glyph: "pin"
        enabled: instanceMenu.idle && !instanceMenu.store.running && instanceMenu.targetSet
        onTriggered: instanceMenu.store.patchLibrary("pinned", !pinned, [instanceMenu.targetId])
    }
    VynMenuItem {
        objectName: "instance-menu-settings"
        text: instanceMenu.store.t("navigation.settings")
        glyph: "settings"
        onTriggered: instanceMenu.store.editInstance(instanceMenu.target)
    }
    VynMenuItem {
        text: instanceMenu.store.t("copy.packUpdates.modpackUpdates")
        glyph: "refresh"
        enabled: instanceMenu.idle
        onTriggered: instanceMenu.store.showPackUpdates(instanceMenu.target)
    }
    VynMenuItem {
        text: instanceMenu.store.t("dna.title")
        feature: "dna"
        enabled: instanceMenu.idle
        onTriggered: instanceMenu.store.showDna(instanceMenu.target)
    }
    VynMenuItem {
        text: instanceMenu.store.t("navigation.assistant")
        feature: "assistant"
        enabled: instanceMenu.idle
        onTriggered: instanceMenu.store.showAssistant(instanceMenu.target)
    }
    VynMenuItem {
        text: instanceMenu.store.t("ui.analyzeLog")
        glyph: "code"
        onTriggered: instanceMenu.store.showAiLogs(instanceMenu.target)
    }
    VynMenuItem {
        text: instanceMenu.store.t("copy.minecraftLauncher.createServer")
        glyph: "server"
        enabled: instanceMenu.idle
        onTriggered: {
            const server = LibraryFeatures.opened(instanceMenu.store, "ensureLocalServer")
            if (server)
                server.show(instanceMenu.target)
        }
    }
    VynMenuItem {
        objectName: "instance-menu-folder"
        text: instanceMenu.store.t("ui.openFolder")
        glyph: "folder"
        onTriggered: {
            if (instanceMenu.targetSet)
                instanceMenu.requests.mc("folder", { id: instanceMenu.targetId }, function () {})
        }
    }
    VynMenuItem {
        objectName: "instance-menu-duplicate"
        text: instanceMenu.store.t("ui.duplicate")
        glyph: "copy"
        enabled: instanceMenu.idle
        onTriggered: {
            if (!instanceMenu.targetSet)
                return
            instanceMenu.requests.mc("duplicate", { id: instanceMenu.targetId }, function (copy) {
                if (copy && copy.id !== undefined)
                    instanceMenu.store.reload(String(copy.id))
            })
        }
    }
    VynMenuItem {
        objectName: "instance-menu-move-up"
        text: instanceMenu.store.t("copy.minecraftLauncher.moveUp")
        glyph: "sort-order"
        enabled: instanceMenu.idle && instanceMenu.targetSet
                 && (void instanceMenu.store.instances, instanceMenu.store.library.order.canMoveRelative(instanceMenu.targetId, -1))
        onTriggered: instanceMenu.store.moveRelative(instanceMenu.targetId, -1)
    }
    VynMenuItem {
        objectName: "instance-menu-move-down"
        text: instanceMenu.store.t("copy.minecraftLauncher.moveDown")
        glyph: "sort-order"
        enabled: instanceMenu.idle && instanceMenu.targetSet
                 && (void instanceMenu.store.instances, instanceMenu.store.library.order.canMoveRelative(instanceMenu.targetId, 1))
        onTriggered: instanceMenu.store.moveRelative(instanceMenu.targetId, 1)
    }
    VynMenuItem {
        text: instanceMenu.store.t("copy.minecraftLauncher.moveToGroup")
        glyph: "folder"
        enabled: instanceMenu.idle
        onTriggered: instanceMenu.store.editInstance(instanceMenu.target)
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
        objectName: "instance-menu-delete"
        text: instanceMenu.store.t("ui.deleteInstanceAction")
        glyph: "trash"
        danger: true
        enabled: instanceMenu.idle
        onTriggered: instanceMenu.store.confirmInstanceDelete.open()
    }
}
