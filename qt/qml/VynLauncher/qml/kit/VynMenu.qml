pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import VynLauncher

// The themed context and action menu. Keyboard navigation, sub-menus and
// closing are the Menu's own.
T.Menu {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    width: 280
    padding: 8
    margins: 12
    overlap: 1
    font.family: UiTheme.fontFamily
    font.pixelSize: UiTheme.fontSize(15)

    delegate: VynMenuItem {}

    contentItem: ListView {
        implicitHeight: contentHeight
        model: control.contentModel
        interactive: Window.window ? contentHeight + control.topPadding + control.bottomPadding > control.height : false
        clip: true
        currentIndex: control.currentIndex
        ScrollIndicator.vertical: ScrollIndicator {}
    }

    background: PanelSurface {
        color: UiTheme.raised
        radius: UiTheme.radius(16)
    }

    T.Overlay.modal: Rectangle { color: "transparent" }
    T.Overlay.modeless: Rectangle { color: "transparent" }

    enter: Transition {
        ParallelAnimation {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: UiMotion.duration(120) }
            NumberAnimation { property: "scale"; from: 0.98; to: 1; duration: UiMotion.duration(150); easing.type: Easing.OutCubic }
        }
    }

    exit: Transition {
        NumberAnimation { property: "opacity"; to: 0; duration: UiMotion.duration(90) }
    }
}
