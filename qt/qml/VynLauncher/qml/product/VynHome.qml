pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VynLauncher
import "ProductFormat.js" as Format
import "StoreValues.js" as Values

// The product mode's home tab: the modpack's cards, quick launch, play time,
// a short profile with the character's stage, and the latest changelog.
// Everything is a binding on the mode store and the settings.
Item {
    id: page

    property var store: null
    // The host's objects, through the store.
    readonly property StoreHost hostEnv: store && store.hostEnv ? store.hostEnv : null
    readonly property string language: hostEnv && hostEnv.translations ? String(hostEnv.translations.language) : ""
    readonly property string assets: hostEnv && hostEnv.bridge ? String(hostEnv.bridge.assets) : ""
    property var state: null
    readonly property var homeSettings: store ? store.workspaceSettings("vyn") : ({})
    readonly property bool showShortcuts: homeSettings.shortcuts !== false
    readonly property bool showQuickLaunch: homeSettings.quickLaunch !== false
    readonly property bool showProfile: homeSettings.profile !== false
    readonly property bool showChangelog: homeSettings.changelog !== false
    readonly property var settings: store && store.settings ? store.settings : ({})
    readonly property var releases: state ? Values.toList(state.releases) : []
    readonly property var latest: releases.length > 0 ? releases[0] : null
    readonly property var changelog: Format.changelogRelease(releases)
    readonly property int extraCount: Format.extraCount(settings)
    readonly property var playTime: state && state.context && state.context.playTime
                                    ? state.context.playTime : ({ millis: 0, sessions: 0 })
    readonly property int minutes: Math.floor(Number(playTime.millis || 0) / 60000)
    readonly property bool mediaReady: releaseCard.ready && guideCard.ready
    readonly property Item skinHost: stage
    readonly property var installed: state && state.context && state.context.installed ? state.context.installed : null
    readonly property string playerName: settings.name ? String(settings.name) : ""
    readonly property var stats: state ? state.stats : null
    readonly property bool canJoin: !!store && store.busy !== true && store.running !== true && store.launching !== true
                                    && latest !== null && !!state && state.allowed === true

    signal article(var release)

    function number(value) { return Format.number(value, language) }
    function openProfile() { store.view = "vyn-profile" }
    function playTimeText() { return Format.playTime(minutes, key => (page.store?.t(key) ?? "")) }
    function sessionsText() {
        const sessions = Number(playTime.sessions || 0)
        return sessions > 0 ? (store?.t("copy.home.sessionsPrefix") ?? "") + sessions : store?.t("copy.home.launchesFromTheLauncher") ?? ""
    }
    function selectedText(none) { return extraCount > 0 ? (store?.t("copy.home.selectedPrefix") ?? "") + extraCount : (store?.t(none) ?? "") }
    // The answer carries nothing the page needs; a failure goes to the banner.
    function send(command, target) { store.request(command, { target: target }, function () {}) }

    implicitHeight: blocks.implicitHeight

    component LinkButton: VynButton {
        implicitHeight: 27
        padding: 0
        leftPadding: 0
        rightPadding: 0
        contentSpacing: 6
        background: Item {}
        trailingGlyph: "arrow"
    }

    component SettingRow: AbstractButton {
        id: settingRow
        property string leading: ""
        property string label: ""
        property string value: ""
        property string trailing: ""
        implicitHeight: 74
        padding: 13
        hoverEnabled: true
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        background: Rectangle {
            radius: 12
            color: settingRow.hovered ? UiTheme.hover : UiTheme.surface
            border.width: 1
            border.color: UiTheme.line
        }
        contentItem: RowLayout {
            spacing: 12
            Glyph { name: settingRow.leading }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                VynText {
                    Layout.fillWidth: true
                    text: settingRow.label
                    color: UiTheme.muted
                    font.pixelSize: 14
                    elide: Text.ElideRight
                }
                VynText {
                    Layout.fillWidth: true
                    text: settingRow.value
                    font.pixelSize: 15
                    font.weight: 650
                    elide: Text.ElideRight
                }
            }
            Glyph { name: settingRow.trailing }
        }
    }

    component Panel: Rectangle {
        radius: UiTheme.radius(14)
        color: UiTheme.surface
        border.width: 1
        border.color: UiTheme.line
    }

    ColumnLayout {
        id: blocks
        width: page.width
        spacing: 0

        // Header
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 73
            Column {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                VynText {
                    text: page.store?.t("interface.playVyn") ?? ""
                    font.pixelSize: 31
                    font.weight: 700
                }
                VynText {
                    text: page.store?.t("interface.classBasedVynRush") ?? ""
                    color: UiTheme.muted
                    font.pixelSize: 17
                }
            }
            VynButton {
                objectName: "vyn-home-folder"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                implicitHeight: 48
                glyph: "folder"
                text: page.store?.t("interface.gameFolder") ?? ""
                onClicked: page.send("open_folder", "game")
            }
        }

        VynButton {
            objectName: "vyn-home-customize"
            Layout.topMargin: 36
            visible: page.homeSettings.shortcuts === false && page.homeSettings.quickLaunch === false
                     && page.homeSettings.profile === false && page.homeSettings.changelog === false
            glyph: "settings"
            text: page.store?.t("workspace.title") ?? ""
            onClicked: {
                page.store.settingsSection = "workspace"
                page.store.view = "settings"
            }
        }

        // Modpack block
        VynText {
            Layout.topMargin: 36
            visible: page.showShortcuts
            text: page.store?.t("interface.modpack") ?? ""
            font.pixelSize: 20
            font.weight: 650
        }
        RowLayout {
            Layout.topMargin: 14
            Layout.fillWidth: true
            visible: page.showShortcuts
            spacing: 18
            uniformCellSizes: true

            HubCard {
                id: releaseCard
                store: page.store
                objectName: "vyn-home-release"
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                kind: "release"
                release: page.latest
                enabled: page.latest !== null
                heading: "VynHub"
                description: (page.store?.t(page.installed && page.latest && page.installed.release === page.latest.release
                                    ? "copy.home.modpackInstalledReadyToPlay"
                                    : "copy.home.clientAndResourcesWillInstallAtLaunch") ?? "")
                status: !page.latest ? (page.store?.t("navigation.updates") ?? "")
                        : (page.store?.t(page.latest.channel === "stable" ? "copy.app.release"
                                 : page.latest.channel === "candidate" ? "copy.app.candidate" : "copy.app.snapshot") ?? "")
                actionLabel: page.store?.t("interface.whatIsNew") ?? ""
                corner: "book"
                onClicked: page.article(page.latest)
            }
            HubCard {
                id: addonsCard
                store: page.store
                objectName: "vyn-home-addons"
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                kind: "optimization"
                heading: page.store?.t("interface.optimization") ?? ""
                description: page.store?.t("interface.performanceModsAndAddOns") ?? ""
                status: page.selectedText("copy.home.addOnsDisabled")
                actionLabel: page.store?.t("interface.configure") ?? ""
                corner: "settings"
                onClicked: page.store.view = "vyn-mods"
            }
            HubCard {
                id: guideCard
                store: page.store
                objectName: "vyn-home-guide"
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                kind: "guide"
                heading: page.store?.t("interface.classesAndAbilities") ?? ""
                description: page.store?.t("interface.techniquesEffectsAndClassInteractions") ?? ""
                status: page.store?.t("interface.vynGuide") ?? ""
                actionLabel: page.store?.t("interface.open") ?? ""
                corner: "arrow"
                onClicked: page.send("open_link", "guide")
            }
        }

        // Quick launch and profile
        RowLayout {
            id: quickRow
            Layout.topMargin: 40
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(373, quick.implicitHeight)
            visible: page.showQuickLaunch || page.showProfile
            spacing: 26

            ColumnLayout {
                id: quick
                objectName: "vyn-home-quick"
                visible: page.showQuickLaunch
                readonly property real besideProfile: (page.width - 26) / 2.2
                Layout.minimumWidth: page.showProfile ? besideProfile : 0
                Layout.maximumWidth: page.showProfile ? besideProfile : Number.POSITIVE_INFINITY
                Layout.preferredWidth: page.showProfile ? besideProfile : page.width
                Layout.fillWidth: !page.showProfile
                Layout.alignment: Qt.AlignTop
                spacing: 0

                VynText {
                    Layout.preferredHeight: 27
                    text: page.store?.t("interface.quickLaunch") ?? ""
                    font.pixelSize: 20
                    font.weight: 650
                    verticalAlignment: Text.AlignVCenter
                }
                Panel {
                    id: launchPanel
                    Layout.topMargin: 14
                    Layout.fillWidth: true
                    Layout.preferredHeight: launchGrid.implicitHeight + 32

                    GridLayout {
                        id: launchGrid
                        objectName: "vyn-home-launch-grid"
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.margins: 16
                        columns: launchPanel.width < 440 ? 1 : 2
                        rowSpacing: 14
                        columnSpacing: 16

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 14
                            Image {
                                Layout.preferredWidth: 59
                                Layout.preferredHeight: 32
                                source: page.assets + "logo-mark.png"
                                fillMode: Image.PreserveAspectFit
                                smooth: false
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                VynText {
                                    Layout.fillWidth: true
                                    text: "VynHub"
                                    font.pixelSize: 19
                                    font.weight: 700
                                    elide: Text.ElideRight
                                }
                                VynText {
                                    Layout.fillWidth: true
                                    text: page.store?.t("ui.vynRush") ?? ""
                                    color: UiTheme.muted
                                    font.pixelSize: 14
                                    wrapMode: Text.Wrap
                                }
                            }
                        }
                        VynButton {
                            objectName: "vyn-home-join"
                            Layout.preferredHeight: 46
                            Layout.fillWidth: launchGrid.columns === 1
                            Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                            primary: true
                            glyph: "play"
                            text: page.store?.t("ui.signIn") ?? ""
                            enabled: page.canJoin
                            onClicked: page.state.launch(true)
                        }
                    }
                }
                RowLayout {
                    Layout.topMargin: 12
                    Layout.fillWidth: true
                    spacing: 11
                    uniformCellSizes: true
                    SettingRow {
                        objectName: "vyn-home-memory"
                        Layout.fillWidth: true
                        leading: "mods"
                        label: page.store?.t("interface.gameMemory") ?? ""
                        value: (Number(page.settings.memory) || 3) + " " + (page.store?.t("interface.gb") ?? "")
                        trailing: "chevron-down"
                        onClicked: page.store.openVynGameSettings()
                    }
                    SettingRow {
                        objectName: "vyn-home-addons-row"
                        Layout.fillWidth: true
                        leading: "settings"
                        label: page.store?.t("interface.addOns") ?? ""
                        value: page.selectedText("interface.configure")
                        trailing: "arrow"
                        onClicked: page.store.view = "vyn-mods"
                    }
                }
                Panel {
                    Layout.topMargin: 14
                    Layout.fillWidth: true
                    Layout.preferredHeight: 138
                    ColumnLayout {
                        anchors.fill: parent
                        anchors.margins: 20
                        spacing: 4
                        RowLayout {
                            spacing: 8
                            Glyph { name: "clock" }
                            VynText {
                                text: page.store?.t("interface.playtime") ?? ""
                                color: UiTheme.muted
                                font.pixelSize: 16
                            }
                        }
                        VynText {
                            objectName: "vyn-home-playtime"
                            text: page.playTimeText()
                            font.pixelSize: 32
                            font.weight: 600
                        }
                        VynText {
                            objectName: "vyn-home-sessions"
                            text: page.sessionsText()
                            color: UiTheme.muted
                            font.pixelSize: 14
                        }
                    }
                }
            }

            Item {
                id: profileBlock
                objectName: "vyn-home-profile-block"
                visible: page.showProfile
                Layout.fillWidth: true
                Layout.fillHeight: true

                Item {
                    id: profileHeading
                    width: parent.width
                    height: 27
                    VynText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: page.store?.t("navigation.profile") ?? ""
                        font.pixelSize: 20
                        font.weight: 650
                    }
                    LinkButton {
                        anchors.right: parent.right
                        text: page.store?.t("ui.details") ?? ""
                        onClicked: page.openProfile()
                    }
                }
                Panel {
                    id: profilePanel
                    anchors.top: profileHeading.bottom
                    anchors.topMargin: 14
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 2
                    width: parent.width
                    clip: true

                    ColumnLayout {
                        anchors.left: parent.left
                        anchors.top: parent.top
                        anchors.bottom: parent.bottom
                        anchors.leftMargin: 22
                        anchors.topMargin: 22
                        anchors.bottomMargin: 20
                        width: profilePanel.width - 248
                        spacing: 22

                        VynText {
                            objectName: "vyn-home-player"
                            Layout.fillWidth: true
                            text: page.playerName !== "" ? page.playerName : page.store?.t("copy.home.chooseNickname") ?? ""
                            font.pixelSize: 20
                            font.weight: 700
                            elide: Text.ElideRight
                        }
                        Row {
                            spacing: 26
                            Repeater {
                                model: [
                                    { label: "copy.home.matches", field: "games" },
                                    { label: "interface.wins", field: "wins" },
                                    { label: "interface.deliveries", field: "captures" },
                                ]
                                delegate: Column {
                                    id: stat
                                    required property var modelData
                                    spacing: 2
                                    VynText {
                                        objectName: "vyn-home-stat-" + stat.modelData.field
                                        text: page.number(page.stats ? page.stats[stat.modelData.field] : null)
                                        color: UiTheme.muted
                                        font.pixelSize: 14
                                        font.weight: 650
                                    }
                                    VynText {
                                        text: (page.store?.t(stat.modelData.label) ?? "")
                                        color: UiTheme.muted
                                        font.pixelSize: 14
                                    }
                                }
                            }
                        }
                        Item { Layout.fillHeight: true }
                        VynButton {
                            objectName: "vyn-home-profile"
                            glyph: "user"
                            text: page.store?.t("interface.openProfile") ?? ""
                            onClicked: page.openProfile()
                        }
                    }

                    Item {
                        id: stage
                        objectName: "vyn-home-stage"
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 12
                        width: 224
                        height: 304
                    }
                }
            }
        }

        // Changelog
        Item {
            Layout.topMargin: 35
            Layout.fillWidth: true
            Layout.preferredHeight: 27
            visible: page.showChangelog
            VynText {
                anchors.verticalCenter: parent.verticalCenter
                text: page.store?.t("interface.latestChangelog") ?? ""
                font.pixelSize: 20
                font.weight: 650
            }
            LinkButton {
                anchors.right: parent.right
                text: page.store?.t("interface.allUpdates") ?? ""
                onClicked: page.store.view = "vyn-updates"
            }
        }
        AbstractButton {
            id: changelogCard
            objectName: "vyn-home-changelog"
            Layout.topMargin: 14
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(159, bulletList.implicitHeight + 52)
            visible: page.showChangelog && page.changelog !== null
            padding: 28
            hoverEnabled: true
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            onClicked: page.article(page.changelog)
            background: Rectangle {
                radius: 16
                color: changelogCard.hovered ? UiTheme.hover : UiTheme.surface
                border.width: 1
                border.color: UiTheme.line
            }
            contentItem: RowLayout {
                spacing: 24
                RowLayout {
                    Layout.preferredWidth: 192
                    Layout.maximumWidth: 192
                    Layout.alignment: Qt.AlignTop
                    spacing: 12
                    Glyph {
                        Layout.alignment: Qt.AlignTop
                        name: "book"
                        color: UiTheme.accent
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        VynText {
                            objectName: "vyn-home-changelog-release"
                            Layout.fillWidth: true
                            text: page.changelog ? String(page.changelog.release) : ""
                            font.pixelSize: 23
                            font.weight: 700
                            elide: Text.ElideRight
                        }
                        VynText {
                            text: Format.releaseDate(page.changelog ? page.changelog.issuedAt : undefined, page.language)
                            color: UiTheme.muted
                            font.pixelSize: 14
                        }
                    }
                }
                Column {
                    id: bulletList
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    spacing: 8
                    Repeater {
                        model: page.changelog ? Format.bullets(page.changelog.changelog) : []
                        delegate: VynText {
                            objectName: "vyn-home-changelog-line"
                            required property string modelData
                            width: bulletList.width
                            text: modelData
                            color: UiTheme.muted
                            font.pixelSize: 14
                            wrapMode: Text.Wrap
                            lineHeightMode: Text.FixedHeight
                            lineHeight: 22
                        }
                    }
                }
                RowLayout {
                    Layout.alignment: Qt.AlignTop
                    spacing: 6
                    VynText {
                        text: page.store?.t("interface.read") ?? ""
                        color: UiTheme.accent
                        font.pixelSize: 14
                        font.weight: 650
                    }
                    Glyph {
                        name: "arrow"
                        color: UiTheme.accent
                    }
                }
            }
        }

        Item {
            Layout.preferredHeight: 40
        }
    }
}
