pragma ComponentBehavior: Bound

import QtQuick

// Creates a heavy surface of the module on first use and hands it the store.
// Nothing is created, and nothing is looked up, until the owner sets active;
// deactivating destroys the surface. A component the module does not have
// keeps the loader inactive for good, silently: pages that are not built yet
// simply stay away.
Loader {
    id: loader

    property var store
    property string componentName: ""
    // How a name becomes a component; null asks the module. Tests hand in their own.
    property var componentFor: null
    // Whether the surface can be made: false once a lookup has found the
    // component missing. Openers call resolve() first, so that a missing
    // surface is never switched on.
    readonly property bool available: !lookup.missing
    // The surface, untyped: the loader knows its component only by name.
    readonly property var surface: item

    active: false

    // The surface closed: owners unload a dialog on it once it is idle.
    signal surfaceClosed()

    Connections {
        target: loader.item
        ignoreUnknownSignals: true
        function onClosed() { loader.surfaceClosed() }
    }

    QtObject {
        id: lookup
        property bool missing: false
        // The outcome of the one lookup, kept out of bindings.
        property var result: ({ done: false, found: false })
    }

    function find(): var {
        // Only a bare component name of this module, with or without ".qml":
        // never a path, so the name cannot reach outside the module's folder.
        const match = /^([A-Z][A-Za-z0-9]*)(\.qml)?$/.exec(componentName)
        if (!match) {
            if (componentName !== "")
                console.warn("SurfaceLoader: not a component of the module:", componentName)
            return null
        }
        // The module lookup reports a missing type in the component's status,
        // without a log line.
        const component = typeof componentFor === "function" ? componentFor(match[1])
                                                             : Qt.createComponent("VynLauncher", match[1])
        if (!component || component.status !== Component.Ready || String(component.url) === "")
            return null
        return component
    }

    // Looks the component up once and records it as the source.
    function look(): var {
        const result = lookup.result
        if (!result.done) {
            const component = find()
            result.done = true
            result.found = component !== null
            if (component)
                loader.setSource(component.url, { store: loader.store })
        }
        return result.found
    }

    // Whether the surface can be made, looking it up now if need be.
    function resolve(): var {
        const found = look()
        if (!found)
            lookup.missing = true
        return found
    }

    function settle(): void {
        lookup.missing = true
        if (active)
            active = false
    }

    onActiveChanged: {
        if (!active || look())
            return
        if (lookup.missing) {
            active = false
            return
        }
        // The first activation found nothing. Telling so on the next turn keeps
        // a binding that has just switched the loader on from being re-entered;
        // until then the loader holds nothing.
        Qt.callLater(function () {
            if (loader)
                loader.settle()
        })
    }
}
