.pragma library

// Capture scenes: what the window opens for a self-check's screenshot once the
// current instance's files have arrived.

function filesArrived(store) {
    if (store.hostEnv.captureName === "" || store.captureSceneStarted)
        return
    // On the next turn: files can change while the window is still being made,
    // before its loaders can create anything.
    Qt.callLater(store.startCaptureScene)
}

function startScene(store) {
    const name = store.hostEnv.captureName
    if (name === "" || store.captureSceneStarted)
        return
    if (name === "import") {
        const dialog = store.ensureImportDialog()
        if (!dialog)
            return
        store.captureSceneStarted = true
        dialog.open()
    }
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
