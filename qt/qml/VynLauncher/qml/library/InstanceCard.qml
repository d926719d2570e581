pragma ComponentBehavior: Bound

import QtQuick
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

    function releaseEntrance(): void {
        if (!entranceCounted)
            return
        entranceCounted = false
        if (store)
            store.pendingEntrances -= 1
    }

    function settleEntrance(): void {
        const card = loader.item as InstanceCardBody
        if (card)
            card.settleEntrance()
        else
            releaseEntrance()
    }

    // Puts away the card surface of a body that goes: one being dragged lives in
    // the overlay and would stay there. Called when the loader lets go of the
    // body, and by the host when the row leaves the list (the host may clear
    // the slot's context before deleting it, after which no handler of it runs).
    function retireBody(): void {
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

    function openFromHere(): void {
        if (typeof store.openInstanceFrom === "function")
            store.openInstanceFrom(slot, instance)
    }

    width: 280
    height: listMode ? coverHeight + 2 : coverHeight + 126
    activeFocusOnTab: true
    Accessible.role: Accessible.ListItem
    Accessible.name: instance && instance.name ? String(instance.name) : ""
    objectName: "instance-slot-" + instanceId

    InstanceCardLink {
        id: internal
    }

    Keys.onPressed: event => {
        const alt = (event.modifiers & Qt.AltModifier) !== 0
        if (event.key === Qt.Key_Space) {
            store.library.selection.toggle(instance, (event.modifiers & Qt.ShiftModifier) !== 0)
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
            const card = loader.item as InstanceCardBody
            if (entering) {
                slot.store.pendingEntrances += 1
                slot.entranceCounted = true
                card.enter()
            } else {
                card.settleEntrance()
            }
            slot.revealed = true
            if (page)
                page.markShown(slot.instanceId)
        }
    }

    DropArea {
        id: dropArea

        property bool accepting: false

        function fromCard(source: var): var {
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
            slot.store.library.order.moveInstance(source.instanceId, slot.instanceId)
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

    // The body reads the slot's state; what it changes of the slot it asks for.
    Component {
        id: body

        InstanceCardBody {
            slot: slot
            link: internal
            store: slot.store
            instance: slot.instance
            instanceId: slot.instanceId
            ordinal: slot.ordinal
            cover: slot.coverHeight
            listMode: slot.listMode
            composed: slot.composed
            appearance: slot.appearance
            tint: slot.tint
            included: slot.included
            selected: slot.selected
            containsFocus: slot.containsFocus
            dragging: slot.dragging
            carried: slot.carried
            sharedPack: slot.sharedPack
            onDragToggled: active => slot.dragging = active
            onEntranceReleased: slot.releaseEntrance()
            onOpenRequested: slot.openFromHere()
        }
    }
}
