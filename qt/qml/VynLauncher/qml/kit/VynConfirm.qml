pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// Asks the user to confirm one action. It does no work itself: it emits
// confirmed() and either closes at once or stays open, busy, until the caller
// closes it.
VynDialog {
    id: confirm

    property string message: ""
    property string heading: ""
    property var entries: []
    property string failure: ""
    property string acceptGlyph: "trash"
    property bool acceptDanger: true
    property bool actionEnabled: true
    property bool closeOnConfirm: true
    property string acceptLabel: translate("ui.delete")

    signal confirmed()

    function translate(key: var): var {
        // Root context: the kit translates through the host's locale itself.
        void i18n.revision // qmllint disable unqualified
        return i18n.text(key) // qmllint disable unqualified
    }

    width: parent ? Math.min(500, parent.width - 48) : 500
    height: Math.min(parent ? parent.height - 48 : 760, Math.max(240, column.implicitHeight + 125))

    // One accepted click per round: until the caller answers (turns busy on or
    // off, reports a failure) or the dialog closes or reopens, the accept button
    // stays disabled, so a second click in the same moment asks nothing twice.
    QtObject {
        id: internal
        property bool confirming: false
    }

    Timer {
        id: confirmingExpiry
        interval: 1000
        onTriggered: internal.confirming = false
    }

    onBusyChanged: internal.confirming = false
    onFailureChanged: internal.confirming = false
    onAboutToShow: internal.confirming = false
    onClosed: internal.confirming = false

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 24
        spacing: 20

        VynText {
            Layout.fillWidth: true
            visible: confirm.heading !== ""
            text: confirm.heading
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.weight: 650
            font.pixelSize: UiTheme.fontSize(17)
        }

        VynText {
            Layout.fillWidth: true
            Layout.fillHeight: true
            text: confirm.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: UiTheme.muted
            font.family: UiTheme.fontFamily
            font.pixelSize: UiTheme.fontSize(16)
        }

        Column {
            Layout.fillWidth: true
            spacing: 6
            visible: (confirm.entries || []).length > 0

            Repeater {
                model: (confirm.entries || []).slice(0, 8)

                VynText {
                    required property var modelData
                    width: parent.width
                    text: String(modelData)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 15
                }
            }

            VynText {
                width: parent.width
                visible: (confirm.entries || []).length > 8
                text: confirm.translate("interface.more") + " " + ((confirm.entries || []).length - 8)
                textFormat: Text.PlainText
                color: UiTheme.muted
                font.pixelSize: 15
            }
        }

        VynText {
            Layout.fillWidth: true
            visible: confirm.failure !== ""
            text: confirm.failure
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: UiTheme.danger
            font.pixelSize: UiTheme.fontSize(16)
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            Item { Layout.fillWidth: true }

            VynButton {
                objectName: "confirmation-cancel"
                text: confirm.translate("common.cancel")
                enabled: !confirm.busy
                onClicked: confirm.close()
            }

            VynButton {
                objectName: "confirmation-accept"
                text: confirm.acceptLabel
                glyph: confirm.acceptGlyph
                danger: confirm.acceptDanger
                primary: !confirm.acceptDanger
                loading: confirm.busy
                enabled: !confirm.busy && confirm.actionEnabled && !internal.confirming
                onClicked: {
                    if (internal.confirming || confirm.busy || !confirm.actionEnabled)
                        return
                    internal.confirming = true
                    confirmingExpiry.restart()
                    confirm.confirmed()
                    if (confirm.closeOnConfirm)
                        confirm.close()
                }
            }
        }
    }
}
