pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Vyn.Native
import VynLauncher

// The base of every dialog: a modal popup centred in the window with a heading
// row, a body for the derived dialog's content and a close button. It owns the
// presentation, the closing policy while busy and the focus round trip.
T.Popup {
    id: dialog

    property string title: ""
    property string titleGlyph: ""
    property string titleFeature: ""
    property string titleBadge: ""
    property bool headerSeparator: true
    property int headingSize: 23
    property bool squareCloseButton: titleGlyph === "ai"
    property bool inlineHeading: false
    property bool closeButtonVisible: true
    property bool busy: false
    property Item initialFocusItem: null
    property Item returnFocusItem: null
    property bool focusCaptured: false
    property real presentationY: 8
    property real presentationOpacity: 0
    readonly property bool presenting: internal.presenting
    readonly property var hostWindow: parent ? parent.Window.window : null
    property Component headingComponent: defaultHeading
    default property alias bodyContent: body.data

    signal renderSettled()

    parent: Overlay.overlay
    padding: 0
    modal: true
    focus: true
    dim: true
    closePolicy: busy ? T.Popup.NoAutoClose : T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    width: parent ? Math.min(1060, parent.width - 48) : 1060
    height: parent ? Math.min(760, parent.height - 48) : 760
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0

    QtObject {
        id: internal
        property bool presenting: false
    }

    onAboutToShow: {
        internal.presenting = true
        if (!focusCaptured) {
            returnFocusItem = hostWindow ? hostWindow.activeFocusItem : null
            focusCaptured = true
        }
    }
    onOpened: {
        internal.presenting = false
        const target = initialFocusItem
        if (target && target.visible && target.enabled)
            target.forceActiveFocus(Qt.PopupFocusReason)
        renderSettled()
    }
    onAboutToHide: internal.presenting = true
    onClosed: {
        internal.presenting = false
        const target = returnFocusItem
        if (target && target.visible && target.enabled)
            target.forceActiveFocus(Qt.PopupFocusReason)
        returnFocusItem = null
        focusCaptured = false
        presentationY = 8
        presentationOpacity = 0
    }

    // Both transitions go on from the current presentation values, so a dialog
    // closed while still opening sinks away from where it is.
    enter: Transition {
        ParallelAnimation {
            NumberAnimation {
                target: dialog
                property: "presentationOpacity"
                to: 1
                duration: UiMotion.duration(220)
                easing.type: Easing.BezierSpline
                easing.bezierCurve: UiMotion.settleCurve
            }
            NumberAnimation {
                target: dialog
                property: "presentationY"
                to: 0
                duration: UiMotion.duration(260)
                easing.type: Easing.BezierSpline
                easing.bezierCurve: UiMotion.settleCurve
            }
        }
    }

    exit: Transition {
        ParallelAnimation {
            NumberAnimation {
                target: dialog
                property: "presentationOpacity"
                to: 0
                duration: UiMotion.duration(150)
                easing.type: Easing.OutCubic
            }
            NumberAnimation {
                target: dialog
                property: "presentationY"
                to: 5
                duration: UiMotion.duration(180)
                easing.type: Easing.OutCubic
            }
        }
    }

    T.Overlay.modal: Item {
        objectName: "modal-backdrop"

        Rectangle {
            anchors.fill: parent
            color: "#b5000000"
        }

        Behavior on opacity {
            NumberAnimation {
                duration: UiMotion.duration(320)
                easing.type: Easing.BezierSpline
                easing.bezierCurve: UiMotion.settleCurve
            }
        }
    }

    background: PanelSurface {
        color: UiTheme.surface
        radius: UiTheme.radius(20)
        border.color: UiTheme.mix(UiTheme.line, UiTheme.text, 0.08)
        opacity: dialog.presentationOpacity
        transform: Translate { y: dialog.presentationY }
    }

    contentItem: Item {
        opacity: dialog.presentationOpacity
        transform: Translate { y: dialog.presentationY }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: 76
                visible: !dialog.inlineHeading

                Loader {
                    x: 28
                    width: parent.width - 100
                    anchors.verticalCenter: parent.verticalCenter
                    active: !dialog.inlineHeading
                    sourceComponent: dialog.headingComponent
                }
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                visible: dialog.headerSeparator
                color: UiTheme.line
            }

            Item {
                id: body
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
            }
        }

        VynButton {
            id: closeButton
            objectName: "dialog-close"
            z: 10
            width: 36
            height: 36
            anchors.right: parent.right
            anchors.rightMargin: 20
            y: dialog.squareCloseButton ? 14 : 20
            glyph: "close"
            hint: {
                // Root context: the kit translates through the host's locale itself.
                void i18n.revision // qmllint disable unqualified
                return i18n.text("common.close") // qmllint disable unqualified
            }
            enabled: !dialog.busy
            visible: dialog.closeButtonVisible
            background: ControlSurface {
                pressed: closeButton.down
                hovered: closeButton.hovered
                focused: closeButton.visualFocus
                radius: UiTheme.radius(10)
            }
            onClicked: dialog.close()
        }
    }

    Component {
        id: defaultHeading

        RowLayout {
            id: heading
            spacing: 10

            readonly property bool featureShown: dialog.titleGlyph === "ai" || dialog.titleFeature !== ""

            Glyph {
                name: dialog.titleGlyph
                color: UiTheme.accent
                visible: dialog.titleGlyph !== "" && dialog.titleGlyph !== "ai" && dialog.titleFeature === ""
            }

            FeatureIcon {
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                kind: dialog.titleFeature !== "" ? dialog.titleFeature : "assistant"
                framed: false
                visible: heading.featureShown
                active: visible && dialog.opened && dialog.hostWindow !== null && dialog.hostWindow.active
                        && UiMotion.enabled
            }

            VynText {
                Layout.minimumWidth: 0
                Layout.preferredWidth: implicitWidth
                text: dialog.title
                textFormat: Text.PlainText
                color: UiTheme.text
                elide: Text.ElideRight
                font.family: UiTheme.fontFamily
                font.pixelSize: UiTheme.fontSize(dialog.headingSize)
                font.weight: UiTheme.pixelFont ? Font.Normal : 650
            }

            Rectangle {
                visible: dialog.titleBadge !== ""
                color: "#211a2c"
                radius: 5
                Layout.preferredHeight: 26
                Layout.preferredWidth: badgeText.implicitWidth + 16

                VynText {
                    id: badgeText
                    anchors.centerIn: parent
                    text: dialog.titleBadge
                    textFormat: Text.PlainText
                    color: "#c6a9f2"
                    font.weight: 650
                    font.pixelSize: UiTheme.fontSize(14)
                }
            }

            Item { Layout.fillWidth: true }
        }
    }
}
