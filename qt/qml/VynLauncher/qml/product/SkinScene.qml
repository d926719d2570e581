pragma ComponentBehavior: Bound

import QtQuick
import Vyn.Native
import VynLauncher

// The player's turning 3D figure. One scene serves the home and the profile
// page; it fetches a name's skin only while active and drops late answers.
Item {
    id: scene

    property Main store
    // The host's objects, through the store.
    readonly property StoreHost hostEnv: store && store.hostEnv ? store.hostEnv : null
    property string name: ""
    property bool active: false
    property bool compact: false
    readonly property string defaultTexture: (hostEnv && hostEnv.bridge ? String(hostEnv.bridge.assets) : "") + "skin.png"
    property string texture: defaultTexture
    property bool slim: false
    // Every new request and every deactivation is a new round, which detaches
    // the answer still on its way.
    property alias generation: requests.round
    property int pendingRequest: 0
    readonly property RequestScope requests: RequestScope {
        id: requests
        router: scene.store && scene.store.requests ? scene.store.requests : null
        onSettled: {
            scene.pendingRequest = 0
            scene.loading = false
        }
    }
    property bool loading: false
    readonly property bool settled: !loading
    property string loadedName: ""
    readonly property Item model: figure
    readonly property bool swinging: swing.running
    readonly property bool reducedMotion: !!hostEnv && !!hostEnv.motion && hostEnv.motion.reduced === true

    function releaseRequest(): void {
        if (pendingRequest !== 0)
            requests.detach(pendingRequest)
        pendingRequest = 0
    }

    function reviewSkin(): var {
        // The review run's fixture, which the store does not forward.
        const reviewing = !!hostEnv && hostEnv.captureName.startsWith("vyn-")
        if (!reviewing || typeof captureReviewResult !== "object" || captureReviewResult === null) // qmllint disable unqualified
            return null
        const skin = captureReviewResult.skin // qmllint disable unqualified
        return skin !== undefined && skin !== null ? skin : null
    }

    function refresh(): var {
        releaseRequest()
        if (loadedName === name && texture !== defaultTexture)
            return
        requests.next()
        if (loadedName !== name) {
            texture = defaultTexture
            slim = false
            loadedName = ""
        }
        loading = false
        if (!active || !requests.router || name.length < 3)
            return
        const fixture = reviewSkin()
        if (fixture) {
            texture = fixture.data ? String(fixture.data) : defaultTexture
            slim = !!fixture.slim
            loadedName = name
            return
        }
        loading = true
        pendingRequest = requests.request("skin", { name: name }, function (value) {
            if (value && value.data) {
                texture = String(value.data)
                slim = !!value.slim
                loadedName = name
            }
        }, function () {})
    }

    // Values handed in at creation are not changes: completion refreshes once.
    QtObject {
        id: life
        property bool completed: false
    }

    Component.onCompleted: {
        life.completed = true
        refresh()
    }
    onNameChanged: if (life.completed) refresh()
    onActiveChanged: {
        if (!life.completed)
            return
        if (active) {
            refresh()
            return
        }
        releaseRequest()
        requests.next()
        loading = false
    }

    SkinModel {
        id: figure
        objectName: "vyn-character-model"
        width: Math.min(400, scene.width)
        height: width * 470 / 420
        x: (scene.width - width) / 2
        y: scene.compact ? (scene.height - height) / 2 : 0
        visible: scene.active
        source: scene.texture
        slim: scene.slim
    }

    // The idle limb swing runs only where it can be seen and motion is wanted.
    Timer {
        id: swing
        interval: 50
        repeat: true
        running: scene.active && scene.visible && scene.Window.window !== null && scene.Window.active
                 && UiMotion.enabled && !scene.reducedMotion
                 && !(scene.store && scene.store.settings && scene.store.settings.skinAnimation === false)
        onTriggered: figure.phase += 0.05
    }

    MouseArea {
        id: turning
        anchors.fill: figure
        enabled: scene.active
        cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
        property real lastX: 0
        property real lastY: 0
        onPressed: mouse => {
            lastX = mouse.x
            lastY = mouse.y
        }
        onPositionChanged: mouse => {
            if (!pressed)
                return
            figure.yaw += (mouse.x - lastX) * 0.6
            figure.pitch += (mouse.y - lastY) * 0.6
            lastX = mouse.x
            lastY = mouse.y
        }
    }
}
