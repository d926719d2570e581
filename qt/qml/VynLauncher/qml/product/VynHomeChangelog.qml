pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "ProductFormat.js" as Format

// The home's latest changelog: the release, its date and its lines; a press
// opens the release's article.
AbstractButton {
    id: card

    required property Main store
    required property var changelog
    required property string language

    Layout.preferredHeight: Math.max(159, bulletList.implicitHeight + 52)
    padding: 28
    hoverEnabled: true
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    background: Rectangle {
        radius: 16
        color: card.hovered ? UiTheme.hover : UiTheme.surface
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
                    text: card.changelog ? String(card.changelog.release) : ""
                    font.pixelSize: 23
                    font.weight: 700
                    elide: Text.ElideRight
                }
                VynText {
                    text: Format.releaseDate(card.changelog ? card.changelog.issuedAt : undefined, card.language)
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
                model: card.changelog ? Format.bullets(card.changelog.changelog) : []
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
                text: card.store ? card.store.t("interface.read") : ""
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
