pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher

// The busy indicator: a 3 × 3 grid of dots pulsing in a diagonal wave, with an
// optional shimmering label. The wave runs only while it can be seen.
Item {
    id: loader

    property string text: ""
    property int dotSize: 5
    property int dotGap: 2
    property bool active: true
    readonly property bool playing: active && visible && UiMotion.enabled && Window.window !== null
                                    && Window.window.visible && Window.window.active
    readonly property int gridSide: dotSize * 3 + dotGap * 2

    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(19, row.implicitHeight)

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        Item {
            width: loader.gridSide
            height: loader.gridSide
            anchors.verticalCenter: parent.verticalCenter

            Loader {
                active: loader.visible
                sourceComponent: Grid {
                    rows: 3
                    columns: 3
                    spacing: loader.dotGap

                    Repeater {
                        model: 9

                        Rectangle {
                            id: dot

                            required property int index

                            width: loader.dotSize
                            height: loader.dotSize
                            radius: 1
                            color: "#b5c7df"
                            opacity: 0.15

                            SequentialAnimation {
                                running: loader.playing
                                onRunningChanged: {
                                    if (!running)
                                        dot.opacity = 0.15
                                }

                                PauseAnimation {
                                    duration: ((dot.index % 3) + Math.abs(Math.floor(dot.index / 3) - 1)) * 90
                                }
                                SequentialAnimation {
                                    loops: Animation.Infinite

                                    NumberAnimation {
                                        target: dot
                                        property: "opacity"
                                        to: 1
                                        duration: 228
                                        easing.type: Easing.BezierSpline
                                        easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
                                    }
                                    NumberAnimation {
                                        target: dot
                                        property: "opacity"
                                        to: 0.15
                                        duration: 227
                                        easing.type: Easing.BezierSpline
                                        easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
                                    }
                                    PauseAnimation { duration: 195 }
                                }
                            }
                        }
                    }
                }
            }
        }

        ShimmerLabel {
            anchors.verticalCenter: parent.verticalCenter
            text: loader.text
            animated: loader.active
            visible: loader.text !== ""
        }
    }
}
