pragma ComponentBehavior: Bound

import QtQuick

// The frameless window's resize handles: four sides and four corners, each
// handing a left-button press to the system's own interactive resize. A press
// the system refuses goes on to whatever lies beneath.
Item {
    id: frame

    property var window: null
    readonly property bool resizable: window !== null && window !== undefined
                                      && window.visibility !== Window.Maximized
                                      && window.visibility !== Window.FullScreen

    z: 100
    visible: resizable
    enabled: resizable

    readonly property var areas: [
        { side: "left", edges: Qt.LeftEdge, cursor: Qt.SizeHorCursor },
        { side: "right", edges: Qt.RightEdge, cursor: Qt.SizeHorCursor },
        { side: "top", edges: Qt.TopEdge, cursor: Qt.SizeVerCursor },
        { side: "bottom", edges: Qt.BottomEdge, cursor: Qt.SizeVerCursor },
        { side: "top-left", edges: Qt.LeftEdge | Qt.TopEdge, cursor: Qt.SizeFDiagCursor },
        { side: "top-right", edges: Qt.RightEdge | Qt.TopEdge, cursor: Qt.SizeBDiagCursor },
        { side: "bottom-left", edges: Qt.LeftEdge | Qt.BottomEdge, cursor: Qt.SizeBDiagCursor },
        { side: "bottom-right", edges: Qt.RightEdge | Qt.BottomEdge, cursor: Qt.SizeFDiagCursor }
    ]

    Repeater {
        model: frame.areas

        MouseArea {
            required property var modelData
            readonly property string side: modelData.side
            readonly property int edges: modelData.edges
            readonly property int cursor: modelData.cursor
            readonly property bool corner: side.indexOf("-") >= 0
            readonly property bool horizontal: side === "top" || side === "bottom"

            // Corners are 10 px squares; sides are 6 px thick and stop 10 px
            // short of each corner.
            width: corner ? 10 : horizontal ? frame.width - 20 : 6
            height: corner ? 10 : horizontal ? 6 : frame.height - 20
            x: side.indexOf("right") >= 0 ? frame.width - width : side.indexOf("left") >= 0 ? 0 : 10
            y: side.indexOf("bottom") >= 0 ? frame.height - height : side.indexOf("top") >= 0 ? 0 : 10

            acceptedButtons: Qt.LeftButton
            cursorShape: cursor
            onPressed: (mouse) => {
                mouse.accepted = frame.window !== null && frame.window.startSystemResize(edges) === true
            }
        }
    }
}
