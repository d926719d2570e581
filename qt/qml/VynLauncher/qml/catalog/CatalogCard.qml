pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher
import "CatalogGrid.js" as Results

// One result: icon, title, author, summary, categories and downloads.
// Catalogue texts are shown as plain text.
Rectangle {
    id: card

    required property var modelData
    // The catalogue page, untyped: its own type is made of these parts.
    property var page
    property Main store

    readonly property string projectId: String(modelData.project_id)
    readonly property bool alreadyInstalled: (page.installed, page.kind, page.world, page.isInstalled(projectId))
    readonly property bool inQueue: (page.queueRows.revision, page.target, page.kind, page.world, page.queued(projectId) !== undefined)
    readonly property var button: Results.cardButton(page, modelData, alreadyInstalled, inQueue)

    objectName: "catalog-project-" + projectId
    height: 244
    radius: UiTheme.radius(15)
    clip: true
    color: hover.hovered ? UiTheme.hover : UiTheme.raised
    border.color: card.activeFocus ? UiTheme.accent : inQueue ? UiTheme.edge : "transparent"
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: String(modelData.title || "")

    Keys.onPressed: (event) => {
        if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
            return
        event.accepted = true
        if (card.store.hostEnv.sounds)
            card.store.hostEnv.sounds.play("click")
        card.page.openProject(card.modelData)
    }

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

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: (mouse) => {
            card.forceActiveFocus()
            if (mouse.button === Qt.RightButton)
                card.page.openCardMenu(card.modelData, card, mouse.x, mouse.y)
            else
                card.page.openProject(card.modelData)
        }
    }

    // Plain anchoring rather than layouts: cards are made while the grid scrolls.
    Item {
        id: body
        anchors.fill: parent
        anchors.margins: 18
        anchors.bottomMargin: 64

        Row {
            id: heading
            width: body.width
            spacing: 12

            ContentImage {
                width: 48
                height: 48
                store: card.store
                source: Results.iconAddress(card.modelData)
            }

            Column {
                width: Math.max(0, heading.width - 60)
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6

                VynText {
                    width: parent.width
                    text: String(card.modelData.title || "")
                    font.pixelSize: 18
                    font.weight: 650
                    elide: Text.ElideRight
                }

                VynText {
                    width: parent.width
                    text: String(card.modelData.author || "")
                    font.pixelSize: 16
                    color: UiTheme.muted
                    elide: Text.ElideRight
                }
            }
        }

        VynText {
            anchors.top: heading.bottom
            anchors.topMargin: 10
            anchors.bottom: categoryLine.visible ? categoryLine.top : body.bottom
            anchors.bottomMargin: categoryLine.visible ? 10 : 0
            width: body.width
            text: String(card.modelData.description || "")
            font.pixelSize: 16
            color: UiTheme.muted
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            lineHeight: 1.35
            clip: true
        }

        VynText {
            id: categoryLine
            anchors.bottom: body.bottom
            width: body.width
            text: (card.page.categoryChoices, card.page.projectCategories(card.modelData))
            visible: text !== ""
            font.pixelSize: 16
            color: UiTheme.muted
            elide: Text.ElideRight
        }
    }

    Item {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        height: 36
        clip: true

        Glyph {
            id: downloadGlyph
            anchors.verticalCenter: parent.verticalCenter
            name: "download"
            size: 18
            color: UiTheme.muted
        }

        VynText {
            anchors.left: downloadGlyph.right
            anchors.leftMargin: 6
            anchors.right: addButton.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: Number(card.modelData.downloads || 0).toLocaleString(Qt.locale(card.page.language), "f", 0)
            font.pixelSize: 16
            color: UiTheme.muted
            elide: Text.ElideRight
        }

        VynButton {
            id: addButton
            objectName: "catalog-add-" + card.projectId
            // Tab goes from card to card; the card's menu offers the same action.
            activeFocusOnTab: false
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            height: 36
            maximumTextWidth: Math.max(72, parent.width * 0.6 - 62)
            glyph: card.button.glyph
            text: card.button.text
            hint: card.button.hint
            enabled: card.button.enabled
            loading: card.page.adding === card.projectId
            selected: card.inQueue
            opacity: card.alreadyInstalled || enabled ? 1 : 0.45
            foreground: card.alreadyInstalled ? UiTheme.success : UiTheme.text
            onClicked: Results.cardAction(card.page, card.modelData, card.button.action)
        }
    }
}
