pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "ProductFormat.js" as Format
import "StoreValues.js" as Values

// The product mode's home tab: the modpack's cards, quick launch, play time,
// a short profile with the character's stage, and the latest changelog.
// Everything is a binding on the mode store and the settings.
Item {
    id: page

    property Main store
    // The host's objects, through the store.
    readonly property StoreHost hostEnv: store && store.hostEnv ? store.hostEnv : null
    readonly property string language: hostEnv && hostEnv.translations ? String(hostEnv.translations.language) : ""
    readonly property string assets: hostEnv && hostEnv.bridge ? String(hostEnv.bridge.assets) : ""
    property var state: null
    readonly property RequestScope requests: RequestScope {
        router: page.store && page.store.requests ? page.store.requests : null
    }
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
    readonly property Item skinHost: profileBlock.stage
    readonly property var installed: state && state.context && state.context.installed ? state.context.installed : null
    readonly property string playerName: settings.name ? String(settings.name) : ""
    readonly property var stats: state ? state.stats : null
    readonly property bool canJoin: !!store && store.busy !== true && store.running !== true && store.launching !== true
                                    && latest !== null && !!state && state.allowed === true

    signal article(var release)

    function number(value: var): var { return Format.number(value, language) }
    function openProfile(): void { store.view = "vyn-profile" }
    function playTimeText(): var { return Format.playTime(minutes, key => (page.store ? page.store.t(key) : "")) }
    function sessionsText(): var {
        const sessions = Number(playTime.sessions || 0)
        return sessions > 0 ? (store ? store.t("copy.home.sessionsPrefix") : "") + sessions : store ? store.t("copy.home.launchesFromTheLauncher") : ""
    }
    function selectedText(none: var): var { return extraCount > 0 ? (store ? store.t("copy.home.selectedPrefix") : "") + extraCount : (store ? store.t(none) : "") }
    // The answer carries nothing the page needs; a failure goes to the banner.
    function send(command, target) { requests.request(command, { target: target }, function () {}) }

    implicitHeight: blocks.implicitHeight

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
                    text: page.store ? page.store.t("interface.playVyn") : ""
                    font.pixelSize: 31
                    font.weight: 700
                }
                VynText {
                    text: page.store ? page.store.t("interface.classBasedVynRush") : ""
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
                text: page.store ? page.store.t("interface.gameFolder") : ""
                onClicked: page.send("open_folder", "game")
            }
        }

        VynButton {
            objectName: "vyn-home-customize"
            Layout.topMargin: 36
            visible: page.homeSettings.shortcuts === false && page.homeSettings.quickLaunch === false
                     && page.homeSettings.profile === false && page.homeSettings.changelog === false
            glyph: "settings"
            text: page.store ? page.store.t("workspace.title") : ""
            onClicked: {
                page.store.settingsSection = "workspace"
                page.store.view = "settings"
            }
        }

        // Modpack block
        VynText {
            Layout.topMargin: 36
            visible: page.showShortcuts
            text: page.store ? page.store.t("interface.modpack") : ""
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
                description: (page.store ? page.store.t(page.installed && page.latest && page.installed.release === page.latest.release
                                    ? "copy.home.modpackInstalledReadyToPlay"
                                    : "copy.home.clientAndResourcesWillInstallAtLaunch") : "")
                status: !page.latest ? (page.store ? page.store.t("navigation.updates") : "")
                        : (page.store ? page.store.t(page.latest.channel === "stable" ? "copy.app.release"
                                 : page.latest.channel === "candidate" ? "copy.app.candidate" : "copy.app.snapshot") : "")
                actionLabel: page.store ? page.store.t("interface.whatIsNew") : ""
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
                heading: page.store ? page.store.t("interface.optimization") : ""
                description: page.store ? page.store.t("interface.performanceModsAndAddOns") : ""
                status: page.selectedText("copy.home.addOnsDisabled")
                actionLabel: page.store ? page.store.t("interface.configure") : ""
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
                heading: page.store ? page.store.t("interface.classesAndAbilities") : ""
                description: page.store ? page.store.t("interface.techniquesEffectsAndClassInteractions") : ""
                status: page.store ? page.store.t("interface.vynGuide") : ""
                actionLabel: page.store ? page.store.t("interface.open") : ""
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

            VynHomeQuick {
                id: quick
                objectName: "vyn-home-quick"
                visible: page.showQuickLaunch
                readonly property real besideProfile: (page.width - 26) / 2.2
                Layout.minimumWidth: page.showProfile ? besideProfile : 0
                Layout.maximumWidth: page.showProfile ? besideProfile : Number.POSITIVE_INFINITY
                Layout.preferredWidth: page.showProfile ? besideProfile : page.width
                Layout.fillWidth: !page.showProfile
                Layout.alignment: Qt.AlignTop
                store: page.store
                assets: page.assets
                settings: page.settings
                canJoin: page.canJoin
                addonsText: page.selectedText("interface.configure")
                playTimeText: page.playTimeText()
                sessionsText: page.sessionsText()
                onJoinRequested: page.state.launch(true)
                onMemoryRequested: page.store.openVynGameSettings()
                onAddonsRequested: page.store.view = "vyn-mods"
            }

            VynHomeProfile {
                id: profileBlock
                objectName: "vyn-home-profile-block"
                visible: page.showProfile
                Layout.fillWidth: true
                Layout.fillHeight: true
                store: page.store
                language: page.language
                playerName: page.playerName
                stats: page.stats
                onProfileRequested: page.openProfile()
            }
        }

        // Changelog
        VynHomeHeading {
            Layout.topMargin: 35
            Layout.fillWidth: true
            Layout.preferredHeight: 27
            visible: page.showChangelog
            title: page.store ? page.store.t("interface.latestChangelog") : ""
            link: page.store ? page.store.t("interface.allUpdates") : ""
            onLinkClicked: page.store.view = "vyn-updates"
        }
        VynHomeChangelog {
            id: changelogCard
            objectName: "vyn-home-changelog"
            Layout.topMargin: 14
            Layout.fillWidth: true
            visible: page.showChangelog && page.changelog !== null
            store: page.store
            changelog: page.changelog
            language: page.language
            onClicked: page.article(page.changelog)
        }

        Item {
            Layout.preferredHeight: 40
        }
    }
}
