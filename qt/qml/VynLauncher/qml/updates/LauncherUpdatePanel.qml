pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The launcher update block of the advanced settings: the offer or the result
// of the last check, why installing is not possible now, and one button that
// checks or installs. Release notes are shown as they came, as plain text.
PanelSurface {
    id: panel
    objectName: "launcher-update-panel"

    required property var store
    readonly property LauncherUpdater updater: store ? store.updater : null
    readonly property var offer: updater ? updater.offer : null
    readonly property string notes: offer && offer.notes !== undefined && offer.notes !== null ? String(offer.notes) : ""
    readonly property string reason: updater ? String(updater.blockedReason) : ""
    readonly property bool working: updater !== null && (updater.checking || updater.installing)
    readonly property string language: {
        const locale = store ? store.hostEnv.translations : null
        return locale && locale.language ? String(locale.language) : "en"
    }

    color: UiTheme.surface
    radius: UiTheme.radius(14)
    implicitHeight: content.implicitHeight + 36

    RowLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 18
        spacing: 24

        ColumnLayout {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            spacing: 8

            VynText {
                objectName: "launcher-update-heading"
                Layout.fillWidth: true
                text: panel.offer && panel.updater ? panel.updater.withVersion("updates.available", panel.offer)
                                                   : panel.store.t("updates.check")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.weight: UiTheme.pixelFont ? Font.Normal : 650
            }

            VynText {
                objectName: "launcher-update-status"
                Layout.fillWidth: true
                text: panel.updater && panel.updater.status !== "" ? panel.updater.status : panel.store.t("updates.automatic")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: UiTheme.muted
                font.pixelSize: 14
            }

            VynText {
                objectName: "launcher-update-checked"
                Layout.fillWidth: true
                visible: panel.updater !== null && panel.updater.checkedAt > 0
                text: visible ? panel.store.t("advanced.lastChecked") + " "
                                + new Date(panel.updater.checkedAt).toLocaleString(Qt.locale(panel.language), Locale.LongFormat)
                              : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: UiTheme.muted
                font.pixelSize: 14
            }

            VynText {
                objectName: "launcher-update-notes"
                Layout.fillWidth: true
                visible: panel.offer !== null && panel.notes !== ""
                text: panel.notes
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: UiTheme.muted
                font.pixelSize: 14
            }

            VynText {
                objectName: "launcher-update-reason"
                Layout.fillWidth: true
                visible: panel.offer !== null && panel.reason !== ""
                text: panel.reason
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: UiTheme.muted
                font.pixelSize: 14
            }
        }

        VynButton {
            objectName: "launcher-update-action"
            Layout.alignment: Qt.AlignTop
            glyph: panel.offer ? "download" : "refresh"
            loading: panel.working
            text: panel.working ? panel.store.t("common.loading")
                                : panel.offer ? panel.store.t("updates.install") : panel.store.t("updates.check")
            enabled: panel.updater !== null && !panel.updater.checking && (!panel.offer || panel.reason === "")
            onClicked: {
                if (panel.offer)
                    panel.updater.install()
                else
                    panel.updater.check(true)
            }
        }
    }
}
