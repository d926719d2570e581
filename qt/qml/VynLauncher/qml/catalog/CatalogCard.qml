import QtQuick
import QtQuick.Layouts
import VynLauncher
import "CatalogGrid.js" as Results

// One result: icon, title, author, summary, categories and downloads.
// Catalogue texts are shown as plain text.
Rectangle {
    id: card

    required property var modelData
    property Item page

    objectName: "catalog-project-" + String(modelData.project_id)
    height: 244
    radius: UiTheme.radius(15)
    clip: true
    color: hover.hovered ? UiTheme.hover : UiTheme.raised
    border.color: card.activeFocus ? UiTheme.accent : "transparent"
    Accessible.role: Accessible.Button
    Accessible.name: String(modelData.title || "")

    Behavior on color {
        enabled: UiMotion.enabled
        ColorAnimation { duration: UiMotion.duration(160) }
    }
    Behavior on border.color {
        enabled: UiMotion.enabled
        ColorAnimation { duration: UiMotion.duration(160) }
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 18
        anchors.bottomMargin: 64
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            ContentImage {
                Layout.preferredWidth: 48
                Layout.preferredHeight: 48
                store: card.page.store
                source: Results.iconAddress(card.modelData)
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6

                VynText {
                    Layout.fillWidth: true
                    text: String(card.modelData.title || "")
                    font.pixelSize: 18
                    font.weight: 650
                    elide: Text.ElideRight
                }

                VynText {
                    Layout.fillWidth: true
                    text: String(card.modelData.author || "")
                    font.pixelSize: 16
                    color: UiTheme.muted
                    elide: Text.ElideRight
                }
            }
        }

        VynText {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 0
            text: String(card.modelData.description || "")
            font.pixelSize: 16
            color: UiTheme.muted
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            lineHeight: 1.35
        }

        VynText {
            id: categoryLine
            Layout.fillWidth: true
            text: (card.page.categoryChoices, card.page.projectCategories(card.modelData))
            visible: text !== ""
            font.pixelSize: 16
            color: UiTheme.muted
            elide: Text.ElideRight
        }
    }

    RowLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        height: 36
        spacing: 10

        Row {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            spacing: 6
            clip: true

            Glyph {
                anchors.verticalCenter: parent.verticalCenter
                name: "download"
                size: 18
                color: UiTheme.muted
            }

            VynText {
                anchors.verticalCenter: parent.verticalCenter
                text: (i18n.revision, Number(card.modelData.downloads || 0).toLocaleString(Qt.locale(i18n.language), "f", 0))
                font.pixelSize: 16
                color: UiTheme.muted
                elide: Text.ElideRight
            }
        }
    }
}
