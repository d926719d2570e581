import QtQuick
import VynLauncher

// Creates a heavy surface of the module on first use and hands it the store.
// Nothing is created until the owner sets active; deactivating destroys it.
Loader {
    id: loader

    property var store
    property string componentName: ""

    active: false

    Component.onCompleted: {
        // Only a bare component name of this module, with or without ".qml":
        // never a path, so the name cannot reach outside the module's folder.
        const match = /^([A-Z][A-Za-z0-9]*)(\.qml)?$/.exec(componentName)
        if (!match) {
            if (componentName !== "")
                console.warn("SurfaceLoader: not a component of the module:", componentName)
            return
        }
        loader.setSource(Qt.resolvedUrl(match[1] + ".qml"), { store: loader.store })
    }
}
