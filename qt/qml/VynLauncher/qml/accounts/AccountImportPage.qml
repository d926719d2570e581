pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "StoreValues.js" as Values

// The account menu's import page: the accounts other launchers keep, found in
// their usual places or in a folder the player picks.
AccountPage {
    id: page

    required property var store
    required property bool working
    required property var sources
    // What "import all" takes: every importable account of every source.
    required property var importable

    signal detectRequested(string path)
    signal importRequested(var rows)

    spacing: 9

    RowLayout {
        width: parent.width
        spacing: 8
        VynButton {
            glyph: "refresh"
            hint: page.store.t("ui.update")
            enabled: !page.working
            onClicked: page.detectRequested("")
        }
        VynButton {
            glyph: "folder"
            text: page.store.t("ui.folder")
            enabled: !page.working
            onClicked: {
                const bridge = page.store.hostEnv.bridge
                if (!bridge || typeof bridge.pickDirectory !== "function")
                    return
                const folder = bridge.pickDirectory(page.store.t("ui.folder"))
                if (folder)
                    page.detectRequested(folder)
            }
        }
        Item { Layout.fillWidth: true }
        VynButton {
            glyph: "import"
            text: page.store.t("ui.importAll")
            enabled: !page.working && page.importable.length > 0
            onClicked: page.importRequested(page.importable)
        }
    }

    Flickable {
        width: parent.width
        height: Math.min(360, contentHeight)
        contentHeight: sourceColumn.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Column {
            id: sourceColumn
            width: parent.width
            spacing: 10

            Repeater {
                model: page.sources

                Column {
                    id: source
                    required property var modelData
                    width: sourceColumn.width
                    spacing: 6

                    VynText {
                        text: String(source.modelData.name || "")
                        font.pixelSize: UiTheme.fontSize(16)
                        font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
                    }
                    Repeater {
                        model: Values.toList(source.modelData.accounts)

                        Rectangle {
                            id: card
                            required property var modelData
                            width: source.width
                            height: 44
                            color: UiTheme.surface
                            radius: UiTheme.radius(8)

                            RowLayout {
                                anchors.fill: parent
                                anchors.leftMargin: 8
                                anchors.rightMargin: 6
                                spacing: 9
                                SkinHead {
                                    Layout.preferredWidth: 28
                                    Layout.preferredHeight: 28
                                    store: page.store
                                    name: String(card.modelData.name || "")
                                }
                                VynText {
                                    Layout.fillWidth: true
                                    text: String(card.modelData.name || "")
                                    font.pixelSize: UiTheme.fontSize(15)
                                    elide: Text.ElideRight
                                }
                                VynButton {
                                    Layout.preferredHeight: 32
                                    implicitHeight: 32
                                    glyph: "download"
                                    hint: card.modelData.reason ? String(card.modelData.reason) : page.store.t("common.import")
                                    enabled: card.modelData.importable === true && !page.working
                                    onClicked: page.importRequested([{ source: source.modelData, account: card.modelData }])
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    PixelLoader {
        active: page.working
        visible: page.working
    }
}
