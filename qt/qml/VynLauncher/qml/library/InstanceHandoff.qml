pragma ComponentBehavior: Bound

import QtQuick
import Vyn.Native
import VynLauncher

// Carries an instance's art between its library card and the banner of its
// page while the view switches. Three springs drive the art's corner and size;
// the destination is re-read on every presented frame until the art rests on
// it. The flying art is the layer's first visible child.
Item {
    id: handoff

    property Main store
    // The banner, or a stand-in with an artAnchor.
    property var banner: null
    property bool active: false
    property string instanceId: ""
    property string artwork: ""
    property var scene: null
    property int generation: 0
    property bool armed: false
    property Item destination: null
    property bool openingDestination: false

    objectName: "instance-handoff"
    z: 180
    visible: active
    enabled: false

    function corner(item: var): var {
        return item.mapToItem(handoff.parent, 0, 0)
    }

    function aim(x: var, y: var, size: var): void {
        travelX.target = x
        travelY.target = y
        travelSize.target = size
    }

    function snap(): void {
        travelX.snap()
        travelY.snap()
        travelSize.snap()
    }

    function move(source, instance, opening) {
        if (!source || !instance) {
            if (opening) {
                // The instance asked for, not whatever happens to be current.
                if (instance)
                    store.selectInstance(instance)
                store.openDetail()
            } else {
                store.restoreLibrary()
            }
            return
        }
        const from = corner(source)
        generation += 1
        const expected = generation
        const id = String(instance.id)
        const inTheAir = active && instanceId === id
        armed = false
        destination = null
        openingDestination = opening
        instanceId = id
        artwork = store.icon(instance)
        scene = instance.iconScene ? instance.iconScene : null
        if (!inTheAir) {
            active = false
            aim(from.x, from.y, source.width)
            snap()
        }
        active = true
        if (opening) {
            store.selectInstance(instance)
            store.openDetail()
        } else {
            store.restoreLibrary()
        }
        Qt.callLater(function () {
            if (generation !== expected)
                return
            const target = opening ? (banner ? banner.artAnchor : null) : store.cardArt(instanceId)
            if (!target) {
                active = false
                return
            }
            destination = target
            const place = corner(target)
            aim(place.x, place.y, target.width)
            armed = true
            if (!UiMotion.enabled) {
                snap()
                active = false
            } else {
                rest()
            }
        })
    }

    function cancel(): void {
        generation += 1
        armed = false
        active = false
        destination = null
        snap()
    }

    function rest(): void {
        if (!armed || !active)
            return
        if (openingDestination && banner && banner.animating === true)
            return
        const close = spring => Math.abs(spring.value - spring.target) < 0.25
        if (close(travelX) && close(travelY) && close(travelSize))
            active = false
    }

    function trackDestination(): void {
        if (!active || !armed)
            return
        // A destination destroyed in flight reads as null.
        if (!destination) {
            cancel()
            return
        }
        const place = corner(destination)
        aim(place.x, place.y, destination.width)
        rest()
    }

    onDestinationChanged: {
        if (destination === null && armed && active)
            cancel()
    }

    Connections {
        target: handoff.Window.window
        enabled: handoff.active
        function onFrameSwapped() { handoff.trackDestination() }
    }

    SelectionSpring {
        id: travelX
        enabled: UiMotion.enabled
        onValueChanged: handoff.rest()
    }
    SelectionSpring {
        id: travelY
        enabled: UiMotion.enabled
        onValueChanged: handoff.rest()
    }
    SelectionSpring {
        id: travelSize
        enabled: UiMotion.enabled
        target: 96
        onValueChanged: handoff.rest()
    }

    InstanceArtwork {
        objectName: "instance-handoff-art"
        x: travelX.value
        y: travelY.value
        width: travelSize.value
        height: travelSize.value
        store: handoff.store
        source: handoff.artwork
        scene: handoff.scene
        transparentBackground: handoff.scene !== null
    }
}
