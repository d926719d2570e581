pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "ProductFormat.js" as Format
import "StoreValues.js" as Values

// The player's profile tab: the character stage, the play figures, the all-time
// summary and the last matches. Everything follows the product mode store; the
// page keeps nothing and asks the core for nothing itself.
Item {
    id: page
    objectName: "vyn-profile"

    property Main store
    // The host's objects, through the store.
    readonly property StoreHost hostEnv: store && store.hostEnv ? store.hostEnv : null
    readonly property string language: hostEnv && hostEnv.translations ? String(hostEnv.translations.language) : ""
    readonly property string assets: hostEnv && hostEnv.bridge ? String(hostEnv.bridge.assets) : ""
    property var state: null
    readonly property var stats: state && state.stats ? state.stats : null
    readonly property alias skinHost: stage

    signal matchSelected(var match)

    readonly property bool pending: !!state && state.statsPending === true
    readonly property var playTime: state && state.context && state.context.playTime ? state.context.playTime : ({})
    // The core's lists arrive as sequence wrappers, which Array.isArray refuses.
    readonly property var recent: stats ? Values.toList(stats.recent) : []
    readonly property var rows: recent.slice(0, 5)
    readonly property string playerName: store && store.settings && store.settings.name ? String(store.settings.name) : ""

    function number(value: var): var { return Format.number(value, language) }

    // Kills and deaths of a row: plain digits, anything unrecorded reads 0.
    function count(value: var): var {
        const n = Number(value)
        return value === null || value === undefined || !isFinite(n) || n === 0 ? "0" : String(n)
    }

    readonly property string hours: (Number(playTime.millis || 0) / 3600000).toFixed(1) + " " + (store ? store.t("interface.h") : "")
    readonly property string winShare: {
        if (!stats || !stats.games || !isFinite(Number(stats.games)))
            return "\u2014"
        return String(Math.round(Number(stats.wins || 0) * 100 / Number(stats.games))) + (store ? store.t("copy.studioProfile.ofAllMatches") : "")
    }
    readonly property string rankDetail: {
        const rank = stats && stats.ranks ? stats.ranks.captures : undefined
        return rank ? (store ? store.t("copy.studioProfile.leaderboardRank") : "") + number(rank) : "\u2014"
    }
    readonly property string favoriteLine: {
        const favorite = stats && stats.favoriteClass ? stats.favoriteClass.name : ""
        return typeof favorite === "string" && favorite !== ""
            ? (store ? store.t("interface.favoriteClass") : "") + "  " + favorite : store ? store.t("copy.studioProfile.noFavoriteClassData") : ""
    }
    readonly property string emptyText: pending ? (store ? store.t("interface.loadingStatistics") : "")
        : stats ? (store ? store.t("interface.playedMatchesWillAppearHere") : "") : store ? store.t("interface.statisticsAreCurrentlyUnavailable") : ""

    component Icon: Image {
        property string picture: ""
        width: 16
        height: 16
        smooth: false
        fillMode: Image.PreserveAspectFit
        source: picture !== "" ? page.assets + "chat/" + picture + ".png" : ""
    }

    component Panel: Rectangle {
        color: UiTheme.surface
        radius: UiTheme.radius(18)
        border.width: 1
        border.color: UiTheme.line
    }

    component Figure: Column {
        id: figure
        property string value: ""
        property string label: ""
        spacing: 4
        VynText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: figure.value
            font.pixelSize: UiTheme.fontSize(24)
            font.weight: Font.Bold
            elide: Text.ElideRight
        }
        VynText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: figure.label
            color: UiTheme.muted
            font.pixelSize: UiTheme.fontSize(14)
            elide: Text.ElideRight
        }
    }

    component SummaryCard: Panel {
        id: summary
        property string label: ""
        property string value: ""
        property string detail: ""
        property string picture: ""
        height: 158

        Icon {
            picture: summary.picture
            width: 24
            height: 24
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 24
        }
        Column {
            x: 24
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 72
            spacing: 6
            VynText { width: parent.width; text: summary.label; color: UiTheme.muted; elide: Text.ElideRight }
            VynText {
                objectName: "vyn-profile-card-value"
                width: parent.width
                text: summary.value
                font.pixelSize: UiTheme.fontSize(42)
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            VynText {
                objectName: "vyn-profile-card-detail"
                width: parent.width
                text: summary.detail
                color: UiTheme.muted
                font.pixelSize: UiTheme.fontSize(14)
                elide: Text.ElideRight
            }
        }
    }

    Panel {
        id: character
        objectName: "vyn-profile-character"
        width: (page.width - 26) * 0.34
        height: page.height

        Row {
            id: heading
            y: 24
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            Icon { picture: "join"; anchors.verticalCenter: parent.verticalCenter }
            VynText { text: (page.store ? page.store.t("interface.character") : ""); font.weight: Font.Bold }
        }

        Item {
            id: stage
            objectName: "vyn-profile-stage"
            y: heading.y + heading.height + 10
            width: parent.width
            height: 416
        }

        Column {
            anchors.top: stage.bottom
            anchors.topMargin: 8
            x: 20
            width: parent.width - 40
            spacing: 8

            VynText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: page.store ? page.store.t("ui.dragToRotate") : ""
                color: UiTheme.muted
                font.pixelSize: UiTheme.fontSize(14)
            }
            VynText {
                objectName: "vyn-profile-name"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: page.playerName !== "" ? page.playerName : page.store ? page.store.t("copy.home.chooseNickname") : ""
                font.pixelSize: UiTheme.fontSize(32)
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            VynText {
                objectName: "vyn-profile-favorite"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: page.favoriteLine
                color: UiTheme.muted
            }
            VynButton {
                objectName: "vyn-profile-nickname"
                anchors.horizontalCenter: parent.horizontalCenter
                glyph: "edit"
                text: page.store ? page.store.t("interface.changeNickname") : ""
                onClicked: if (page.store) page.store.openMinecraftAccount()
            }
        }

        Rectangle {
            anchors.bottom: figures.top
            width: parent.width
            height: 1
            color: UiTheme.line
        }

        Row {
            id: figures
            anchors.bottom: parent.bottom
            width: parent.width
            height: 104

            Figure {
                objectName: "vyn-profile-matches"
                width: parent.width / 3
                anchors.verticalCenter: parent.verticalCenter
                value: page.stats ? page.number(page.stats.games) : "\u2014"
                label: page.store ? page.store.t("interface.matches") : ""
            }
            Figure {
                objectName: "vyn-profile-hours"
                width: parent.width / 3
                anchors.verticalCenter: parent.verticalCenter
                value: page.hours
                label: page.store ? page.store.t("interface.inThisLauncher") : ""
            }
            Figure {
                objectName: "vyn-profile-launches"
                width: parent.width / 3
                anchors.verticalCenter: parent.verticalCenter
                value: page.number(page.playTime.sessions || 0)
                label: page.store ? page.store.t("interface.launches") : ""
            }
        }
    }

    Item {
        id: statistics
        x: character.width + 26
        width: page.width - x
        height: page.height

        Row {
            id: cards
            width: parent.width
            spacing: 21

            SummaryCard {
                objectName: "vyn-profile-wins"
                width: (cards.width - 21) / 2
                label: page.store ? page.store.t("interface.wins") : ""
                value: page.number(page.stats ? page.stats.wins : null)
                detail: page.winShare
                picture: "gift"
            }
            SummaryCard {
                objectName: "vyn-profile-deliveries"
                width: (cards.width - 21) / 2
                label: page.store ? page.store.t("interface.flagDeliveries") : ""
                value: page.number(page.stats ? page.stats.captures : null)
                detail: page.rankDetail
                picture: "flag"
            }
        }

        Panel {
            id: recentPanel
            objectName: "vyn-profile-recent"
            anchors.top: cards.bottom
            anchors.topMargin: 21
            anchors.bottom: parent.bottom
            width: parent.width

            Item {
                id: inner
                anchors.fill: parent
                anchors.margins: 24

                RowLayout {
                    id: titleRow
                    width: parent.width
                    spacing: 10
                    Icon { picture: "message" }
                    VynText {
                        text: page.store ? page.store.t("interface.recentMatches") : ""
                        font.pixelSize: UiTheme.fontSize(20)
                        font.weight: Font.Bold
                    }
                    VynText {
                        objectName: "vyn-profile-cached"
                        visible: !!page.stats && page.stats._cached === true
                        text: page.store ? page.store.t("interface.cachedStatistics") : ""
                        color: UiTheme.muted
                        font.pixelSize: UiTheme.fontSize(14)
                    }
                    Item { Layout.fillWidth: true }
                    VynButton {
                        objectName: "vyn-profile-refresh"
                        glyph: "refresh"
                        hint: page.store ? page.store.t("interface.refreshStatistics") : ""
                        enabled: !page.pending
                        background: null
                        onClicked: if (page.state) page.state.refreshStats(true)
                    }
                }

                Item {
                    id: headings
                    objectName: "vyn-profile-headings"
                    anchors.top: titleRow.bottom
                    anchors.topMargin: 8
                    width: parent.width
                    height: visible ? 40 : 0
                    visible: !!page.stats && page.recent.length > 0

                    VynText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: page.store ? page.store.t("interface.resultClass") : ""
                        color: UiTheme.muted
                        font.pixelSize: UiTheme.fontSize(14)
                    }
                    Repeater {
                        model: ["interface.kD", "interface.captures", "interface.deliveries", "interface.returns"]
                        VynText {
                            required property string modelData
                            required property int index
                            x: headings.width - 340 + 79 * index
                            width: 72
                            anchors.verticalCenter: parent.verticalCenter
                            horizontalAlignment: Text.AlignHCenter
                            text: (page.store ? page.store.t(modelData) : "")
                            color: UiTheme.muted
                            font.pixelSize: UiTheme.fontSize(14)
                            elide: Text.ElideRight
                        }
                    }
                }

                ListView {
                    id: list
                    objectName: "vyn-profile-matches-list"
                    anchors.top: headings.bottom
                    anchors.bottom: footer.top
                    anchors.bottomMargin: 20
                    width: parent.width
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: page.rows
                    ScrollBar.vertical: ScrollBar {}

                    delegate: Item {
                        id: matchRow
                        required property var modelData
                        required property int index
                        objectName: "vyn-match-row-" + index
                        width: ListView.view.width
                        height: 81

                        Rectangle {
                            anchors.fill: parent
                            color: rowArea.containsMouse ? UiTheme.hover : "transparent"
                        }
                        Rectangle { width: parent.width; height: 1; color: UiTheme.line }
                        Rectangle {
                            width: 4
                            height: 32
                            radius: 2
                            anchors.verticalCenter: parent.verticalCenter
                            color: matchRow.modelData && matchRow.modelData.won === true ? UiTheme.success : UiTheme.danger
                        }
                        Column {
                            x: 14
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.max(0, matchRow.width - 361)
                            VynText {
                                width: parent.width
                                text: (page.store ? page.store.t(matchRow.modelData && matchRow.modelData.won === true
                                             ? "copy.matchDetails.victory" : "copy.matchDetails.defeat") : "")
                                font.pixelSize: UiTheme.fontSize(14)
                                font.weight: 650
                                elide: Text.ElideRight
                            }
                            VynText {
                                objectName: "vyn-match-row-class"
                                width: parent.width
                                text: matchRow.modelData && typeof matchRow.modelData.className === "string"
                                      && matchRow.modelData.className !== "" ? matchRow.modelData.className
                                                                            : page.store ? page.store.t("copy.studioProfile.match") : ""
                                color: UiTheme.muted
                                font.pixelSize: UiTheme.fontSize(14)
                                elide: Text.ElideRight
                            }
                        }
                        Repeater {
                            model: matchRow.modelData ? [
                                page.count(matchRow.modelData.kills) + " / " + page.count(matchRow.modelData.deaths),
                                page.number(matchRow.modelData.pickups),
                                page.number(matchRow.modelData.captures),
                                page.number(matchRow.modelData.returns)] : []
                            VynText {
                                required property string modelData
                                required property int index
                                objectName: "vyn-match-row-cell"
                                x: matchRow.width - 340 + 79 * index
                                width: 72
                                anchors.verticalCenter: parent.verticalCenter
                                horizontalAlignment: Text.AlignHCenter
                                text: modelData
                                elide: Text.ElideRight
                            }
                        }
                        Glyph {
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron-down"
                            rotation: -90
                        }
                        MouseArea {
                            id: rowArea
                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            // The record itself, not the copy the view holds.
                            onClicked: page.matchSelected(page.recent[matchRow.index])
                        }
                    }
                }

                VynText {
                    objectName: "vyn-profile-empty"
                    anchors.fill: list
                    visible: list.count === 0
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.Wrap
                    text: page.emptyText
                    color: UiTheme.muted
                }

                Rectangle {
                    anchors.bottom: footer.top
                    anchors.bottomMargin: 20
                    width: parent.width
                    height: 1
                    color: UiTheme.line
                }

                RowLayout {
                    id: footer
                    anchors.bottom: parent.bottom
                    width: parent.width
                    spacing: 8
                    Icon { picture: "death" }
                    VynText { text: (page.store ? page.store.t("interface.allTimeKills") : ""); color: UiTheme.muted; Layout.fillWidth: true }
                    VynText {
                        objectName: "vyn-profile-kills"
                        text: page.number(page.stats ? page.stats.kills : null)
                        font.pixelSize: UiTheme.fontSize(16)
                        font.weight: Font.Bold
                    }
                }
            }
        }
    }
}
