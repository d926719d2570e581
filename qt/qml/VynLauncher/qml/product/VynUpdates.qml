pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import VynLauncher
import "ProductFormat.js" as Format
import "StoreValues.js" as Values

// The updates tab: one card per release, snapshots behind a switch. One grid
// view scrolls the whole page, so only the cards in view exist.
Item {
    id: page
    clip: true

    property Main store
    // The host's objects, through the store.
    readonly property StoreHost hostEnv: store && store.hostEnv ? store.hostEnv : null
    readonly property string language: hostEnv && hostEnv.translations ? String(hostEnv.translations.language) : ""
    property var state: null
    property bool showSnapshots: false
    readonly property var rows: {
        const list = page.state ? Values.toList(page.state.releases) : []
        return showSnapshots ? list : list.filter(record => !record || record.channel !== "snapshot")
    }

    signal article(var release)

    function excerpt(row: var): var {
        const text = Format.excerpt(row ? row.changelog : "")
        return text !== "" ? text : store ? store.t("copy.app.noChangelogProvided") : ""
    }

    GridView {
        id: grid
        objectName: "vyn-updates-grid"
        // One gap wider than the page: every cell carries its right-hand gap,
        // so three equal columns fit and the last gap falls outside, clipped.
        x: 0
        y: 0
        width: page.width + 20
        height: page.height
        clip: true
        cellWidth: width / 3
        cellHeight: 308 + 20
        // Half a row made ahead on either side: at most a row more than in view.
        cacheBuffer: cellHeight / 2
        boundsBehavior: Flickable.StopAtBounds
        model: page.rows
        ScrollBar.vertical: ScrollBar {
            parent: page
            x: page.width - width
            height: page.height
        }

        header: Column {
            width: page.width
            spacing: 24
            bottomPadding: 24

            VynText {
                objectName: "vyn-updates-title"
                text: page.store ? page.store.t("navigation.updates") : ""
                font.pixelSize: 32
                font.weight: 650
            }
            SettingToggle {
                objectName: "vyn-updates-snapshots"
                width: parent.width
                label: page.store ? page.store.t("ui.showSnapshots") : ""
                value: page.showSnapshots
                minimumRowHeight: 28
                topPadding: 0
                bottomPadding: 0
                onRequested: value => page.showSnapshots = value
            }
            VynText {
                objectName: "vyn-updates-error"
                width: parent.width
                visible: text !== ""
                text: page.state && page.state.error ? String(page.state.error) : ""
                color: UiTheme.danger
                wrapMode: Text.Wrap
            }
        }

        delegate: Item {
            id: cell
            required property var modelData
            width: grid.cellWidth
            height: grid.cellHeight

            AbstractButton {
                id: card
                objectName: "vyn-update-card"
                width: parent.width - 20
                height: 308
                padding: 1
                hoverEnabled: true
                Accessible.name: (page.store ? page.store.t("copy.app.updatePrefix") : "") + String(cell.modelData && cell.modelData.release || "")
                onClicked: page.article(cell.modelData)

                HoverHandler { cursorShape: Qt.PointingHandCursor }

                background: Rectangle {
                    color: UiTheme.surface
                    radius: UiTheme.radius(14)
                    border.width: 1
                    border.color: card.hovered || card.activeFocus ? UiTheme.edge : UiTheme.line
                }

                contentItem: Item {
                    clip: true
                    VynReleaseArt {
                        id: art
                        width: parent.width
                        height: 192
                        store: page.store
                        release: cell.modelData
                        hovered: card.hovered
                    }
                    Column {
                        anchors.top: art.bottom
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.margins: 17
                        spacing: 5

                        Row {
                            width: parent.width
                            VynText {
                                objectName: "vyn-update-date"
                                width: parent.width - 18
                                anchors.verticalCenter: parent.verticalCenter
                                text: Format.releaseDate(cell.modelData ? cell.modelData.issuedAt : undefined, page.language)
                                color: UiTheme.muted
                                font.pixelSize: 14
                            }
                            Glyph {
                                name: "arrow"
                                size: 18
                            }
                        }
                        VynText {
                            objectName: "vyn-update-excerpt"
                            width: parent.width
                            text: page.excerpt(cell.modelData)
                            color: UiTheme.muted
                            font.pixelSize: 15
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }
    }
}
