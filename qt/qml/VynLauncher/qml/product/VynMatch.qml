pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "ProductFormat.js" as Format
import "StoreValues.js" as Values

// One match of the player in detail: the result, the player's own figures and,
// when they were saved, both teams' lineups. It shows the record it is given
// and sends nothing.
VynDialog {
    id: dialog
    objectName: "vyn-match-dialog"

    property Main store
    // The host's objects, through the store.
    readonly property StoreHost hostEnv: store && store.hostEnv ? store.hostEnv : null
    readonly property string language: hostEnv && hostEnv.translations ? String(hostEnv.translations.language) : ""
    property var match: null

    // Lists of the core arrive as sequence wrappers, which Array.isArray refuses.
    readonly property var participants: match ? Values.toList(match.participants) : []
    readonly property var blue: participants.filter(p => p && p.team === "BLUE")
    readonly property var red: participants.filter(p => p && p.team === "RED")
    readonly property int rosterHeight: participants.length === 0 ? 0
        : Math.min(400, Math.max(190, 110 + 56 * Math.max(blue.length, red.length)))

    headerSeparator: false
    title: store ? store.t("interface.matchResults") : ""
    width: parent ? Math.min(1100, parent.width - 48) : 1100
    height: parent ? Math.min(860, 460 + rosterHeight, parent.height - 96) : Math.min(860, 460 + rosterHeight)

    function observed(value) { return Format.observed(value) }

    function show(value) {
        match = value === undefined ? null : value
        open()
    }

    readonly property var summaryRows: match ? [
        [
            { label: "copy.matchDetails.killsDeaths", value: Format.plain(match.kills) + " / " + observed(match.deaths) },
            { label: "interface.captures", value: observed(match.pickups) },
            { label: "interface.deliveries", value: observed(match.captures) },
            { label: "interface.returns", value: observed(match.returns) },
        ], [
            { label: "copy.matchDetails.physicalDamage", value: observed(match.physicalDamage) },
            { label: "copy.matchDetails.magicDamage", value: observed(match.magicDamage) },
            { label: "copy.matchDetails.bleeding", value: observed(match.bleedDamage) },
        ]] : []

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Flickable {
            id: scroller
            objectName: "vyn-match-scroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: content.height + 28
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: content
                x: 28
                y: 4
                width: scroller.width - 56
                spacing: 24

                RowLayout {
                    width: parent.width
                    spacing: 10

                    VynText {
                        objectName: "vyn-match-result"
                        text: dialog.match ? (dialog.store ? dialog.store.t(dialog.match.won === true ? "copy.matchDetails.victory"
                                                                                 : "copy.matchDetails.defeat") : "") : ""
                        color: dialog.match && dialog.match.won === true ? UiTheme.success : UiTheme.danger
                        font.pixelSize: UiTheme.fontSize(23)
                        font.weight: Font.Bold
                    }
                    VynText {
                        objectName: "vyn-match-class"
                        Layout.fillWidth: true
                        text: dialog.match && dialog.match.className ? String(dialog.match.className) : ""
                        elide: Text.ElideRight
                    }
                    VynText {
                        objectName: "vyn-match-time"
                        text: dialog.match ? Format.matchTime(dialog.match.at, dialog.language) : ""
                        color: UiTheme.muted
                        font.pixelSize: UiTheme.fontSize(14)
                    }
                }

                Repeater {
                    model: dialog.summaryRows

                    Row {
                        id: cardRow
                        required property var modelData
                        width: content.width
                        spacing: 11

                        Repeater {
                            model: cardRow.modelData

                            Rectangle {
                                id: matchCard
                                required property string label
                                required property string value
                                objectName: "vyn-match-card"
                                width: (cardRow.width - 11 * (cardRow.modelData.length - 1)) / cardRow.modelData.length
                                height: 85
                                radius: 10
                                color: "transparent"
                                border.width: 1
                                border.color: UiTheme.line

                                Column {
                                    x: 13
                                    y: 13
                                    width: parent.width - 26
                                    spacing: 9
                                    VynText {
                                        width: parent.width
                                        text: (dialog.store ? dialog.store.t(matchCard.label) : "")
                                        color: UiTheme.muted
                                        font.pixelSize: UiTheme.fontSize(14)
                                        elide: Text.ElideRight
                                    }
                                    VynText {
                                        objectName: "vyn-match-value"
                                        width: parent.width
                                        text: matchCard.value
                                        font.pixelSize: UiTheme.fontSize(23)
                                        font.weight: Font.Bold
                                        elide: Text.ElideRight
                                    }
                                }
                            }
                        }
                    }
                }

                Row {
                    visible: dialog.participants.length > 0
                    width: parent.width
                    spacing: 16

                    Repeater {
                        model: [
                            { team: "BLUE", bar: "#253950", name: "copy.matchDetails.blueTeam", ink: "#9abdf0" },
                            { team: "RED", bar: "#432b37", name: "copy.matchDetails.redTeam", ink: "#eaa7b3" },
                        ]

                        Rectangle {
                            id: box
                            required property string team
                            required property color bar
                            required property string name
                            required property color ink
                            objectName: "match-box-" + team
                            width: (content.width - 16) / 2
                            height: dialog.rosterHeight
                            radius: 12
                            color: "transparent"
                            border.width: 1
                            border.color: UiTheme.line

                            ColumnLayout {
                                anchors.fill: parent
                                anchors.margins: 10
                                spacing: 8

                                Rectangle {
                                    Layout.fillWidth: true
                                    Layout.preferredHeight: 45
                                    radius: 8
                                    color: box.bar
                                    VynText {
                                        x: 13
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: (dialog.store ? dialog.store.t(box.name) : "")
                                        color: box.ink
                                        font.weight: Font.Bold
                                    }
                                }

                                RowLayout {
                                    Layout.fillWidth: true
                                    Layout.leftMargin: 6
                                    Layout.rightMargin: 6
                                    spacing: 5
                                    VynText {
                                        Layout.fillWidth: true
                                        text: dialog.store ? dialog.store.t("interface.player") : ""
                                        color: UiTheme.muted
                                        font.pixelSize: UiTheme.fontSize(14)
                                        elide: Text.ElideRight
                                    }
                                    Repeater {
                                        model: ["interface.kD", "interface.capt", "interface.del", "interface.ret"]
                                        VynText {
                                            required property string modelData
                                            Layout.preferredWidth: 40
                                            horizontalAlignment: Text.AlignHCenter
                                            text: (dialog.store ? dialog.store.t(modelData) : "")
                                            color: UiTheme.muted
                                            font.pixelSize: UiTheme.fontSize(14)
                                            elide: Text.ElideRight
                                        }
                                    }
                                }

                                ListView {
                                    objectName: "match-team-" + box.team
                                    Layout.fillWidth: true
                                    Layout.fillHeight: true
                                    clip: true
                                    boundsBehavior: Flickable.StopAtBounds
                                    cacheBuffer: 104
                                    reuseItems: true
                                    model: box.team === "BLUE" ? dialog.blue : dialog.red
                                    ScrollBar.vertical: ScrollBar {}

                                    delegate: Rectangle {
                                        id: row
                                        required property var modelData
                                        required property int index
                                        objectName: "match-player"
                                        width: ListView.view.width
                                        height: 52
                                        radius: 8
                                        color: modelData && modelData.self === true ? UiTheme.selected : "transparent"

                                        RowLayout {
                                            anchors.fill: parent
                                            anchors.margins: 6
                                            spacing: 5

                                            SkinHead {
                                                Layout.preferredWidth: 26
                                                Layout.preferredHeight: 26
                                                store: dialog.store
                                                name: row.modelData && row.modelData.name ? String(row.modelData.name) : ""
                                            }
                                            Column {
                                                Layout.fillWidth: true
                                                VynText {
                                                    width: parent.width
                                                    text: row.modelData && row.modelData.name ? String(row.modelData.name) : ""
                                                    font.pixelSize: UiTheme.fontSize(14)
                                                    font.weight: Font.Bold
                                                    elide: Text.ElideRight
                                                }
                                                VynText {
                                                    objectName: "match-player-class"
                                                    width: parent.width
                                                    text: (row.modelData && row.modelData.className ? String(row.modelData.className) : "")
                                                          + (row.modelData && row.modelData.completed === true
                                                             ? "" : (dialog.store ? dialog.store.t("copy.matchDetails.leftSuffix") : ""))
                                                    color: UiTheme.muted
                                                    font.pixelSize: UiTheme.fontSize(14)
                                                    elide: Text.ElideRight
                                                }
                                            }
                                            Repeater {
                                                model: row.modelData ? [
                                                    Format.plain(row.modelData.kills) + " / " + dialog.observed(row.modelData.deaths),
                                                    dialog.observed(row.modelData.pickups),
                                                    dialog.observed(row.modelData.captures),
                                                    dialog.observed(row.modelData.returns)] : []
                                                VynText {
                                                    required property string modelData
                                                    objectName: "match-player-figure"
                                                    Layout.preferredWidth: 40
                                                    horizontalAlignment: Text.AlignHCenter
                                                    text: modelData
                                                    font.pixelSize: UiTheme.fontSize(14)
                                                    elide: Text.ElideRight
                                                }
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                VynText {
                    objectName: "vyn-match-unsaved"
                    visible: dialog.match !== null && dialog.participants.length === 0
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: dialog.store ? dialog.store.t("interface.teamLineupsWereNotSavedForThisMatch") : ""
                    color: UiTheme.muted
                }

                VynText {
                    objectName: "vyn-match-limited"
                    visible: dialog.match !== null && dialog.match.rosterLimited === true
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: dialog.store ? dialog.store.t("interface.showingTheFirst128Participants") : ""
                    color: UiTheme.muted
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: UiTheme.line
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: closeButton.implicitHeight + 32

            VynButton {
                id: closeButton
                objectName: "vyn-match-close"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: dialog.store ? dialog.store.t("common.close") : ""
                trailingGlyph: "check"
                onClicked: dialog.close()
            }
        }
    }
}
