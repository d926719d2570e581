pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The hero banner of an instance's page: its art, animated name, loader and
// version, enabled mods, play time and launches, with the account, play,
// manage, actions and pack-update buttons. On the open page a back button
// slides in and the banner grows lower; the hand-off flight lands on its art.
PanelSurface {
    id: banner

    property Main store
    property var instance: null
    property var stats: ({})
    property var files: []
    property bool management: false
    property real managementMix: management ? 1 : 0
    readonly property color tint: store.instanceColor(instance)
    readonly property bool animating: title.animating || mixAnimation.running
    readonly property Item artAnchor: art.iconAnchor
    readonly property bool hasInstance: instance !== null && instance !== undefined
    readonly property int enabledMods: {
        let count = 0
        for (const f of (files || [])) {
            if (f && f.kind === "mod" && f.enabled === true)
                count += 1
        }
        return count
    }
    readonly property string accountName: store.settings && store.settings.name ? String(store.settings.name) : ""

    function openAccount(): void {
        const menu = typeof store.ensureAccountMenu === "function" ? store.ensureAccountMenu() : null
        if (menu && typeof menu.openAt === "function")
            menu.openAt(accountButton)
    }

    function countText(key: var, count: var): var {
        return store.requests.plural(key, count)
    }

    Behavior on managementMix {
        NumberAnimation {
            id: mixAnimation
            duration: UiMotion.duration(300)
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0, 0.8, 0.26, 0.99, 1, 1]
        }
    }

    radius: UiTheme.radius(20)
    color: UiTheme.surface
    border.color: UiTheme.line
    implicitHeight: Math.max(174 - 26 * managementMix, content.implicitHeight + 40)
    height: implicitHeight

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 20
        spacing: 22

        Item {
            id: backSlot
            visible: banner.managementMix > 0
            clip: true
            Layout.preferredWidth: 40 * banner.managementMix
            Layout.preferredHeight: 40

            VynButton {
                objectName: "instance-back"
                anchors.right: parent.right
                width: 40
                height: 40
                glyph: "back"
                padding: 6
                background: null
                hint: banner.store.t("interface.backToLibrary")
                enabled: banner.management
                onClicked: banner.store.returnToLibrary()
            }
        }

        Item {
            Layout.preferredWidth: 128
            Layout.preferredHeight: 128

            AssemblyArt {
                id: art
                anchors.fill: parent
                compact: true
                store: banner.store
                instance: banner.instance
                files: banner.files
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            spacing: 12

            InstanceTitle {
                id: title
                objectName: "instance-title"
                Layout.fillWidth: true
                value: banner.hasInstance ? String(banner.instance.name || "") : ""
                color: UiTheme.text
                font.weight: 650
                font.pixelSize: UiTheme.fontSize(banner.width < 1050 ? 28 : 32)
                elide: Text.ElideRight
            }

            Flow {
                Layout.fillWidth: true
                spacing: 12

                Row {
                    spacing: 8
                    Image {
                        width: 24
                        height: 24
                        fillMode: Image.PreserveAspectFit
                        source: banner.hasInstance ? banner.store.loaderIcon(banner.instance) : ""
                    }
                    VynText {
                        objectName: "instance-loader"
                        anchors.verticalCenter: parent.verticalCenter
                        color: UiTheme.muted
                        font.pixelSize: UiTheme.fontSize(15)
                        text: {
                            const loader = banner.hasInstance ? String(banner.instance.loader || "") : ""
                            return loader === "" ? "" : loader.charAt(0).toUpperCase() + loader.substring(1)
                        }
                    }
                }

                VynText {
                    objectName: "instance-version"
                    color: UiTheme.muted
                    font.pixelSize: UiTheme.fontSize(15)
                    text: {
                        if (!banner.hasInstance)
                            return ""
                        const label = String(banner.instance.versionLabel || "")
                        return "Minecraft " + (label !== "" ? label : String(banner.instance.gameVersion || ""))
                    }
                }
            }

            Flow {
                Layout.fillWidth: true
                spacing: 14

                VynText {
                    objectName: "instance-enabled-mods"
                    color: UiTheme.muted
                    font.pixelSize: UiTheme.fontSize(15)
                    text: banner.countText("instances.enabledMods", banner.enabledMods)
                }

                Row {
                    spacing: 6
                    Glyph {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "clock"
                        size: 20
                        color: banner.tint
                    }
                    VynText {
                        objectName: "instance-play-time"
                        anchors.verticalCenter: parent.verticalCenter
                        color: UiTheme.muted
                        font.pixelSize: UiTheme.fontSize(15)
                        text: banner.store.duration(banner.stats ? Number(banner.stats.millis) || 0 : 0)
                    }
                }

                Row {
                    objectName: "instance-launches"
                    visible: banner.width > 1100
                    spacing: 6
                    Glyph {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "play"
                        size: 20
                        color: banner.tint
                    }
                    VynText {
                        anchors.verticalCenter: parent.verticalCenter
                        color: UiTheme.muted
                        font.pixelSize: UiTheme.fontSize(15)
                        text: banner.countText("stats.launches", banner.stats ? Number(banner.stats.launches) || 0 : 0)
                    }
                }
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
            Layout.fillWidth: false
            spacing: 10

            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 10

                VynButton {
                    id: accountButton
                    objectName: "instance-launch-account"
                    topPadding: 5
                    bottomPadding: 5
                    implicitWidth: accountContent.implicitWidth + 24
                    Accessible.name: banner.store.t("ui.accounts") + ": " + banner.accountName
                    contentItem: Item {
                        implicitWidth: accountContent.implicitWidth
                        implicitHeight: Math.max(32, accountContent.implicitHeight)
                        Row {
                            id: accountContent
                            anchors.centerIn: parent
                            spacing: 8
                            // The player head and the account badge come in here.
                            VynText {
                                objectName: "instance-account-name"
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(implicitWidth, 160)
                                font.pixelSize: 16
                                elide: Text.ElideRight
                                text: banner.accountName !== "" ? banner.accountName : banner.store.t("ui.accounts")
                            }
                            Glyph {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "chevron-down"
                                size: 20
                                color: UiTheme.muted
                            }
                        }
                    }
                    onClicked: banner.openAccount()
                }

                VynButton {
                    objectName: "instance-play"
                    primary: true
                    glyph: "play"
                    text: banner.store.t("common.play")
                    maximumTextWidth: 180
                    Layout.preferredWidth: Math.max(148, implicitWidth)
                    enabled: !banner.store.busy
                    onClicked: banner.store.launchInstance(banner.instance)
                }
            }

            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 8

                VynButton {
                    objectName: "instance-manage"
                    glyph: "mods"
                    text: banner.store.t("instances.manage")
                    maximumTextWidth: 180
                    visible: !banner.management
                    onClicked: banner.store.openDetail()
                }

                VynButton {
                    id: actionsButton
                    objectName: "instance-actions"
                    glyph: "settings"
                    hint: banner.store.t("interface.instanceActions")
                    onClicked: banner.store.showInstanceMenu(banner.instance, actionsButton)
                }

                VynButton {
                    objectName: "instance-pack-updates"
                    readonly property int pending: banner.hasInstance ? Number(banner.store.packUpdateCount(banner.instance)) || 0 : 0
                    glyph: "refresh"
                    hint: banner.store.t("copy.packUpdates.modpackUpdates")
                    badge: pending > 0 ? String(pending) : ""
                    enabled: !banner.store.busy
                    onClicked: banner.store.showPackUpdates(banner.instance)
                }
            }
        }
    }
}
