pragma Singleton
pragma ComponentBehavior: Bound
import QtQuick
// The templates alone: the styled controls are not needed before the first frame.
import QtQuick.Templates
import VynLauncher

// Owns the one tooltip bubble of the window. The newest request wins; the bubble
// waits its owner's delay, places itself above (or below) the anchor inside the
// popup overlay and fades with the motion settings.
QtObject {
    id: tips

    property var current: null
    property Item displayAnchor: null
    property string displayedText: ""
    readonly property var hostWindow: displayAnchor ? displayAnchor.Window.window : null

    property Timer showDelay: Timer {
        repeat: false
        onTriggered: tips.reveal()
    }

    property Connections windowState: Connections {
        target: tips.hostWindow
        ignoreUnknownSignals: true
        function onActiveChanged() {
            if (tips.current && tips.hostWindow && !tips.hostWindow.active)
                tips.dismiss(tips.current)
        }
    }

    property Connections anchorState: Connections {
        target: tips.displayAnchor
        function onVisibleChanged() {
            if (tips.current && tips.displayAnchor && !tips.displayAnchor.visible)
                tips.dismiss(tips.current)
        }
    }

    property Item bubble: Rectangle {
        id: bubble

        property bool opened: false

        function open(): void {
            opened = true
            fade.run(1, UiMotion.duration(120))
        }

        function close(): void {
            opened = false
            fade.run(0, UiMotion.duration(90))
        }

        parent: tips.displayAnchor ? tips.displayAnchor.Overlay.overlay : null
        z: 1000000
        enabled: false
        opacity: 0
        visible: opened || opacity > 0
        width: Math.min(340, label.implicitWidth)
        height: label.implicitHeight
        radius: UiTheme.radius(9)
        color: UiTheme.raised
        border.width: 1
        border.color: UiTheme.line
        Accessible.role: Accessible.ToolTip
        Accessible.name: tips.displayedText

        onWidthChanged: {
            if (opened)
                tips.place()
        }
        onHeightChanged: {
            if (opened)
                tips.place()
        }
        onOpacityChanged: tips.releaseFaded()

        NumberAnimation {
            id: fade

            function run(to: var, duration: var): void {
                stop()
                if (duration <= 0 || bubble.opacity === to) {
                    bubble.opacity = to
                    tips.releaseFaded()
                    return
                }
                fade.to = to
                fade.duration = duration
                start()
            }

            target: bubble
            property: "opacity"
            easing.type: Easing.BezierSpline
            easing.bezierCurve: UiMotion.settleCurve
        }

        VynText {
            id: label
            objectName: "shared-tooltip-text"
            width: bubble.width
            text: tips.displayedText
            wrapMode: Text.WordWrap
            leftPadding: 12
            rightPadding: 12
            topPadding: 9
            bottomPadding: 9
            font.family: UiTheme.fontFamily
            font.pixelSize: UiTheme.fontSize(14)
            color: UiTheme.text
        }
    }

    function request(owner) {
        if (!owner)
            return
        if (owner === current) {
            displayedText = owner.text
            if (bubble.opened)
                place()
            return
        }
        showDelay.stop()
        bubble.close()
        current = owner
        displayAnchor = owner.anchor
        displayedText = owner.text
        showDelay.interval = owner.delay
        showDelay.restart()
    }

    function dismiss(owner) {
        if (!owner || owner !== current)
            return
        showDelay.stop()
        current = null
        bubble.close()
    }

    function reveal(): void {
        if (!current || !current.requested)
            return
        if (!displayAnchor || !displayAnchor.visible)
            return
        if (!hostWindow || !hostWindow.visible)
            return
        place()
        bubble.open()
    }

    function place(): void {
        const overlay = bubble.parent
        if (!displayAnchor || !overlay)
            return
        const p = displayAnchor.mapToItem(overlay, displayAnchor.width / 2, 0)
        bubble.x = Math.max(8, Math.min(p.x - bubble.width / 2, overlay.width - bubble.width - 8))
        let y = p.y - bubble.height - 8
        if (y < 8)
            y = p.y + displayAnchor.height + 8
        bubble.y = Math.max(8, Math.min(y, overlay.height - bubble.height - 8))
    }

    // Once a fade-out has ended with no owner left, the anchor goes, which also
    // takes the bubble out of the overlay.
    function releaseFaded(): void {
        if (bubble.opacity === 0 && !bubble.opened && current === null)
            displayAnchor = null
    }
}
