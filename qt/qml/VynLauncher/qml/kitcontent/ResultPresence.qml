pragma ComponentBehavior: Bound

import QtQuick
import Vyn.Native
import VynLauncher

// Drives the arrival and departure of a result panel: the owner draws the panel
// from displayed while retained, with opacity alpha and a downward shift of
// offset. A cleared result stays in displayed until its fade-out has finished.
Item {
    id: presence

    property var value: null
    property var displayed: null
    property bool shown: false
    property bool ready: false
    property real alpha: 0
    readonly property real offset: spring.value
    readonly property bool retained: displayed !== null && displayed !== undefined
    readonly property bool settled: !fade.running && !spring.running

    function present(result: var): bool {
        return result !== null && result !== undefined
    }

    // Puts the spring 10 below its place without moving there.
    function resetSpring(): void {
        spring.enabled = false
        spring.target = 10
        spring.snap()
    }

    function sync(): void {
        if (present(value)) {
            if (!retained)
                resetSpring()
            displayed = value
            shown = true
            spring.enabled = UiMotion.enabled
            spring.target = 0
            alpha = 1
            return
        }
        // While the fade runs, alpha still reads the value it started from.
        const before = alpha
        shown = false
        alpha = 0
        if (!UiMotion.enabled || before <= 0)
            discard()
    }

    function discard(): void {
        if (shown)
            return
        displayed = null
        resetSpring()
        spring.enabled = UiMotion.enabled
    }

    visible: false

    Component.onCompleted: {
        ready = true
        sync()
    }
    onValueChanged: {
        if (ready)
            sync()
    }
    onAlphaChanged: {
        if (ready && !shown && alpha === 0)
            discard()
    }

    QtObject {
        id: internal
        // Set by the motion handler before it acts, so the fade is already
        // switched off when the handler completes it.
        property bool animate: UiMotion.enabled
    }

    Connections {
        target: UiMotion
        function onEnabledChanged() {
            internal.animate = UiMotion.enabled
            spring.enabled = UiMotion.enabled
            if (UiMotion.enabled)
                return
            // With the fade switched off, writing its end value stops it there.
            if (fade.running)
                presence.alpha = fadeBehavior.targetValue
            presence.discard()
        }
    }

    Behavior on alpha {
        id: fadeBehavior
        enabled: internal.animate

        NumberAnimation {
            id: fade
            duration: 300
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.25, 0.1, 0.35, 1, 1, 1]
            onStopped: presence.discard()
        }
    }

    SelectionSpring {
        id: spring
        target: 10
        stiffness: 500
        damping: 25
        restSpeed: 10
        restDelta: 0.5
    }
}
