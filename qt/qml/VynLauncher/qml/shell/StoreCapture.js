.pragma library

// Capture scenes: what the window opens for a self-check's screenshot once the
// current instance's files have arrived.

function filesArrived(store) {
    if (store.hostEnv.captureName === "" || store.captureSceneStarted)
        return
    // Only the core's answer for the current instance: a snapshot swapped in
    // on selection is not it.
    const current = store.current
    if (!current || !Object.prototype.hasOwnProperty.call(store.fileSnapshots, String(current.id)))
        return
    // On the next turn: files can change while the window is still being made,
    // before its loaders can create anything.
    Qt.callLater(store.startCaptureScene)
}

function startScene(store) {
    const name = store.hostEnv.captureName
    if (name === "" || store.captureSceneStarted)
        return
    if (name === "inspector") {
        openInspector(store)
        return
    }
    if (name === "import") {
        const dialog = store.ensureImportDialog()
        if (!dialog)
            return
        store.captureSceneStarted = true
        dialog.open()
    }
}

// At the library heading's launch-settings button.
function openInspector(store) {
    const button = named(store.contentItem, "library-launch-settings")
    const inspector = button ? store.ensureLaunchInspector() : null
    if (!inspector)
        return
    store.captureSceneStarted = true
    inspector.openAt(button)
}

function named(root, objectName) {
    if (!root)
        return null
    if (root.objectName === objectName)
        return root
    for (const child of root.children || []) {
        const found = named(child, objectName)
        if (found)
            return found
    }
    return null
}

// The import scene is ready once a scan has listed something.
function importCandidatesChanged(store, dialog) {
    if (store.hostEnv.captureName !== "import" || !dialog || dialog.candidates.length === 0)
        return
    store.capturePending = true
    store.update()
}

function inspectorSettled(store) {
    if (store.hostEnv.captureName !== "inspector")
        return
    store.capturePending = true
    store.update()
}
