pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher

// The loaded body of a library card: its surface with the art, texts and
// buttons, the drag that lifts it into the overlay and the entrance motion.
InstanceCardFace {
    id: bodyRoot

    required property InstanceCardLink link

    readonly property bool focusInside: {
        for (let item = Window.activeFocusItem; item; item = item.parent) {
            if (item === bodyRoot.slot)
                return true
        }
        return false
    }

    function enter(): void {
        entrance.start()
    }

    function settleEntrance(): void {
        entrance.stop()
        surface.opacity = 1
        shift.y = 0
        bodyRoot.entranceReleased()
    }

    // The body lifts its own surface into the overlay while dragged, at
    // the place it shows on screen, and puts it back afterwards.
    function lift(): void {
        const overlay = bodyRoot.store.overlayLayer
        if (!overlay)
            return
        const place = bodyRoot.mapToItem(overlay, surface.x, surface.y)
        surface.parent = overlay
        surface.x = place.x
        surface.y = place.y
    }

    function lower(later: var): var {
        if (surface.parent === bodyRoot)
            return
        const place = surface.parent ? surface.parent.mapToItem(bodyRoot, surface.x, surface.y) : Qt.point(0, 0)
        surface.parent = bodyRoot
        surface.x = place.x
        surface.y = place.y
        if (later) {
            Qt.callLater(() => { surface.x = 0; surface.y = 0 })
        } else {
            surface.x = 0
            surface.y = 0
        }
    }

    onFocusInsideChanged: bodyRoot.link.bodyFocus = focusInside
    Component.onCompleted: {
        bodyRoot.link.bodyFocus = focusInside
        bodyRoot.link.surface = surface
        bodyRoot.link.anchor = cardIcon
    }
    Component.onDestruction: {
        bodyRoot.link.bodyFocus = false
        bodyRoot.entranceReleased()
    }

    Connections {
        target: UiMotion
        function onEnabledChanged() {
            if (!UiMotion.enabled)
                bodyRoot.settleEntrance()
        }
    }

    SequentialAnimation {
        id: entrance
        PauseAnimation {
            duration: UiMotion.minimal ? 0 : UiMotion.duration(Math.min(Math.max(bodyRoot.ordinal, 0) * 35, 140))
        }
        ParallelAnimation {
            NumberAnimation {
                target: surface
                property: "opacity"
                from: 0
                to: 1
                duration: UiMotion.duration(320)
                easing.type: Easing.BezierSpline
                easing.bezierCurve: UiMotion.settleCurve
            }
            NumberAnimation {
                target: shift
                property: "y"
                from: 8
                to: 0
                duration: UiMotion.duration(320)
                easing.type: Easing.BezierSpline
                easing.bezierCurve: UiMotion.settleCurve
            }
        }
        onRunningChanged: {
            if (!running)
                bodyRoot.entranceReleased()
        }
    }

    PanelSurface {
        id: surface
        objectName: "instance-card-body"

        readonly property real w: width
        readonly property real h: height
        readonly property real c: bodyRoot.cover
        readonly property bool hovered: surfaceHover.hovered

        width: bodyRoot.width
        height: bodyRoot.height
        opacity: 0
        clip: true
        radius: UiTheme.radius(20)
        color: bodyRoot.dragging ? UiTheme.raised
               : bodyRoot.appearance === "minimal" ? "transparent" : hovered ? UiTheme.hover : UiTheme.surface
        border.color: bodyRoot.included ? UiTheme.accent
                      : bodyRoot.selected ? UiTheme.mix(UiTheme.line, bodyRoot.tint, 0.64)
                      : bodyRoot.containsFocus ? UiTheme.accent : UiTheme.line
        transform: Translate { id: shift; y: 0 }

        Drag.active: bodyRoot.dragging
        Drag.source: bodyRoot.slot
        Drag.keys: ["vyn-instance"]
        Drag.supportedActions: Qt.MoveAction
        Drag.proposedAction: Qt.MoveAction
        Drag.hotSpot.x: pointer.grabX
        Drag.hotSpot.y: pointer.grabY

        Behavior on color {
            enabled: UiMotion.enabled
            ColorAnimation { duration: UiMotion.duration(150) }
        }

        onOpacityChanged: {
            // While dragged the card shows whole whatever its entrance did.
            if (bodyRoot.dragging && opacity !== 1)
                opacity = 1
        }

        HoverHandler { id: surfaceHover }

        Rectangle {
            id: coverPlate
            x: 1
            y: 1
            width: bodyRoot.listMode ? surface.c : surface.w - 2
            height: surface.c
            visible: !bodyRoot.composed
            radius: UiTheme.radius(19)
            color: UiTheme.mix(UiTheme.raised, bodyRoot.tint, bodyRoot.appearance === "tinted" ? 0.38 : 0.18)

            Behavior on color {
                enabled: UiMotion.enabled
                ColorAnimation { duration: UiMotion.duration(180) }
            }
        }

        MouseArea {
            id: pointer
            objectName: "instance-drag-" + bodyRoot.instanceId

            property real grabX: 0
            property real grabY: 0
            property bool moved: false

            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            hoverEnabled: true
            preventStealing: true
            cursorShape: drag.active ? Qt.ClosedHandCursor : Qt.OpenHandCursor
            drag.target: !bodyRoot.store.busy && !bodyRoot.store.librarySelecting ? surface : null
            drag.smoothed: false

            onPressed: mouse => {
                bodyRoot.slot.forceActiveFocus()
                grabX = mouse.x
                grabY = mouse.y
                moved = false
            }
            onPositionChanged: {
                if (drag.active && !moved) {
                    moved = true
                    bodyRoot.dragToggled(true)
                    surface.opacity = 1
                    bodyRoot.lift()
                }
            }
            onReleased: {
                if (!bodyRoot.dragging)
                    return
                surface.Drag.drop()
                bodyRoot.dragToggled(false)
                bodyRoot.lower(true)
            }
            onCanceled: {
                if (bodyRoot.dragging)
                    surface.Drag.cancel()
                bodyRoot.dragToggled(false)
                bodyRoot.lower(false)
                surface.x = 0
                surface.y = 0
            }
            onClicked: mouse => {
                if (moved)
                    return
                if (bodyRoot.store.hostEnv.sounds)
                    bodyRoot.store.hostEnv.sounds.play("click")
                if (mouse.button === Qt.RightButton)
                    bodyRoot.store.showInstanceMenu(bodyRoot.instance, pointer, mouse.x, mouse.y)
                else
                    bodyRoot.store.library.selection.choose(bodyRoot.instance, mouse.modifiers)
            }
            onDoubleClicked: mouse => {
                if (!moved && !bodyRoot.store.librarySelecting && mouse.modifiers === Qt.NoModifier)
                    bodyRoot.openRequested()
            }
        }

        Item {
            id: cardIcon
            readonly property real side: bodyRoot.composed ? surface.c : Math.min(128, surface.c - 16)
            x: bodyRoot.listMode ? 1 : Math.round((surface.w - side) / 2)
            y: bodyRoot.composed ? 1 : 9
            width: side
            height: side
            visible: false
        }

        InstanceArtwork {
            x: bodyRoot.composed ? 1 : cardIcon.x
            y: bodyRoot.composed ? 1 : cardIcon.y
            width: bodyRoot.composed ? (bodyRoot.listMode ? surface.c : surface.w - 2) : (bodyRoot.listMode ? surface.c : cardIcon.side)
            height: bodyRoot.composed ? surface.c : cardIcon.side
            store: bodyRoot.store
            source: bodyRoot.store.icon(bodyRoot.instance)
            scene: bodyRoot.composed ? bodyRoot.instance.iconScene : null
            // Hidden while the hand-off flight carries this instance.
            foreground: !bodyRoot.carried
            opacity: bodyRoot.composed || foreground ? 1 : 0
        }

        Rectangle {
            x: 1
            y: surface.c - 24
            width: surface.w - 2
            height: 36
            visible: !bodyRoot.listMode && bodyRoot.appearance !== "minimal"
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: surface.color }
            }
        }

        Rectangle {
            anchors.fill: parent
            color: "transparent"
            radius: surface.radius
            border.width: 1
            border.color: bodyRoot.selected ? UiTheme.mix(UiTheme.line, bodyRoot.tint, 0.64)
                          : bodyRoot.containsFocus ? UiTheme.accent : UiTheme.line

            Behavior on border.color {
                enabled: UiMotion.enabled
                ColorAnimation { duration: UiMotion.duration(160) }
            }
        }

        Rectangle {
            id: newBadge
            objectName: "instance-new-badge"
            readonly property bool pinned: bodyRoot.instance && bodyRoot.instance.pinned === true
            x: pinned ? 42 : 12
            y: 14
            height: 28
            width: Math.min(newLabel.implicitWidth + 18, surface.w - (pinned ? 96 : 60))
            visible: !bodyRoot.listMode && cardText.fresh
            radius: UiTheme.radius(8)
            color: UiTheme.surface
            border.color: UiTheme.mix(UiTheme.line, bodyRoot.tint, 0.5)

            VynText {
                id: newLabel
                anchors.centerIn: parent
                width: Math.min(implicitWidth, Math.max(0, newBadge.width - 18))
                text: bodyRoot.store.t("library.newInstance")
                font.weight: 600
                font.pixelSize: UiTheme.fontSize(14)
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
            }
        }

        Rectangle {
            objectName: "instance-current-mark"
            x: bodyRoot.listMode ? surface.c - 30 : surface.w - 43
            y: bodyRoot.listMode ? 8 : 20
            width: 26
            height: 26
            radius: 13
            color: Qt.rgba(0, 0, 0, 0.5)
            visible: bodyRoot.selected && !selectionCheck.shown

            Glyph {
                anchors.centerIn: parent
                name: "check"
                color: "#ffffff"
            }
        }

        Rectangle {
            objectName: "instance-pin-badge"
            x: 12
            y: bodyRoot.listMode ? surface.c - 28 : 16
            width: 22
            height: 22
            radius: UiTheme.radius(6)
            color: UiTheme.surface
            visible: bodyRoot.instance && bodyRoot.instance.pinned === true

            Glyph {
                anchors.centerIn: parent
                name: "pin"
                size: 16
                color: UiTheme.accent
            }

            HoverHandler { id: pinHover }

            VynToolTip {
                text: bodyRoot.store.t("library.pinned")
                requested: pinHover.hovered
            }
        }

        InstanceCardText {
            id: cardText
            card: bodyRoot
                x: bodyRoot.listMode ? surface.c + 18 : 18
                y: bodyRoot.listMode ? Math.round((surface.h - height) / 2) : surface.c + 17
                width: bodyRoot.listMode ? Math.max(0, surface.w - (surface.c + 18) - 220) : surface.w - 32
        }

        Rectangle {
            x: 18
            y: surface.c + 86
            width: surface.w - 36
            height: 1
            visible: !bodyRoot.listMode
            color: UiTheme.line
        }

        InstanceCardFooter {
            id: footer
            card: bodyRoot
                x: bodyRoot.listMode ? surface.w - 204 : 18
                y: bodyRoot.listMode ? Math.round((surface.h - 32) / 2) : surface.c + 91
                width: bodyRoot.listMode ? 192 : surface.w - 28
                height: 32
        }

        // The check shows while selecting, hovering or focused: made the
        // first time it shows, kept after.
        Loader {
            id: selectionCheck
            readonly property bool shown: bodyRoot.store.librarySelecting || surface.hovered || bodyRoot.containsFocus
            x: bodyRoot.listMode ? surface.c - 30 : surface.w - 38
            y: 10
            z: 2
            visible: shown
            active: shown || item !== null

            sourceComponent: VynCheck {
                objectName: "instance-check-" + bodyRoot.instanceId
                checked: bodyRoot.included
                Accessible.name: bodyRoot.instance && bodyRoot.instance.name ? String(bodyRoot.instance.name) : ""
                onSelectionRequested: range => bodyRoot.store.library.selection.toggle(bodyRoot.instance, range)
            }
        }
    }
}
