pragma ComponentBehavior: Bound

import QtQuick

// The lines a capture run writes beside its picture, for the self-checks to
// read: the window, the recent servers' messages, the review state and the
// task dock's material.
QtObject {
    id: report

    required property var store
    required property string page

    function log(tag: var, value: var): void {
        console.info(tag + JSON.stringify(value))
    }

    function motdGeometry(item, found) {
        if (!item)
            return found
        if (item.objectName === "server-motd" && typeof item.captureGeometry === "function")
            found.push(item.captureGeometry())
        for (const child of item.children)
            motdGeometry(child, found)
        return found
    }

    function windowState(): void {
        const flags = store.flags
        log("QT_CAPTURE_WINDOW ", {
            offdesktop: store.hostEnv.offDesktop, x: store.x, y: store.y, width: store.width, height: store.height,
            active: store.active, inputTransparent: (flags & Qt.WindowTransparentForInput) !== 0,
            noFocus: (flags & Qt.WindowDoesNotAcceptFocus) !== 0
        })
        if (page === "library")
            log("QT_RECENT_MOTD ", motdGeometry(store.contentItem, []))
    }

    function reviewState(): void {
        const firstRun = store.surfaces.firstRun
        const updater = store.updater
        const intro = store.launcherIntro
        const offer = updater ? updater.offer : null
        log("QT_REVIEW_STATE ", {
            mode: page, displayedStep: firstRun && firstRun.displayedStep !== undefined ? firstRun.displayedStep : 0,
            launching: store.launching === true, stage: store.progress && store.progress.stage ? String(store.progress.stage) : "",
            updateVersion: offer && offer.version ? String(offer.version) : "",
            updateChecking: updater ? updater.checking === true : false,
            updateStatus: updater && updater.status ? String(updater.status) : "",
            running: store.running === true,
            introVisible: intro ? intro.visible === true : false, introElapsed: intro ? intro.elapsed : 0,
            introReduced: intro ? intro.reduced === true : false
        })
    }

    function materialLine(): void {
        const dock = store.taskDock
        log("QT_TASK_MATERIAL ", {
            api: dock && dock.GraphicsInfo ? dock.GraphicsInfo.api : -1,
            enabled: dock ? dock.glassEnabled === true : false, ready: dock ? dock.opticalReady === true : false,
            failed: dock ? dock.shaderFailed === true : false,
            osTransparency: store.hostEnv.motion ? store.hostEnv.motion.transparencyAllowed === true : false,
            diagnostic: dock && dock.diagnosticOptics !== undefined ? dock.diagnosticOptics : null,
            cpu: store.hostEnv.bridge ? store.hostEnv.bridge.softwareRenderer === true : false
        })
    }
}
