pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Effects
import VynLauncher

// The value shown on the closed selector: one option's picture, label and
// detail, which slides and fades in or out as the value changes.
Item {
    id: shown

    required property var store
    required property real valueFontSize
    property var snapshot: ({ label: "", icon: "", detail: "" })
    property real offset: 0
    property real blurAmount: 0
    property bool leaving: false
    readonly property bool moving: motion.running
    readonly property bool hasIcon: !!snapshot.icon
    readonly property bool hasDetail: hasIcon && !!snapshot.detail

    // The leave motion has ended; the owner destroys the item.
    signal departed()

    function enter(): void {
        const minimal = UiMotion.minimal
        opacity = 0
        offset = minimal ? 2 : 5
        blurAmount = minimal ? 0 : 1
        fade.to = 1
        shift.to = 0
        soften.to = 0
        motion.start()
    }

    function leave(): void {
        const minimal = UiMotion.minimal
        width = width
        motion.stop()
        leaving = true
        fade.to = 0
        shift.to = minimal ? -2 : -5
        soften.to = minimal ? 0 : 1
        motion.start()
    }

    function rest(): void {
        motion.stop()
        opacity = 1
        offset = 0
        blurAmount = 0
    }

    y: offset
    height: implicitHeight
    implicitWidth: (hasIcon ? 42 : 0) + Math.max(valueLabel.implicitWidth, hasDetail ? valueDetail.implicitWidth : 0)
    implicitHeight: valueRow.implicitHeight
    layer.enabled: moving && !UiMotion.minimal
    layer.effect: MultiEffect {
        blurEnabled: true
        blurMax: 3
        blur: shown.blurAmount
    }

    ParallelAnimation {
        id: motion
        onFinished: {
            if (shown.leaving)
                shown.departed()
        }

        NumberAnimation {
            id: fade
            target: shown
            property: "opacity"
            duration: UiMotion.duration(180)
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
        }
        NumberAnimation {
            id: shift
            target: shown
            property: "offset"
            duration: UiMotion.duration(180)
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
        }
        NumberAnimation {
            id: soften
            target: shown
            property: "blurAmount"
            duration: UiMotion.duration(180)
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
        }
    }

    Row {
        id: valueRow
        width: parent.width
        spacing: 10

        ChoiceIcon {
            anchors.verticalCenter: parent.verticalCenter
            store: shown.store
            icon: shown.snapshot.icon || ""
            visible: shown.hasIcon
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - (shown.hasIcon ? 42 : 0)
            spacing: 5

            VynText {
                id: valueLabel
                width: Math.min(implicitWidth, parent.width)
                text: shown.snapshot.label || ""
                textFormat: Text.PlainText
                color: UiTheme.text
                elide: Text.ElideRight
                font.pixelSize: shown.valueFontSize
                font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
            }

            VynText {
                id: valueDetail
                width: Math.min(implicitWidth, parent.width)
                visible: shown.hasDetail
                text: shown.snapshot.detail || ""
                textFormat: Text.PlainText
                color: UiTheme.muted
                elide: Text.ElideRight
                font.pixelSize: UiTheme.fontSize(14)
            }
        }
    }
}
