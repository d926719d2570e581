pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher

// The inline error box of the pages: the text in the danger colour next to an
// alert icon, scrolling when long, with a button that copies the whole text.
ControlSurface {
    id: notice

    property string message: ""
    property real maximumBodyHeight: 124
    property bool copied: false

    inset: true
    visible: message !== ""
    implicitHeight: Math.max(36, Math.min(maximumBodyHeight, messageText.implicitHeight)) + 28

    onMessageChanged: copied = false

    RowLayout {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 12

        Glyph {
            Layout.alignment: Qt.AlignTop
            name: "alert"
            color: UiTheme.danger
        }

        ScrollView {
            id: scroll
            objectName: "error-message-scroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: availableWidth
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

            VynText {
                id: messageText
                width: scroll.availableWidth
                text: notice.message
                textFormat: Text.PlainText
                color: UiTheme.danger
                wrapMode: Text.WordWrap
            }
        }

        VynButton {
            objectName: "error-copy"
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            glyph: notice.copied ? "check" : "copy"
            // Root context: the kit translates through the host's locale itself.
            hint: (i18n.revision, i18n.text("common.copy")) // qmllint disable unqualified
            onClicked: {
                // Root context: the kit reads the host's bridge itself.
                core.copyText(notice.message) // qmllint disable unqualified
                notice.copied = true
            }
        }
    }
}
