pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Effects
import VynLauncher
import "IntroMotion.js" as Motion

// The two-second intro over the window: the logo mark assembles from its three
// letters while sprites burst out of them, then everything dissolves. The clock
// is wall time, so a slow or stalled renderer shortens nothing but the frames;
// a deadline ends the run on time even when no frame arrives.
FocusScope {
    id: intro

    required property var store

    property bool waiting: false
    property bool reduced: false
    property real started: 0
    property real elapsed: 0
    property int sounded: 0
    property bool burstPlayed: false
    property real reviewTime: -1
    property Item returnFocus: null

    readonly property bool sceneLoaded: sceneLoader.status === Loader.Ready && sceneLoader.item !== null
    readonly property real exitProgress: Motion.exitProgress(elapsed)
    readonly property real fade: (1 - exitProgress) * (1 - exitProgress)
    readonly property real logoWidth: Motion.logoWidth(width)
    readonly property real ratio: logoWidth / Motion.logoSourceWidth
    readonly property var cuts: Motion.cuts
    readonly property var items: Motion.items

    readonly property string assets: {
        const bridge = store && store.hostEnv ? store.hostEnv.bridge : null
        return bridge && bridge.assets ? String(bridge.assets) : ""
    }
    readonly property string logoSource: assets === "" ? "" : assets + "logo-mark.png"

    signal finished()

    objectName: "launcher-intro"
    z: 2000
    x: 0
    y: 40
    width: parent ? parent.width : 0
    height: parent ? Math.max(0, parent.height - 40) : 0
    clip: true
    visible: false
    opacity: 1 - exitProgress

    function sounds(): var {
        return store && store.hostEnv ? store.hostEnv.sounds : null
    }

    function clamp(value: var): var { return Motion.clamp(value) }
    function bounce(value: var, lo: var, hi: var): var { return Motion.bounce(value, lo, hi) }

    function begin(): void {
        // A replay keeps the focus of the first run: the focus is inside the
        // intro by now, and it hides with the run.
        const focused = store.activeFocusItem
        if (!visible || !isInside(focused))
            returnFocus = focused
        reduced = !UiMotion.enabled
        // The previous run's deadline would cut this one short.
        deadline.stop()
        elapsed = reviewTime >= 0 ? reviewTime : 0
        sounded = 0
        burstPlayed = false
        waiting = true
        visible = true
        forceActiveFocus(Qt.OtherFocusReason)
        if (reduced)
            startClock()
        else
            checkStage()
    }

    function isInside(item: var): bool {
        for (let node = item; node; node = node.parent) {
            if (node === intro)
                return true
        }
        return false
    }

    function startClock(): void {
        if (!visible || !waiting)
            return
        const audio = sounds()
        if (!reduced && audio)
            audio.prepareIntro()
        waiting = false
        started = Date.now()
        if (reviewTime < 0) {
            deadline.interval = reduced ? 200 : 1950
            deadline.restart()
        }
    }

    function advance(now: var): void {
        if (!visible || waiting || reviewTime >= 0)
            return
        elapsed = (now - started) / 1000
        // Before the sounds: the step that ends the run plays none.
        if (elapsed >= (reduced ? Motion.reducedLength : Motion.runLength)) {
            finish()
            return
        }
        if (reduced)
            return
        const audio = sounds()
        while (sounded < Motion.letterCues.length && elapsed >= sounded * Motion.cueSpacing) {
            const cue = Motion.letterCues[sounded]
            sounded += 1
            if (audio)
                audio.intro(cue)
        }
        if (elapsed >= Motion.burstAt && !burstPlayed) {
            burstPlayed = true
            if (audio)
                audio.intro("burst")
        }
    }

    function finish(): void {
        if (!visible)
            return
        visible = false
        waiting = false
        deadline.stop()
        const audio = sounds()
        if (audio)
            audio.stopIntro()
        const target = returnFocus
        if (target && target.visible && target.enabled)
            target.forceActiveFocus(Qt.OtherFocusReason)
        returnFocus = null
        finished()
    }

    function handleKey(event: var): void {
        if (event.key === Qt.Key_Escape) {
            event.accepted = true
            finish()
        } else if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
            event.accepted = true
            if (skipLoader.item)
                skipLoader.item.forceActiveFocus(Qt.TabFocusReason)
        }
    }

    Keys.onPressed: (event) => intro.handleKey(event)

    Timer {
        id: deadline
        repeat: false
        onTriggered: intro.finish()
    }

    Timer {
        id: imageWait
        interval: 3000
        running: intro.visible && intro.waiting
        onTriggered: intro.finish()
    }

    Connections {
        target: UiMotion
        function onEnabledChanged() {
            if (!UiMotion.enabled && intro.visible)
                intro.finish()
        }
    }

    Connections {
        target: intro.store
        ignoreUnknownSignals: true
        function onActiveChanged() { intro.catchUp() }
        function onVisibleChanged() { intro.catchUp() }
    }

    function checkStage(): void {
        const scene = sceneLoader.scene
        if (scene)
            scene.checkReady()
    }

    function catchUp(): void {
        if (visible && !waiting)
            advance(Date.now())
    }

    Loader {
        id: sceneLoader
        // Made from the file's own stage component, whose type has no name.
        readonly property var scene: item
        anchors.fill: parent
        active: intro.visible
        sourceComponent: stage
    }

    Component {
        id: stage

        Item {
            id: stageItem

            function checkReady(): void {
                if (!intro.visible)
                    return
                if (logo.status === Image.Error) {
                    intro.finish()
                    return
                }
                if (intro.reduced) {
                    intro.startClock()
                    return
                }
                if (logo.status !== Image.Ready || preload.count !== intro.items.length)
                    return
                for (let i = 0; i < intro.items.length; ++i) {
                    const sprite = preload.itemAt(i)
                    if (!sprite)
                        return
                    if (sprite.status === Image.Error) {
                        intro.finish()
                        return
                    }
                    if (sprite.status !== Image.Ready)
                        return
                }
                intro.startClock()
            }

            // Several picture changes in one turn need only one check; none
            // runs inside the stage's own creation.
            function checkLater(): void { Qt.callLater(intro.checkStage) }

            Component.onCompleted: checkLater()

            MultiEffect {
                y: -40
                width: intro.store.width
                height: intro.store.height
                source: intro.store.backdropSource
                blurEnabled: true
                blur: 1
                blurMax: 54
                autoPaddingEnabled: false
            }

            Rectangle {
                anchors.fill: parent
                color: UiTheme.light ? "#b3f4f6fa" : "#88030407"
            }

            // Nothing behind the intro is clicked or scrolled while it shows.
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
                onWheel: (wheel) => { wheel.accepted = true }
            }

            Image {
                id: logo
                visible: false
                asynchronous: false
                smooth: false
                source: intro.logoSource
                onStatusChanged: stageItem.checkLater()
            }

            Repeater {
                id: preload
                model: intro.reduced ? [] : intro.items
                onItemAdded: stageItem.checkLater()

                Image {
                    required property string modelData
                    visible: false
                    asynchronous: false
                    smooth: false
                    source: intro.assets === "" ? "" : intro.assets + "intro/" + modelData + ".png"
                    onStatusChanged: stageItem.checkLater()
                }
            }

            Image {
                objectName: "intro-still-logo"
                visible: intro.reduced
                anchors.centerIn: parent
                width: 448
                height: 448 * Motion.logoSourceHeight / Motion.logoSourceWidth
                asynchronous: false
                smooth: false
                source: intro.reduced ? intro.logoSource : ""
            }

            Repeater {
                model: intro.reduced ? 0 : Motion.shardCount

                Image {
                    required property int index
                    readonly property var shape: Motion.shard(index, intro.elapsed, intro.width, intro.height)
                    objectName: "intro-shard"
                    visible: shape.age >= 0 && !intro.waiting
                    x: shape.x - width / 2
                    y: shape.y - height / 2
                    width: shape.size
                    height: shape.size
                    rotation: shape.rotation
                    opacity: shape.opacity
                    asynchronous: false
                    smooth: false
                    source: intro.assets === "" ? "" : intro.assets + "intro/" + shape.item + ".png"
                }
            }

            Repeater {
                model: intro.reduced ? 0 : 3

                Image {
                    required property int index
                    readonly property var shape: Motion.slice(index, intro.elapsed, intro.width, intro.height)
                    objectName: "intro-slice"
                    visible: shape.entry > 0 && !intro.waiting
                    x: shape.x - width / 2
                    y: shape.y - height / 2
                    width: shape.width
                    height: shape.height
                    scale: shape.scale
                    rotation: shape.rotation
                    opacity: shape.opacity
                    asynchronous: false
                    smooth: false
                    source: intro.logoSource
                    sourceSize: Qt.size(Motion.logoSourceWidth, Motion.logoSourceHeight)
                    sourceClipRect: Qt.rect(shape.sourceX, 0, shape.sourceWidth, Motion.logoSourceHeight)
                }
            }

            Rectangle {
                anchors.fill: parent
                color: "#e6f8ff"
                visible: intro.exitProgress > 0
                opacity: 0.05 * Math.pow(1 - intro.exitProgress, 5)
            }

            FrameAnimation {
                running: intro.visible && !intro.waiting && !intro.reduced && intro.store.visible
                         && intro.reviewTime < 0
                onTriggered: intro.advance(Date.now())
            }
        }
    }

    // Made with the run, like the stage: its label is the first text of the
    // window, which the first frame need not wait for.
    Loader {
        id: skipLoader
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 28
        anchors.bottomMargin: 24
        active: intro.visible
        sourceComponent: skipButton
    }

    Component {
        id: skipButton

        VynButton {
            id: skip
            objectName: "intro-skip"
            width: 40
            height: 30
            padding: 0
            text: "Esc"
            hint: intro.store ? intro.store.t("interface.skipIntro") : ""
            Accessible.name: hint
            uiSoundCue: "off"
            Keys.priority: Keys.BeforeItem
            Keys.onPressed: (event) => intro.handleKey(event)
            onClicked: intro.finish()

            contentItem: VynText {
                text: "Esc"
                color: "#777777"
                font.pixelSize: UiTheme.fontSize(12)
                font.weight: Font.Normal
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }

            // Fixed colours: the button sits on the intro's own tint in every theme.
            background: Rectangle {
                radius: 5
                color: skip.hovered ? "#111111" : "#080808"
                border.color: skip.activeFocus ? UiTheme.accent : "#242424"
            }
        }
    }
}
