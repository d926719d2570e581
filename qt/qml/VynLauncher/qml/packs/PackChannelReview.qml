pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// What follows the catalogue rows: the rows already up to date on request,
// and for a followed channel its changes, conflicts and the choices they ask.
ColumnLayout {
    id: review

    required property Main store
    required property string mode
    required property int currentCount
    required property bool showCurrent
    required property var changes
    required property var conflicts
    required property bool hasPlan
    required property bool following
    required property bool overwrite
    required property bool portable
    required property bool busy
    required property bool canUnfollow
    // The label of each change's kind, in the order of the changes.
    required property var changeLabels

    signal showCurrentToggled()
    signal overwriteRequested(bool value)
    signal portableRequested(bool value)
    signal unfollowRequested()

    spacing: 10

    VynButton {
        objectName: "pack-show-current"
        visible: review.mode === "catalog" && review.currentCount > 0
        glyph: review.showCurrent ? "chevron-up" : "chevron-down"
        text: review.store.t("interface.alreadyUpToDate") + " " + review.currentCount
        onClicked: review.showCurrentToggled()
    }

    Repeater {
        model: review.mode === "channel" ? review.changes : []

        RowLayout {
            id: change
            required property var modelData
            required property int index
            objectName: "pack-change"
            Layout.fillWidth: true
            spacing: 10

            Glyph {
                name: change.modelData.kind === "remove" ? "trash" : change.modelData.kind === "add" ? "plus" : "refresh"
            }
            VynText {
                Layout.fillWidth: true
                text: String(change.modelData.title || "")
                font.pixelSize: UiTheme.fontSize(16)
                elide: Text.ElideRight
            }
            VynText {
                text: String(review.changeLabels[change.index] ?? "")
                color: UiTheme.muted
                font.pixelSize: UiTheme.fontSize(15)
            }
        }
    }

    Repeater {
        model: review.mode === "channel" ? review.conflicts : []

        VynText {
            required property var modelData
            objectName: "pack-conflict"
            Layout.fillWidth: true
            text: String(modelData.title || "") + ": " + String(modelData.reason || "")
            color: UiTheme.danger
            font.pixelSize: UiTheme.fontSize(16)
            wrapMode: Text.Wrap
        }
    }

    SettingToggle {
        objectName: "pack-overwrite"
        Layout.fillWidth: true
        visible: review.mode === "channel" && review.conflicts.length > 0
        label: review.store.t("interface.applyAuthorVersionsOverLocalChanges")
        value: review.overwrite
        enabled: !review.busy
        onRequested: value => review.overwriteRequested(value)
    }
    SettingToggle {
        objectName: "pack-portable"
        Layout.fillWidth: true
        visible: review.mode === "channel" && review.hasPlan
        label: review.store.t("interface.applyAuthorConfigsIconAndSettings")
        value: review.portable
        enabled: !review.busy
        onRequested: value => review.portableRequested(value)
    }
    VynButton {
        objectName: "pack-unfollow"
        visible: review.mode === "channel" && review.following
        glyph: "close"
        text: review.store.t("interface.unfollow")
        enabled: review.canUnfollow
        onClicked: review.unfollowRequested()
    }
}
