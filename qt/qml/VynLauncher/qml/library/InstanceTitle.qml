pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher

// A name that swaps with a short leave and enter instead of cutting: the old
// text rises and fades, the new one settles from below. The text is read when
// the leave ends, so quick changes end on the latest value. The durations are
// fixed; only the motion switch skips them.
VynText {
    id: title

    property string value: ""
    property bool mounted: false
    readonly property bool animating: leave.running || enter.running
    readonly property alias offset: shift

    function settle(): void {
        leave.stop()
        enter.stop()
        text = value
        opacity = 1
        shift.y = 0
    }

    textFormat: Text.PlainText
    font.family: UiTheme.fontFamily
    transform: Translate { id: shift }

    Component.onCompleted: {
        text = value
        mounted = true
    }

    onValueChanged: {
        if (!mounted || !UiMotion.enabled) {
            settle()
            return
        }
        enter.stop()
        leave.restart()
    }

    Connections {
        target: UiMotion
        function onEnabledChanged() {
            if (!UiMotion.enabled)
                title.settle()
        }
    }

    ParallelAnimation {
        id: leave
        NumberAnimation { target: title; property: "opacity"; to: 0; duration: 180; easing.type: Easing.OutCubic }
        NumberAnimation { target: shift; property: "y"; to: -8; duration: 180; easing.type: Easing.OutCubic }
        // Only a leave that ran to its end hands over to the enter.
        onFinished: {
            title.text = title.value
            shift.y = 12
            title.opacity = 0
            enter.start()
        }
    }

    ParallelAnimation {
        id: enter
        NumberAnimation { target: title; property: "opacity"; to: 1; duration: 180; easing.type: Easing.OutCubic }
        NumberAnimation { target: shift; property: "y"; to: 0; duration: 180; easing.type: Easing.OutCubic }
    }
}
