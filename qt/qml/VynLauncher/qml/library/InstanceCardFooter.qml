pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher

// The card's last-played date and its play, manage and actions buttons.
Item {
    id: footer

    required property InstanceCardFace card
    // A narrow card gives the play button's text up before the
    // date: the button keeps its glyph and says its name on hover.
    readonly property bool compactPlay: !footer.card.listMode && lastPlayedLabel.implicitWidth > footer.width - 164
    readonly property real playX: footer.width - (compactPlay ? 100 : 164)

    VynText {
        id: lastPlayedLabel
        objectName: "instance-last-played"
        width: Math.max(0, footer.playX)
        height: 32
        visible: !footer.card.listMode
        verticalAlignment: Text.AlignVCenter
        color: UiTheme.muted
        font.pixelSize: UiTheme.fontSize(14)
        elide: Text.ElideRight
        text: {
            const played = footer.card.instance ? Number(footer.card.instance.lastPlayed) || 0 : 0
            if (played <= 0)
                return footer.card.store.t("ui.neverLaunched")
            const locale = footer.card.store.hostEnv.translations
            const language = locale ? String(locale.language) : ""
            return Qt.formatDate(new Date(played * 1000), language === "en" ? "M/d/yyyy" : "dd.MM.yyyy")
        }

        HoverHandler { id: playedHover }

        VynToolTip {
            text: lastPlayedLabel.text
            requested: playedHover.hovered && lastPlayedLabel.truncated
        }
    }

    VynButton {
        id: playButton
        objectName: "instance-play-" + footer.card.instanceId
        x: footer.playX
        y: 1
        width: footer.compactPlay ? 32 : 96
        height: 30
        padding: 4
        text: footer.compactPlay ? "" : footer.card.store.t("common.play")
        hint: footer.compactPlay ? footer.card.store.t("common.play") : ""
        Accessible.name: footer.card.store.t("common.play")
        glyph: "play"
        primary: footer.card.selected
        enabled: !footer.card.store.busy
        onClicked: {
            if (typeof footer.card.store.launchInstance === "function")
                footer.card.store.launchInstance(footer.card.instance)
        }
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                playButton.clicked()
                event.accepted = true
            }
        }

        background: ControlSurface {
            radius: UiTheme.radius(9)
            emphasized: playButton.primary
            pressed: playButton.down
            hovered: playButton.hovered
            focused: playButton.visualFocus
            opacity: footer.card.selected || playButton.hovered || playButton.visualFocus ? 1 : 0
        }
    }

    VynButton {
        objectName: "instance-manage-" + footer.card.instanceId
        x: footer.width - 64
        width: 32
        height: 32
        padding: 4
        glyph: "mods"
        hint: footer.card.store.t("instances.manage")
        background: Item {}
        onClicked: footer.card.openRequested()
    }

    VynButton {
        id: actionsButton
        objectName: "instance-actions-" + footer.card.instanceId
        x: footer.width - 28
        width: 28
        height: 32
        padding: 2
        glyph: "chevron-down"
        hint: footer.card.store.t("interface.instanceActions")
        background: Item {}
        onClicked: footer.card.store.showInstanceMenu(footer.card.instance, actionsButton)
    }
}
