pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The card's name, its new-instance badge, version, loader and shared pack.
Column {
    id: cardText

    required property InstanceCardFace card

    readonly property bool fresh: !!(cardText.card.instance && cardText.card.instance.createdAt && !cardText.card.instance.lastPlayed)

    spacing: 8

    Row {
        width: parent.width
        spacing: 10

        VynText {
            objectName: "instance-name"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, parent.width - (listBadge.visible ? listBadge.width + 10 : 0))
            text: cardText.card.instance && cardText.card.instance.name ? String(cardText.card.instance.name) : ""
            font.weight: 650
            font.pixelSize: UiTheme.fontSize(19)
            elide: Text.ElideRight
        }

        Rectangle {
            id: listBadge
            objectName: "instance-list-new-badge"
            anchors.verticalCenter: parent.verticalCenter
            visible: cardText.card.listMode && cardText.fresh
            height: 26
            width: listCaption.implicitWidth + 16
            radius: UiTheme.radius(7)
            color: UiTheme.mix(UiTheme.surface, UiTheme.accent, 0.1)
            border.color: UiTheme.mix(UiTheme.line, UiTheme.accent, 0.4)

            VynText {
                id: listCaption
                anchors.centerIn: parent
                text: cardText.card.store.t("library.newInstance")
                color: UiTheme.accent
                font.weight: 600
                font.pixelSize: UiTheme.fontSize(14)
            }
        }
    }

    RowLayout {
        width: parent.width
        spacing: 8

        // Decoded off the interface thread: the card fades in over it anyway.
        Image {
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
            sourceSize: Qt.size(36, 36)
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            source: cardText.card.store.loaderIcon(cardText.card.instance)
        }

        VynText {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            text: {
                const record = cardText.card.instance || {}
                const version = record.versionLabel ? String(record.versionLabel)
                                                    : record.gameVersion ? String(record.gameVersion) : ""
                return version + "  " + (record.loader ? String(record.loader) : "")
            }
            color: UiTheme.muted
            font.pixelSize: UiTheme.fontSize(14)
            elide: Text.ElideRight
        }

        // Only a card of a shared pack has the revision button: most cards
        // never make one.
        Loader {
            Layout.preferredHeight: 28
            active: cardText.card.sharedPack !== null && cardText.card.sharedPack !== undefined
            visible: active

            sourceComponent: VynButton {
                objectName: "instance-revision-" + cardText.card.instanceId
                readonly property var pack: cardText.card.sharedPack
                padding: 4
                text: pack ? "r" + pack.revision : ""
                glyph: pack && Number(pack.availableRevision) > Number(pack.revision) ? "refresh" : "layers"
                hint: pack ? String(pack.name) + "\n" + cardText.card.store.t("interface.revision") + " " + pack.revision : ""
                enabled: !cardText.card.store.busy
                onClicked: cardText.card.store.showSharedPackUpdates(cardText.card.instance)
            }
        }
    }
}
