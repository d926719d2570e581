pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "StoreValues.js" as Values

// The shared modpack behind a share: one link that friends follow, published
// again as the instance changes.
ColumnLayout {
    id: section

    required property Main store
    required property var channel
    required property bool expanded
    required property bool canPublish
    readonly property bool author: !!channel && channel.role === "author" && Values.isMap(channel.channel)

    signal toggled()
    signal publishRequested()

    spacing: 12

    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 1
        color: UiTheme.line
    }
    VynButton {
        objectName: "dna-author-toggle"
        Layout.fillWidth: true
        text: section.store.t("interface.sharedModpack")
        trailingGlyph: section.expanded ? "chevron-up" : "chevron-down"
        onClicked: section.toggled()
    }
    Collapse {
        Layout.fillWidth: true
        expanded: section.expanded

        ColumnLayout {
            width: parent ? parent.width : 0
            spacing: 12

            VynText {
                Layout.fillWidth: true
                text: section.store.t("interface.publishChangesUsingOneLinkFriendsCanReviewAnd")
                color: UiTheme.muted
                wrapMode: Text.Wrap
            }
            VynText {
                visible: section.author
                text: section.author ? section.store.t("interface.revision") + " " + String(section.channel.channel.revision) : ""
                color: UiTheme.muted
            }
            VynField {
                visible: section.author
                Layout.fillWidth: true
                readOnly: true
                text: section.author ? String(section.channel.channel.url || "") : ""
                Accessible.name: section.store.t("interface.sharedModpackLink")
                onActiveFocusChanged: if (activeFocus) selectAll()
            }
            VynButton {
                Layout.fillWidth: true
                glyph: "refresh"
                maximumTextWidth: 230
                text: section.store.t(section.author ? "copy.dnaDialog.publishChanges" : "copy.dnaDialog.createSharedModpack")
                enabled: section.canPublish
                onClicked: section.publishRequested()
            }
        }
    }
}
