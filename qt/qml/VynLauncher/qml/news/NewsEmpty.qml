pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher

// What the news page shows without an article: loading, the feed's failure,
// an empty feed or a filter that matches nothing.
PanelSurface {
    id: emptyPanel

    required property Main store
    required property bool busy
    required property bool unavailable
    required property bool hasEntries

    signal resetRequested()

    color: UiTheme.panel
    border.color: UiTheme.line
    radius: UiTheme.radius(22)

    Column {
        anchors.centerIn: parent
        width: Math.min(emptyPanel.width - 60, 600)
        spacing: 18

        PixelLoader {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 32
            height: 32
            visible: emptyPanel.busy
            active: emptyPanel.busy
        }

        Glyph {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !emptyPanel.busy
            size: 32
            name: emptyPanel.unavailable ? "alert" : "book"
            color: emptyPanel.unavailable ? UiTheme.muted : UiTheme.accent
        }

        VynText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: UiTheme.fontSize(24)
            font.weight: 650
            text: emptyPanel.store.t(emptyPanel.busy ? "minecraftNews.loading"
                                   : emptyPanel.unavailable ? "minecraftNews.errorTitle"
                                   : emptyPanel.hasEntries ? "minecraftNews.noMatches"
                                   : "minecraftNews.empty")
        }

        VynButton {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !emptyPanel.busy && emptyPanel.hasEntries
            glyph: "refresh"
            text: emptyPanel.store.t("catalog.resetFilters")
            onClicked: emptyPanel.resetRequested()
        }
    }
}
