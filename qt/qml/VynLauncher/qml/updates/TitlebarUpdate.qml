pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import VynLauncher

// The title bar's offer of a launcher update: one compact button that installs
// it. While installing is not possible the button is disabled and this item
// takes Tab focus itself, so that the reason in its tooltip can still be read.
Item {
    id: root

    required property LauncherUpdater updater
    readonly property string reason: updater ? String(updater.blockedReason) : ""
    readonly property bool blocked: reason !== ""
    readonly property string tip: blocked ? reason
                                          : updater ? updater.withVersion("updates.installVersion", updater.offer) : ""

    implicitWidth: button.width + 16
    implicitHeight: 28
    // Held while focused, so that focus can pass to the button first.
    activeFocusOnTab: blocked || activeFocus
    Accessible.role: Accessible.Button
    Accessible.name: label.text
    Accessible.description: tip

    // Installing became possible while the reason had focus: the button takes it over.
    onBlockedChanged: {
        if (!blocked && activeFocus)
            Qt.callLater(root.focusButton)
    }

    function focusButton(): void {
        if (root.activeFocus && button.enabled)
            button.forceActiveFocus(Qt.TabFocusReason)
    }

    HoverHandler {
        id: hover
    }

    T.Button {
        id: button
        objectName: "titlebar-update"

        anchors.centerIn: parent
        width: caption.implicitWidth + 16
        height: 28
        padding: 0
        // Fixed whatever the state: a disabled offer must stay as legible as an enabled one.
        opacity: 1
        scale: 1
        enabled: !root.blocked
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        Accessible.name: label.text

        contentItem: Item {
            Row {
                id: caption
                anchors.centerIn: parent
                spacing: 8

                Glyph {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "download"
                    color: button.enabled ? "#89b5f4" : "#6f8198"
                }

                VynText {
                    id: label
                    objectName: "titlebar-update-text"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.updater && root.updater.installing ? root.updater.t("updates.installing")
                                                                  : root.updater ? root.updater.t("ui.update") : ""
                    color: button.enabled ? UiTheme.text : UiTheme.muted
                    font.pixelSize: 14
                    font.weight: UiTheme.pixelFont ? Font.Normal : 600
                }
            }
        }

        background: Rectangle {
            radius: 6
            color: button.pressed ? UiTheme.selected : button.hovered ? UiTheme.hover : "transparent"
            border.width: button.visualFocus ? 2 : 0
            border.color: UiTheme.accent

            Behavior on color {
                ColorAnimation { duration: UiMotion.duration(150) }
            }
        }

        onClicked: root.updater.install()
    }

    VynToolTip {
        anchor: root
        text: root.tip
        requested: hover.hovered || root.activeFocus || button.activeFocus
    }
}
