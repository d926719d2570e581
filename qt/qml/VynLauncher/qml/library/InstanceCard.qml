pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// One instance of the library. The slot (this item) lives as long as its row
// and stays lean, since a library may hold thousands: it keeps the properties,
// the keys, the drop target and the loader. The body with the art, texts and
// buttons exists only while the card is near the view, dragged, focused or
// carried by the hand-off flight.
Item {
    id: slot

    required property int index
    property var store
    property var instance
    property int ordinal: 0
    property Flickable viewport: null
    property real viewportOffset: 0
    property bool inViewport: true
    property bool listMode: false
    property bool compact: false
    readonly property real coverHeight: listMode ? (compact ? 76 : 92) : (compact ? 132 : 160)
    property bool revealed: false
    readonly property bool containsFocus: activeFocus || internal.bodyFocus
    readonly property string instanceId: instance && instance.id !== undefined ? String(instance.id) : ""
    // What only the body shows is worked out only while it is loaded, so that a
    // change of the selection or the current instance touches the few loaded
    // cards and not every slot.
    readonly property bool loaded: loader.item !== null
    readonly property color tint: loaded || dropArea.accepting ? store.instanceColor(instance) : "transparent"
    readonly property bool included: loaded && store.librarySelection.indexOf(instanceId) >= 0
    readonly property bool selected: loaded && store.current !== null && store.current !== undefined
                                     && String(store.current.id) === instanceId
    readonly property string appearance: instance && instance.cardStyle ? String(instance.cardStyle) : "accent"
    readonly property bool composed: !!(instance && instance.iconScene)
    readonly property var sharedPack: loaded && typeof store.packChannel === "function" ? store.packChannel(instance) : null
    property bool entranceCounted: false
    property bool dragging: false
    readonly property Item artAnchor: loader.item ? internal.anchor : null
    readonly property bool carried: store.handoff !== null && store.handoff !== undefined
                                    && store.handoff.active === true && store.handoff.instanceId === instanceId
    // What keeps the slot alive away from the view (the page makes slots only near it).
    readonly property bool held: dragging || containsFocus || carried

    function releaseEntrance() {
        if (!entranceCounted)
            return
        entranceCounted = false
        if (store)
            store.pendingEntrances -= 1
    }

    function settleEntrance() {
        if (loader.item)
            internal.settle()
        else
            releaseEntrance()
    }

    // Puts away the card surface of a body that goes: one being dragged lives in
    // the overlay and would stay there. Called when the loader lets go of the
    // body, and by the host when the row leaves the list (the host may clear
    // the slot's context before deleting it, after which no handler of it runs).
    function retireBody() {
        const card = internal.surface
        internal.surface = null
        if (!card)
            return
        if (dragging) {
            card.Drag.cancel()
            dragging = false
        }
        card.visible = false
        card.parent = null
    }

    function openFromHere() {
        if (typeof store.openInstanceFrom === "function")
            store.openInstanceFrom(slot, instance)
    }

    width: 280
    height: listMode ? coverHeight + 2 : coverHeight + 126
    activeFocusOnTab: true
    Accessible.role: Accessible.ListItem
    Accessible.name: instance && instance.name ? String(instance.name) : ""
    objectName: "instance-slot-" + instanceId

    QtObject {
        id: internal
        property bool bodyFocus: false
        property Item surface: null
        // The loaded body's icon place, and the calls the slot makes on the body.
        property Item anchor: null
        signal enter()
        signal settle()
    }

    Keys.onPressed: event => {
        const alt = (event.modifiers & Qt.AltModifier) !== 0
        if (event.key === Qt.Key_Space) {
            store.toggleLibraryInstance(instance, (event.modifiers & Qt.ShiftModifier) !== 0)
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            openFromHere()
        } else if (alt && (event.key === Qt.Key_Up || event.key === Qt.Key_Down)) {
            store.moveRelative(instanceId, event.key === Qt.Key_Up ? -1 : 1)
        } else {
            event.accepted = false
            return
        }
        event.accepted = true
    }

    // A focused card is kept in view.
    onActiveFocusChanged: {
        if (!activeFocus || !viewport)
            return
        if (viewportOffset < viewport.contentY)
            viewport.contentY = viewportOffset
        else if (viewportOffset + height > viewport.contentY + viewport.height)
            viewport.contentY = Math.max(0, viewportOffset + height - viewport.height)
    }

    // A row that leaves the list takes its card along at once, even one that
    // is being dragged in the overlay.
    onParentChanged: {
        if (parent === null)
            retireBody()
    }
    onHeldChanged: {
        const page = viewport as LibraryPage
        if (page)
            page.holdSlot(instanceId, held)
    }
    Component.onDestruction: {
        const page = viewport as LibraryPage
        if (held && page)
            page.holdSlot(instanceId, false)
        releaseEntrance()
        retireBody()
    }

    Loader {
        id: loader
        width: slot.width
        height: slot.height
        active: slot.ordinal >= 0
                && ((slot.visible && slot.inViewport) || slot.dragging || slot.containsFocus || slot.carried)
        sourceComponent: body

        onActiveChanged: {
            if (active)
                return
            slot.releaseEntrance()
            slot.retireBody()
        }
        onLoaded: {
            // A card seen before its slot went away shows at once when it comes back.
            const page = slot.viewport as LibraryPage
            if (page && page.shownBefore(slot.instanceId))
                slot.revealed = true
            const entering = !slot.revealed && UiMotion.enabled && slot.inViewport
                             && Date.now() < Number(slot.store.libraryRevealUntil)
                             && !(slot.store.handoff && slot.store.handoff.active === true)
            if (entering) {
                slot.store.pendingEntrances += 1
                slot.entranceCounted = true
                internal.enter()
            } else {
                internal.settle()
            }
            slot.revealed = true
            if (page)
                page.markShown(slot.instanceId)
        }
    }

    DropArea {
        id: dropArea

        property bool accepting: false

        function fromCard(source) {
            return source !== null && source !== undefined && typeof source.objectName === "string"
                && source.objectName.startsWith("instance-slot-") && source.instanceId !== undefined
        }

        anchors.fill: parent
        keys: ["vyn-instance"]

        onEntered: drag => {
            const source = drag.source
            const pinned = slot.instance && slot.instance.pinned === true
            accepting = fromCard(source) && source.instanceId !== slot.instanceId
                        && (source.instance && source.instance.pinned === true) === pinned && !slot.store.busy
            drag.accepted = accepting
        }
        onExited: accepting = false
        onDropped: drop => {
            accepting = false
            const source = drop.source
            if (!fromCard(source) || source === slot || slot.store.busy)
                return
            slot.store.moveInstance(source.instanceId, slot.instanceId)
            drop.acceptProposedAction()
        }

        Rectangle {
            anchors.fill: parent
            anchors.margins: -4
            radius: 19
            color: "transparent"
            border.width: 2
            border.color: slot.tint
            visible: dropArea.accepting && dropArea.containsDrag
        }
    }

    Component {
        id: body

        Item {
            id: bodyRoot

            readonly property real cover: slot.coverHeight
            readonly property bool focusInside: {
                for (let item = Window.activeFocusItem; item; item = item.parent) {
                    if (item === slot)
                        return true
                }
                return false
            }

            function enter() {
                entrance.start()
            }

            function settleEntrance() {
                entrance.stop()
                surface.opacity = 1
                shift.y = 0
                slot.releaseEntrance()
            }

            // The body lifts its own surface into the overlay while dragged, at
            // the place it shows on screen, and puts it back afterwards.
            function lift() {
                const overlay = slot.store.overlayLayer
                if (!overlay)
                    return
                const place = bodyRoot.mapToItem(overlay, surface.x, surface.y)
                surface.parent = overlay
                surface.x = place.x
                surface.y = place.y
            }

            function lower(later) {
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

            onFocusInsideChanged: internal.bodyFocus = focusInside
            Component.onCompleted: {
                internal.bodyFocus = focusInside
                internal.surface = surface
                internal.anchor = cardIcon
            }
            Component.onDestruction: {
                internal.bodyFocus = false
                slot.releaseEntrance()
            }

            Connections {
                target: internal
                function onEnter() { bodyRoot.enter() }
                function onSettle() { bodyRoot.settleEntrance() }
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
                    duration: UiMotion.minimal ? 0 : UiMotion.duration(Math.min(Math.max(slot.ordinal, 0) * 35, 140))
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
                        slot.releaseEntrance()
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
                color: slot.dragging ? UiTheme.raised
                       : slot.appearance === "minimal" ? "transparent" : hovered ? UiTheme.hover : UiTheme.surface
                border.color: slot.included ? UiTheme.accent
                              : slot.selected ? UiTheme.mix(UiTheme.line, slot.tint, 0.64)
                              : slot.containsFocus ? UiTheme.accent : UiTheme.line
                transform: Translate { id: shift; y: 0 }

                Drag.active: slot.dragging
                Drag.source: slot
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
                    if (slot.dragging && opacity !== 1)
                        opacity = 1
                }

                HoverHandler { id: surfaceHover }

                Rectangle {
                    id: coverPlate
                    x: 1
                    y: 1
                    width: slot.listMode ? surface.c : surface.w - 2
                    height: surface.c
                    visible: !slot.composed
                    radius: UiTheme.radius(19)
                    color: UiTheme.mix(UiTheme.raised, slot.tint, slot.appearance === "tinted" ? 0.38 : 0.18)

                    Behavior on color {
                        enabled: UiMotion.enabled
                        ColorAnimation { duration: UiMotion.duration(180) }
                    }
                }

                MouseArea {
                    id: pointer
                    objectName: "instance-drag-" + slot.instanceId

                    property real grabX: 0
                    property real grabY: 0
                    property bool moved: false

                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    hoverEnabled: true
                    preventStealing: true
                    cursorShape: drag.active ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                    drag.target: !slot.store.busy && !slot.store.librarySelecting ? surface : null
                    drag.smoothed: false

                    onPressed: mouse => {
                        slot.forceActiveFocus()
                        grabX = mouse.x
                        grabY = mouse.y
                        moved = false
                    }
                    onPositionChanged: {
                        if (drag.active && !moved) {
                            moved = true
                            slot.dragging = true
                            surface.opacity = 1
                            bodyRoot.lift()
                        }
                    }
                    onReleased: {
                        if (!slot.dragging)
                            return
                        surface.Drag.drop()
                        slot.dragging = false
                        bodyRoot.lower(true)
                    }
                    onCanceled: {
                        if (slot.dragging)
                            surface.Drag.cancel()
                        slot.dragging = false
                        bodyRoot.lower(false)
                        surface.x = 0
                        surface.y = 0
                    }
                    onClicked: mouse => {
                        if (moved)
                            return
                        if (slot.store.hostEnv.sounds)
                            slot.store.hostEnv.sounds.play("click")
                        if (mouse.button === Qt.RightButton)
                            slot.store.showInstanceMenu(slot.instance, pointer, mouse.x, mouse.y)
                        else
                            slot.store.chooseLibraryInstance(slot.instance, mouse.modifiers)
                    }
                    onDoubleClicked: mouse => {
                        if (!moved && !slot.store.librarySelecting && mouse.modifiers === Qt.NoModifier)
                            slot.openFromHere()
                    }
                }

                Item {
                    id: cardIcon
                    readonly property real side: slot.composed ? surface.c : Math.min(128, surface.c - 16)
                    x: slot.listMode ? 1 : Math.round((surface.w - side) / 2)
                    y: slot.composed ? 1 : 9
                    width: side
                    height: side
                    visible: false
                }

                InstanceArtwork {
                    x: slot.composed ? 1 : cardIcon.x
                    y: slot.composed ? 1 : cardIcon.y
                    width: slot.composed ? (slot.listMode ? surface.c : surface.w - 2) : (slot.listMode ? surface.c : cardIcon.side)
                    height: slot.composed ? surface.c : cardIcon.side
                    store: slot.store
                    source: slot.store.icon(slot.instance)
                    scene: slot.composed ? slot.instance.iconScene : null
                    // Hidden while the hand-off flight carries this instance.
                    foreground: !slot.carried
                    opacity: slot.composed || foreground ? 1 : 0
                }

                Rectangle {
                    x: 1
                    y: surface.c - 24
                    width: surface.w - 2
                    height: 36
                    visible: !slot.listMode && slot.appearance !== "minimal"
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
                    border.color: slot.selected ? UiTheme.mix(UiTheme.line, slot.tint, 0.64)
                                  : slot.containsFocus ? UiTheme.accent : UiTheme.line

                    Behavior on border.color {
                        enabled: UiMotion.enabled
                        ColorAnimation { duration: UiMotion.duration(160) }
                    }
                }

                Rectangle {
                    id: newBadge
                    objectName: "instance-new-badge"
                    readonly property bool pinned: slot.instance && slot.instance.pinned === true
                    x: pinned ? 42 : 12
                    y: 14
                    height: 28
                    width: Math.min(newLabel.implicitWidth + 18, surface.w - (pinned ? 96 : 60))
                    visible: !slot.listMode && cardText.fresh
                    radius: UiTheme.radius(8)
                    color: UiTheme.surface
                    border.color: UiTheme.mix(UiTheme.line, slot.tint, 0.5)

                    VynText {
                        id: newLabel
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, Math.max(0, newBadge.width - 18))
                        text: slot.store.t("library.newInstance")
                        font.weight: 600
                        font.pixelSize: UiTheme.fontSize(14)
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                    }
                }

                Rectangle {
                    objectName: "instance-current-mark"
                    x: slot.listMode ? surface.c - 30 : surface.w - 43
                    y: slot.listMode ? 8 : 20
                    width: 26
                    height: 26
                    radius: 13
                    color: Qt.rgba(0, 0, 0, 0.5)
                    visible: slot.selected && !selectionCheck.visible

                    Glyph {
                        anchors.centerIn: parent
                        name: "check"
                        color: "#ffffff"
                    }
                }

                Rectangle {
                    objectName: "instance-pin-badge"
                    x: 12
                    y: slot.listMode ? surface.c - 28 : 16
                    width: 22
                    height: 22
                    radius: UiTheme.radius(6)
                    color: UiTheme.surface
                    visible: slot.instance && slot.instance.pinned === true

                    Glyph {
                        anchors.centerIn: parent
                        name: "pin"
                        size: 16
                        color: UiTheme.accent
                    }

                    HoverHandler { id: pinHover }

                    VynToolTip {
                        text: slot.store.t("library.pinned")
                        requested: pinHover.hovered
                    }
                }

                Column {
                    id: cardText

                    readonly property bool fresh: !!(slot.instance && slot.instance.createdAt && !slot.instance.lastPlayed)

                    x: slot.listMode ? surface.c + 18 : 18
                    y: slot.listMode ? Math.round((surface.h - height) / 2) : surface.c + 17
                    width: slot.listMode ? Math.max(0, surface.w - (surface.c + 18) - 220) : surface.w - 32
                    spacing: 8

                    Row {
                        width: parent.width
                        spacing: 10

                        VynText {
                            objectName: "instance-name"
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.max(0, parent.width - (listBadge.visible ? listBadge.width + 10 : 0))
                            text: slot.instance && slot.instance.name ? String(slot.instance.name) : ""
                            font.weight: 650
                            font.pixelSize: UiTheme.fontSize(19)
                            elide: Text.ElideRight
                        }

                        Rectangle {
                            id: listBadge
                            objectName: "instance-list-new-badge"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: slot.listMode && cardText.fresh
                            height: 26
                            width: listCaption.implicitWidth + 16
                            radius: UiTheme.radius(7)
                            color: UiTheme.mix(UiTheme.surface, UiTheme.accent, 0.1)
                            border.color: UiTheme.mix(UiTheme.line, UiTheme.accent, 0.4)

                            VynText {
                                id: listCaption
                                anchors.centerIn: parent
                                text: slot.store.t("library.newInstance")
                                color: UiTheme.accent
                                font.weight: 600
                                font.pixelSize: UiTheme.fontSize(14)
                            }
                        }
                    }

                    RowLayout {
                        width: parent.width
                        spacing: 8

                        Image {
                            Layout.preferredWidth: 18
                            Layout.preferredHeight: 18
                            sourceSize: Qt.size(36, 36)
                            fillMode: Image.PreserveAspectFit
                            source: slot.store.loaderIcon(slot.instance)
                        }

                        VynText {
                            Layout.fillWidth: true
                            Layout.minimumWidth: 0
                            text: {
                                const record = slot.instance || {}
                                const version = record.versionLabel ? String(record.versionLabel)
                                                                    : record.gameVersion ? String(record.gameVersion) : ""
                                return version + "  " + (record.loader ? String(record.loader) : "")
                            }
                            color: UiTheme.muted
                            font.pixelSize: UiTheme.fontSize(14)
                            elide: Text.ElideRight
                        }

                        VynButton {
                            objectName: "instance-revision-" + slot.instanceId
                            readonly property var pack: slot.sharedPack
                            visible: pack !== null && pack !== undefined
                            Layout.preferredHeight: 28
                            padding: 4
                            text: visible ? "r" + pack.revision : ""
                            glyph: visible && Number(pack.availableRevision) > Number(pack.revision) ? "refresh" : "layers"
                            hint: visible ? String(pack.name) + "\n" + slot.store.t("interface.revision") + " " + pack.revision : ""
                            enabled: !slot.store.busy
                            onClicked: slot.store.showSharedPackUpdates(slot.instance)
                        }
                    }
                }

                Rectangle {
                    x: 18
                    y: surface.c + 86
                    width: surface.w - 36
                    height: 1
                    visible: !slot.listMode
                    color: UiTheme.line
                }

                Item {
                    id: footer
                    x: slot.listMode ? surface.w - 204 : 18
                    y: slot.listMode ? Math.round((surface.h - 32) / 2) : surface.c + 91
                    width: slot.listMode ? 192 : surface.w - 28
                    height: 32
                    // A narrow card gives the play button's text up before the
                    // date: the button keeps its glyph and says its name on hover.
                    readonly property bool compactPlay: !slot.listMode && lastPlayedLabel.implicitWidth > footer.width - 164
                    readonly property real playX: footer.width - (compactPlay ? 100 : 164)

                    VynText {
                        id: lastPlayedLabel
                        objectName: "instance-last-played"
                        width: Math.max(0, footer.playX)
                        height: 32
                        visible: !slot.listMode
                        verticalAlignment: Text.AlignVCenter
                        color: UiTheme.muted
                        font.pixelSize: UiTheme.fontSize(14)
                        elide: Text.ElideRight
                        text: {
                            const played = slot.instance ? Number(slot.instance.lastPlayed) || 0 : 0
                            if (played <= 0)
                                return slot.store.t("ui.neverLaunched")
                            const locale = slot.store.hostEnv.translations
                            const language = locale ? String(locale.language) : ""
                            return Qt.formatDate(new Date(played * 1000), language === "en" ? "M/d/yyyy" : "dd.MM.yyyy")
                        }

                        HoverHandler { id: playedHover }

                        VynToolTip {
                            text: lastPlayedLabel.text
                            requested: playedHover.hovered && lastPlayedLabel.truncated
                        }
                    }

                    VynButton {
                        id: playButton
                        objectName: "instance-play-" + slot.instanceId
                        x: footer.playX
                        y: 1
                        width: footer.compactPlay ? 32 : 96
                        height: 30
                        padding: 4
                        text: footer.compactPlay ? "" : slot.store.t("common.play")
                        hint: footer.compactPlay ? slot.store.t("common.play") : ""
                        Accessible.name: slot.store.t("common.play")
                        glyph: "play"
                        primary: slot.selected
                        enabled: !slot.store.busy
                        onClicked: {
                            if (typeof slot.store.launchInstance === "function")
                                slot.store.launchInstance(slot.instance)
                        }
                        Keys.onPressed: event => {
                            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                                playButton.clicked()
                                event.accepted = true
                            }
                        }

                        background: ControlSurface {
                            radius: UiTheme.radius(9)
                            emphasized: playButton.primary
                            pressed: playButton.down
                            hovered: playButton.hovered
                            focused: playButton.visualFocus
                            opacity: slot.selected || playButton.hovered || playButton.visualFocus ? 1 : 0
                        }
                    }

                    VynButton {
                        objectName: "instance-manage-" + slot.instanceId
                        x: footer.width - 64
                        width: 32
                        height: 32
                        padding: 4
                        glyph: "mods"
                        hint: slot.store.t("instances.manage")
                        background: Item {}
                        onClicked: slot.openFromHere()
                    }

                    VynButton {
                        id: actionsButton
                        objectName: "instance-actions-" + slot.instanceId
                        x: footer.width - 28
                        width: 28
                        height: 32
                        padding: 2
                        glyph: "chevron-down"
                        hint: slot.store.t("interface.instanceActions")
                        background: Item {}
                        onClicked: slot.store.showInstanceMenu(slot.instance, actionsButton)
                    }
                }

                VynCheck {
                    id: selectionCheck
                    objectName: "instance-check-" + slot.instanceId
                    x: slot.listMode ? surface.c - 30 : surface.w - 38
                    y: 10
                    z: 2
                    visible: slot.store.librarySelecting || surface.hovered || slot.containsFocus
                    checked: slot.included
                    Accessible.name: slot.instance && slot.instance.name ? String(slot.instance.name) : ""
                    onSelectionRequested: range => slot.store.toggleLibraryInstance(slot.instance, range)
                }
            }
        }
    }
}
