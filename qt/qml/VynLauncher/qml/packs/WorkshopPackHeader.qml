pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Vyn.Native
import VynLauncher
import "Workshop.js" as Rules

// The open pack's head: picture, name, version and revision, the propose and
// install buttons, and the row of its sections.
ColumnLayout {
    id: header

    required property Main store
    required property var pack
    required property string icon
    required property string assets
    required property bool editor
    required property bool busy
    required property bool installable
    // { id, label, glyph } each, and the count shown beside each.
    required property var sections
    required property var counts
    required property string tab

    signal proposeRequested()
    signal installRequested()
    signal tabChosen(string id)

    spacing: 12

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 8
        Layout.bottomMargin: 4
        spacing: 14

        Rectangle {
            Layout.preferredWidth: 64
            Layout.preferredHeight: 64
            radius: UiTheme.radius(20)
            color: UiTheme.raised
            border.color: UiTheme.line
            WorkshopPicture {
                anchors.centerIn: parent
                width: 40
                height: 40
                source: header.icon
                assets: header.assets
                store: header.store
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 10
            VynText {
                Layout.fillWidth: true
                text: header.pack ? Rules.text(header.pack.name) : ""
                font.pixelSize: UiTheme.fontSize(24)
                font.weight: 650
                wrapMode: Text.Wrap
                lineHeightMode: Text.FixedHeight
                lineHeight: 34
            }
            RowLayout {
                spacing: 8
                ContentArt {
                    Layout.preferredWidth: 20
                    Layout.preferredHeight: 20
                    source: header.pack ? Rules.loaderIcon(header.assets, header.pack.loader) : ""
                }
                VynText {
                    text: header.pack ? Rules.text(header.pack.gameVersion) : ""
                    font.pixelSize: UiTheme.fontSize(14)
                    color: UiTheme.muted
                }
                Rectangle {
                    implicitHeight: 28
                    implicitWidth: revisionText.implicitWidth + 16
                    radius: UiTheme.radius(6)
                    color: UiTheme.raised
                    VynText {
                        id: revisionText
                        anchors.centerIn: parent
                        text: header.store.t("interface.contentRevision") + (header.pack ? Rules.text(header.pack.packRevision) : "")
                        font.pixelSize: UiTheme.fontSize(14)
                        color: UiTheme.muted
                    }
                }
            }
        }
        VynButton {
            visible: header.editor
            text: header.store.t("workshop.propose")
            glyph: "plus"
            enabled: !header.busy
            onClicked: header.proposeRequested()
        }
        VynButton {
            primary: true
            text: header.store.t("interface.installCopy")
            glyph: "download"
            enabled: !header.busy && header.installable
            onClicked: header.installRequested()
        }
    }

    Row {
        spacing: 8
        Repeater {
            model: header.sections
            delegate: WorkshopSectionTab {
                required property var modelData
                required property int index
                store: header.store
                section: modelData
                current: header.tab === modelData.id
                count: String(header.counts[index] ?? "")
                enabled: !header.busy
                onClicked: header.tabChosen(modelData.id)
            }
        }
    }
}
