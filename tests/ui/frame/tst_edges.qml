import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The resize handles of the frameless window: their geometry, the hand-over
// to the system's resize, the buttons they ignore and when they stand aside.
TestCase {
    id: testCase
    name: "WindowEdges"
    when: windowShown

    // Stands in for the window: records the resizes asked for and answers as told.
    QtObject {
        id: fakeWindow
        property int visibility: Window.Windowed
        property bool answer: true
        property var asked: []
        function startSystemResize(edges) {
            asked = asked.concat([edges])
            return answer
        }
    }

    // A window of its own: the test case's items are not shown.
    Window {
        id: stage
        width: 960
        height: 700
        visible: true

        MouseArea {
            id: beneath
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            property int presses: 0
            onPressed: presses += 1
        }

        WindowEdges {
            id: edges
            anchors.fill: parent
            window: fakeWindow
        }
    }

    property var store: null

    function initTestCase() {
        tryVerify(() => stage.visible && stage.contentItem.width === 960, Quick.ms(5000))
        waitForRendering(stage.contentItem, Quick.ms(5000))
    }

    function init() {
        fakeWindow.visibility = Window.Windowed
        fakeWindow.answer = true
        fakeWindow.asked = []
        beneath.presses = 0
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
    }

    function area(root, side) {
        return Quick.findItem(root, item => item.side === side)
    }

    // The table at the smallest window, 960 x 700.
    function test_areas_data() {
        return [
            { tag: "left", geometry: [0, 10, 6, 680], edges: Qt.LeftEdge, cursor: Qt.SizeHorCursor },
            { tag: "right", geometry: [954, 10, 6, 680], edges: Qt.RightEdge, cursor: Qt.SizeHorCursor },
            { tag: "top", geometry: [10, 0, 940, 6], edges: Qt.TopEdge, cursor: Qt.SizeVerCursor },
            { tag: "bottom", geometry: [10, 694, 940, 6], edges: Qt.BottomEdge, cursor: Qt.SizeVerCursor },
            { tag: "top-left", geometry: [0, 0, 10, 10], edges: Qt.LeftEdge | Qt.TopEdge, cursor: Qt.SizeFDiagCursor },
            { tag: "top-right", geometry: [950, 0, 10, 10], edges: Qt.RightEdge | Qt.TopEdge, cursor: Qt.SizeBDiagCursor },
            { tag: "bottom-left", geometry: [0, 690, 10, 10], edges: Qt.LeftEdge | Qt.BottomEdge,
              cursor: Qt.SizeBDiagCursor },
            { tag: "bottom-right", geometry: [950, 690, 10, 10], edges: Qt.RightEdge | Qt.BottomEdge,
              cursor: Qt.SizeFDiagCursor },
        ]
    }

    function test_areas(data) {
        const handle = area(edges, data.tag)
        verify(handle)
        compare([handle.x, handle.y, handle.width, handle.height], data.geometry)
        compare(handle.edges, data.edges)
        compare(handle.cursorShape, data.cursor)

        mousePress(handle, handle.width / 2, handle.height / 2, Qt.LeftButton)
        mouseRelease(handle, handle.width / 2, handle.height / 2, Qt.LeftButton)
        compare(fakeWindow.asked, [data.edges])
        compare(beneath.presses, 0)
    }

    function test_otherButtonsPassThrough_data() {
        return [{ tag: "right", button: Qt.RightButton }, { tag: "middle", button: Qt.MiddleButton }]
    }

    function test_otherButtonsPassThrough(data) {
        const handle = area(edges, "bottom-right")
        mousePress(handle, 5, 5, data.button)
        mouseRelease(handle, 5, 5, data.button)
        compare(fakeWindow.asked, [])
        compare(beneath.presses, 1)
    }

    function test_refusedResizePassesThrough() {
        fakeWindow.answer = false
        const handle = area(edges, "left")
        mousePress(handle, 3, 100)
        mouseRelease(handle, 3, 100)
        compare(fakeWindow.asked, [Qt.LeftEdge])
        compare(beneath.presses, 1)
    }

    function test_standsAsideWhenFilling_data() {
        return [{ tag: "maximised", visibility: Window.Maximized }, { tag: "full screen", visibility: Window.FullScreen }]
    }

    function test_standsAsideWhenFilling(data) {
        fakeWindow.visibility = data.visibility
        verify(!edges.visible)
        verify(!edges.enabled)
        mousePress(beneath, 2, 2)
        mouseRelease(beneath, 2, 2)
        compare(fakeWindow.asked, [])
        compare(beneath.presses, 1)

        fakeWindow.visibility = Window.Windowed
        verify(edges.visible)
    }

    function test_noWindowNoAreas() {
        edges.window = null
        verify(!edges.visible)
        edges.window = fakeWindow
        verify(edges.visible)
    }

    // In the main window the edges lie over everything else in the scene and
    // follow its size.
    function test_mainWindow() {
        fakes.reset()
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false } })
        store.update()
        verify(waitForRendering(store.contentItem, Quick.ms(5000)))
        const scene = store.backdropSource
        const frame = scene.children[scene.children.length - 1]
        verify(String(frame).startsWith("WindowEdges"))
        compare(frame.window, store)
        compare(frame.z, 100)
        store.width = 960
        store.height = 700
        tryCompare(frame, "width", 960, Quick.ms(5000))
        tryCompare(frame, "height", 700, Quick.ms(5000))
        const corner = area(frame, "bottom-right")
        compare([corner.x, corner.y], [950, 690])
        const left = area(frame, "left")
        compare([left.x, left.y, left.height], [0, 10, 680])
    }
}
