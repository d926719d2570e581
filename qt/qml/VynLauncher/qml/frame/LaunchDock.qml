pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The window's own dock at the bottom: the current instance, the account and
// play while idle; the preparation's progress and cancel while launching.
Rectangle {
    id: dock

    property Main store
    readonly property var current: store ? store.current : null
    readonly property bool launching: store ? store.launching : false
    readonly property LaunchProgress progressStrip: gameProgress
    readonly property Item accountButton: accountToggle
    // The dock lives as long as the window, so nothing it sends is let go
    // before the window's own router goes.
    readonly property RequestScope requests: RequestScope {
        router: dock.store ? dock.store.requests : null
    }

    function versionLine(capitalised: var): var {
        if (!current)
            return ""
        const version = current.versionLabel ? String(current.versionLabel) : String(current.gameVersion || "")
        let loader = current.loader ? String(current.loader) : ""
        if (capitalised && loader !== "")
            loader = loader.charAt(0).toUpperCase() + loader.slice(1)
        return version + " — " + loader
    }
    readonly property string instanceName: current && current.name ? String(current.name)
                                                                   : store.t("copy.minecraftLauncher.selectOrCreateAnInstance")
    readonly property string playerName: store && store.settings && store.settings.name ? String(store.settings.name) : ""

    // The dock band: 109 px in from the left, 12 px above the window's bottom.
    x: 109
    width: parent ? parent.width - 135 : 0
    height: launching ? Math.max(112, gameProgress.implicitHeight + 30) : 56
    y: parent ? parent.height - height - 12 : 0
    visible: !!store && store.launcherMode === "minecraft" && !(store.taskDock && store.taskDock.visible)
             && (store.view === "catalog"
                 || (store.view === "library" && (store.launching || (!store.detail && !store.libraryRailVisible))))
    color: UiTheme.surface
    radius: UiTheme.radius(13)
    border.width: 1
    border.color: UiTheme.line

    Item {
        id: idleFace
        anchors.fill: parent
        visible: !dock.launching

        Row {
            x: 20
            anchors.verticalCenter: parent.verticalCenter
            spacing: 16

            Image {
                width: 28
                height: 28
                anchors.verticalCenter: parent.verticalCenter
                fillMode: Image.PreserveAspectFit
                smooth: false
                source: dock.store && dock.current ? dock.store.icon(dock.current) : ""
            }
            VynText {
                anchors.verticalCenter: parent.verticalCenter
                text: dock.instanceName
                font.pixelSize: UiTheme.fontSize(16)
                font.weight: UiTheme.pixelFont ? Font.Normal : 650
            }
            VynText {
                anchors.verticalCenter: parent.verticalCenter
                text: dock.versionLine(false)
                color: UiTheme.muted
                font.pixelSize: UiTheme.fontSize(14)
            }
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 20

            VynButton {
                id: accountToggle
                implicitHeight: 42
                implicitWidth: Math.max(140, accountLabel.implicitWidth + 112)
                background: null
                hint: dock.playerName !== "" ? dock.playerName : dock.store.t("ui.accounts")
                contentItem: Row {
                    spacing: 9
                    SkinHead {
                        width: 32
                        height: 32
                        anchors.verticalCenter: parent.verticalCenter
                        store: dock.store
                        name: dock.playerName
                    }
                    VynText {
                        id: accountLabel
                        anchors.verticalCenter: parent.verticalCenter
                        text: dock.playerName !== "" ? dock.playerName : dock.store.t("ui.enterUsername")
                        font.pixelSize: UiTheme.fontSize(15)
                        font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
                    }
                    MicrosoftBadge {
                        width: 14
                        height: 14
                        anchors.verticalCenter: parent.verticalCenter
                        visible: dock.store.selectedMicrosoft()
                    }
                    Glyph {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron-down"
                    }
                }
                onClicked: {
                    const menu = dock.store.ensureAccountMenu()
                    if (menu && typeof menu.openAt === "function")
                        menu.openAt(accountToggle)
                }
            }
            VynButton {
                primary: true
                glyph: "play"
                text: dock.store.t("common.play")
                enabled: !!dock.current && !dock.store.busy
                onClicked: dock.store.launchInstance(dock.current)
            }
        }
    }

    RowLayout {
        id: launchingFace
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 9
        anchors.bottomMargin: 9
        spacing: 12
        visible: dock.launching

        InstanceArtwork {
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            store: dock.store
            source: dock.store && dock.current ? dock.store.icon(dock.current) : ""
        }
        ColumnLayout {
            Layout.preferredWidth: 260
            Layout.maximumWidth: 260
            Layout.minimumWidth: 120
            spacing: 4
            VynText {
                Layout.fillWidth: true
                text: dock.instanceName
                font.pixelSize: UiTheme.fontSize(16)
                font.weight: 650
                elide: Text.ElideRight
            }
            VynText {
                Layout.fillWidth: true
                text: dock.versionLine(true)
                color: UiTheme.muted
                font.pixelSize: UiTheme.fontSize(14)
                elide: Text.ElideRight
            }
        }
        LaunchProgress {
            id: gameProgress
            store: dock.store
            Layout.fillWidth: true
            Layout.minimumWidth: 360
            value: dock.store ? dock.store.progress : ({})
            active: dock.launching
        }
        VynButton {
            Layout.preferredWidth: 42
            Layout.preferredHeight: 42
            glyph: "close"
            hint: dock.store.t("interface.cancelMinecraftDownload")
            // A failure goes to the banner; the launch's own end comes back
            // through its reply.
            onClicked: dock.requests.request("cancel", {}, function () {})
        }
        VynButton {
            Layout.preferredWidth: 176
            Layout.preferredHeight: 40
            primary: true
            enabled: false
            glyph: "play"
            text: dock.store.t("copy.minecraftLauncher.preparingPending")
        }
    }
}
