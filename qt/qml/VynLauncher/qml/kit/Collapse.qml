pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// An animated expand/collapse container. The content is created once and stays
// alive while collapsed (only hidden and disabled), so its state survives.
Item {
    id: section

    property bool expanded: false
    readonly property bool settled: !heightMotion.running && !sectionFade.running && !contentMotion.running
    default property alias bodyContent: body.data

    implicitHeight: internal.height
    opacity: internal.sectionOpacity
    visible: expanded || internal.height > 0.1
    enabled: expanded
    clip: true

    QtObject {
        id: internal
        property real height: section.expanded ? body.implicitHeight : 0
        property real sectionOpacity: section.expanded ? 1 : 0
        property real bodyOpacity: section.expanded ? 1 : 0
        property real offset: section.expanded ? 0 : -4
        property bool ready: false

        // Each value heads for its target from wherever it is now; without
        // motion it jumps.
        function follow(animation: var, to: var): void {
            animation.stop()
            if (!UiMotion.enabled || !ready) {
                animation.target[animation.property] = to
                return
            }
            animation.to = to
            animation.start()
        }

        function update(): void {
            follow(heightMotion, section.expanded ? body.implicitHeight : 0)
            follow(sectionFade, section.expanded ? 1 : 0)
            follow(bodyFade, section.expanded ? 1 : 0)
            follow(contentMotion, section.expanded ? 0 : -4)
        }
    }

    Component.onCompleted: {
        // Jump to the targets as they stand now (an "expanded" given at creation
        // may have been applied before the body had laid itself out) and break
        // the start-up bindings: from here on the animations drive the values.
        internal.update()
        internal.ready = true
    }

    onExpandedChanged: internal.update()

    Connections {
        target: UiMotion
        function onEnabledChanged() {
            if (UiMotion.enabled)
                return
            for (const animation of [heightMotion, sectionFade, bodyFade, contentMotion]) {
                if (animation.running)
                    animation.complete()
            }
        }
    }

    NumberAnimation {
        id: heightMotion
        target: internal
        property: "height"
        duration: 240
        easing.type: Easing.BezierSpline
        easing.bezierCurve: UiMotion.settleCurve
    }
    NumberAnimation {
        id: sectionFade
        target: internal
        property: "sectionOpacity"
        duration: 180
        easing.type: Easing.BezierSpline
        easing.bezierCurve: UiMotion.settleCurve
    }
    NumberAnimation {
        id: bodyFade
        target: internal
        property: "bodyOpacity"
        duration: 180
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.25, 0.1, 0.25, 1, 1, 1]
    }
    NumberAnimation {
        id: contentMotion
        target: internal
        property: "offset"
        duration: 240
        easing.type: Easing.BezierSpline
        easing.bezierCurve: UiMotion.settleCurve
    }

    ColumnLayout {
        id: body
        width: section.width
        spacing: 16
        opacity: internal.bodyOpacity
        transform: Translate { y: internal.offset }

        onImplicitHeightChanged: {
            if (section.expanded && internal.ready)
                internal.follow(heightMotion, implicitHeight)
        }
    }
}
