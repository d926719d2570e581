pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import VynLauncher

// The product's optional add-ons and its optimisation pack. Each choice is a
// settings key written through the store's queue; a control shows the stored
// value and stays locked until its own write is answered.
Item {
    id: page
    objectName: "vyn-addons"

    property Main store
    // The host's objects, through the store.
    readonly property StoreHost hostEnv: store && store.hostEnv ? store.hostEnv : null
    readonly property string assets: hostEnv && hostEnv.bridge ? String(hostEnv.bridge.assets) : ""
    // Replaced on every change, never edited in place, so bindings see it change.
    property var pending: ({})
    property string error: ""
    readonly property RequestScope requests: RequestScope {
        router: page.store && page.store.requests ? page.store.requests : null
    }
    readonly property var addons: [
        { key: "punchy", title: "Punchy!", description: "copy.app.firstPersonAttackAndMovementAnimations", image: "punchy-fpa.png" },
        { key: "betterF3", title: "BetterF3", description: "copy.app.customizableFDebugScreen", image: "betterf3.png" },
        { key: "fastIpPing", title: "Fast IP Ping", description: "copy.app.fasterPingChecksForServersSpecifiedByIp", image: "fast-ip-ping.png" },
        { key: "dynamicCrosshair", title: "Dynamic Crosshair", description: "copy.app.theCrosshairChangesWithYourHeldItemAnd", image: "dynamiccrosshair.png" },
        { key: "modMenu", title: "Mod Menu", description: "copy.app.configureInstalledModsDirectlyInTheGame", image: "modMenu.png" },
        { key: "authMe", title: "Auth Me", description: "copy.app.signInAgainToMicrosoftWithoutLeavingThe", image: "authMe.png" },
        { key: "okZoomer", title: "OK Zoomer", description: "copy.app.cameraZoomWithAdjustableMagnification", image: "okZoomer.webp" },
        { key: "borderlessFullscreen", title: "Borderless Fullscreen", description: "copy.app.aFullScreenWindowForQuickSwitching", image: "borderlessFullscreen.webp" },
    ]

    readonly property var settings: store && store.settings ? store.settings : ({})

    function isOn(key: var): bool { return settings[key] === true }
    function locked(key: var): bool { return pending[key] === true }

    function without(key: var): var {
        const next = Object.assign({}, pending)
        delete next[key]
        return next
    }

    function update(key: var, value: var): var {
        if (locked(key) || !store)
            return
        error = ""
        const next = Object.assign({}, pending)
        next[key] = true
        pending = next
        const patch = {}
        patch[key] = value === true
        store.saveSettings(patch, function () {
            page.pending = page.without(key)
        }, function (message) {
            page.pending = page.without(key)
            page.error = message === undefined || message === null ? "" : String(message)
        })
    }

    function openFolder(): var {
        if (!requests.router)
            return
        requests.request("open_folder", { target: "disabledMods" }, function () {}, function (message) {
            page.error = message === undefined || message === null ? "" : String(message)
        })
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        Column {
            width: scroller.availableWidth
            spacing: 22

            Column {
                width: parent.width
                spacing: 8
                VynText {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: page.store ? page.store.t("interface.modsAndPerformance") : ""
                    font.pixelSize: UiTheme.fontSize(32)
                    font.weight: 650
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 35.2
                }
                VynText {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: page.store ? page.store.t("interface.chooseAddOnsFilesWillBeInstalledBeforeThe") : ""
                    color: UiTheme.muted
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 25.6
                }
            }

            VynText {
                objectName: "vyn-addons-error"
                visible: page.error !== ""
                width: parent.width
                wrapMode: Text.Wrap
                text: page.error
                color: UiTheme.danger
            }

            Rectangle {
                objectName: "vyn-addons-optimization"
                width: parent.width
                height: packRow.implicitHeight + 36
                color: UiTheme.surface
                border.width: 1
                border.color: UiTheme.line
                radius: UiTheme.radius(15)

                RowLayout {
                    id: packRow
                    x: 18
                    y: 18
                    width: parent.width - 36
                    spacing: 20

                    Rectangle {
                        objectName: "vyn-addons-well"
                        visible: page.width >= 800
                        Layout.preferredWidth: 64
                        Layout.preferredHeight: 64
                        radius: UiTheme.radius(12)
                        color: UiTheme.raised
                        Glyph {
                            anchors.centerIn: parent
                            name: "mods"
                            size: 48
                            color: UiTheme.accent
                        }
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        VynText {
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            text: page.store ? page.store.t("settings.optimization") : ""
                            font.pixelSize: UiTheme.fontSize(22)
                            font.weight: 650
                        }
                        VynText {
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            text: (page.store ? page.store.t("interface.compatibleOptimizationPackForMinecraft263") : "") + "\n"
                                  + (page.store ? page.store.t("interface.contentAndDependenciesAreLoadedFromModrinth") : "")
                            color: UiTheme.muted
                            lineHeight: 1.4
                        }
                    }

                    PackSwitch {
                        objectName: "vyn-addon-optimizationPack"
                        Layout.preferredWidth: 64
                        Layout.preferredHeight: 48
                        checked: page.isOn("optimizationPack")
                        enabled: !page.locked("optimizationPack")
                        Accessible.name: page.store ? page.store.t("settings.optimization") : ""
                        onClicked: page.update("optimizationPack", !checked)
                    }
                }
            }

            Grid {
                id: grid
                objectName: "vyn-addons-grid"
                width: parent.width
                columns: 2
                columnSpacing: 18
                rowSpacing: 14

                Repeater {
                    model: page.addons

                    Rectangle {
                        id: card
                        required property string key
                        required property string title
                        required property string description
                        required property string image
                        width: (grid.width - 18) / 2
                        height: Math.max(112, cardRow.implicitHeight + 36)
                        radius: UiTheme.radius(14)
                        color: toggle.hovered ? UiTheme.raised : UiTheme.surface
                        border.width: 1
                        border.color: toggle.visualFocus ? UiTheme.accent : UiTheme.line

                        Behavior on color {
                            enabled: UiMotion.enabled
                            ColorAnimation { duration: UiMotion.duration(140) }
                        }

                        RowLayout {
                            id: cardRow
                            x: 18
                            width: parent.width - 36
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 16

                            Image {
                                Layout.preferredWidth: 48
                                Layout.preferredHeight: 48
                                sourceSize: Qt.size(48, 48)
                                fillMode: Image.PreserveAspectFit
                                asynchronous: true
                                source: page.assets + "mods/" + card.image
                            }

                            SettingToggle {
                                id: toggle
                                objectName: "vyn-addon-" + card.key
                                Layout.fillWidth: true
                                label: card.title
                                labelWeight: 650
                                description: (page.store ? page.store.t(card.description) : "")
                                minimumRowHeight: 76
                                topPadding: 0
                                bottomPadding: 0
                                value: page.isOn(card.key)
                                enabled: !page.locked(card.key)
                                onRequested: value => page.update(card.key, value)
                            }
                        }
                    }
                }
            }

            Rectangle {
                objectName: "vyn-addons-note"
                width: parent.width
                height: Math.max(89, noteRow.implicitHeight + 36)
                color: UiTheme.surface
                border.width: 1
                border.color: UiTheme.line
                radius: UiTheme.radius(13)

                RowLayout {
                    id: noteRow
                    anchors.fill: parent
                    anchors.margins: 18
                    spacing: 16

                    Glyph { name: "folder" }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        VynText {
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            text: page.store ? page.store.t("interface.modpackContent") : ""
                            font.weight: 650
                        }
                        VynText {
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            text: page.store ? page.store.t("interface.onlyEnabledAddOnsAreDownloadedOtherJarsAre") : ""
                            color: UiTheme.muted
                        }
                    }
                    VynButton {
                        objectName: "vyn-addons-folder"
                        text: page.store ? page.store.t("ui.openFolder") : ""
                        trailingGlyph: "arrow"
                        onClicked: page.openFolder()
                    }
                }
            }
        }
    }

    // The optimisation pack's own switch: a track and a sliding knob.
    component PackSwitch: T.AbstractButton {
        id: control
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.CheckBox
        Accessible.checkable: true
        Accessible.checked: checked

        background: Rectangle {
            radius: UiTheme.radius(10)
            color: control.hovered ? UiTheme.hover : "transparent"
            border.width: 1
            border.color: control.activeFocus ? UiTheme.accent : "transparent"
        }

        contentItem: Item {
            Rectangle {
                id: track
                anchors.centerIn: parent
                width: 42
                height: 24
                radius: 12
                color: control.checked ? UiTheme.accent : UiTheme.line

                Rectangle {
                    objectName: "vyn-addon-knob"
                    x: control.checked ? 21 : 4
                    y: 4
                    width: 16
                    height: 16
                    radius: 8
                    color: control.checked ? "white" : "#9da7b7"

                    Behavior on x {
                        NumberAnimation { duration: UiMotion.duration(180); easing.type: Easing.OutCubic }
                    }
                }
            }
        }

        HoverHandler {
            cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        }
    }
}
