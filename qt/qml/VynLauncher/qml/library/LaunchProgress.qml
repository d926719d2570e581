pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "LaunchProgress.js" as Progress

// What the core is doing while a game is prepared: stage, bar, file, bytes and
// speed, file count, stage clock, time left and the last stages. It only reads
// its two inputs; the clock and the bar's motion run only while it is seen.
ColumnLayout {
    id: strip

    property var value: ({})
    property bool active: false
    readonly property bool presenting: active && visible && Window.window !== null && Window.window.visible
                                       && Window.window.active

    property string stage: ""
    property list<string> stages: []
    property real stageAt: Date.now()
    property real sampledAt: 0
    property real sampledBytes: 0
    property real speed: 0
    property int elapsed: 0
    readonly property real ratio: Progress.ratio(value)
    readonly property string detail: Progress.detail(value)
    readonly property int remaining: Progress.remaining(value, speed)

    // The store, for the texts and the number format.
    property Main store: null
    // An object whose now() gives the time; tests hand in their own.
    property var clock: null

    function now(): var {
        return clock ? clock.now() : Date.now()
    }

    function number(amount: var): var {
        const locale = store && store.hostEnv ? store.hostEnv.translations : null
        return Progress.number(amount, Qt.locale(locale ? String(locale.language) : ""))
    }
    function mb(amount: var): var {
        return Progress.mb(amount, store?.t("copy.api.mbSuffix") ?? "")
    }

    function apply(next: var): void {
        stage = next.stage
        stages = next.stages
        stageAt = next.stageAt
        sampledAt = next.sampledAt
        sampledBytes = next.sampledBytes
        speed = next.speed
        elapsed = next.elapsed
    }
    function current(): var {
        return { stage: stage, stages: stages, stageAt: stageAt, sampledAt: sampledAt,
                 sampledBytes: sampledBytes, speed: speed, elapsed: elapsed }
    }
    function sample(): void {
        const state = current()
        const next = Progress.sample(state, value, now())
        if (next !== state)
            apply(next)
    }

    spacing: 8
    onValueChanged: sample()
    onActiveChanged: {
        if (!active)
            return
        apply(Progress.begin(now()))
        sample()
    }
    onPresentingChanged: {
        if (presenting)
            elapsed = Progress.elapsed(stageAt, now())
    }
    onRatioChanged: {
        if (ratio >= 0)
            fill.x = 0
    }

    Timer {
        objectName: "launch-progress-clock"
        interval: 1000
        repeat: true
        running: strip.presenting
        onTriggered: strip.elapsed = Progress.elapsed(strip.stageAt, strip.now())
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        PixelLoader {
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
            dotSize: 4
            dotGap: 3
            active: strip.active
        }
        VynText {
            Layout.fillWidth: true
            text: strip.value && strip.value.stage ? String(strip.value.stage) : strip.store?.t("copy.launchProgress.preparingGame") ?? ""
            font.weight: 550
            font.pixelSize: UiTheme.fontSize(15)
            elide: Text.ElideRight
        }
        VynText {
            objectName: "launch-progress-percent"
            visible: strip.ratio >= 0
            text: Progress.percent(strip.ratio)
            font.weight: 650
            font.pixelSize: UiTheme.fontSize(15)
        }
    }

    Rectangle {
        id: track
        objectName: "launch-progress-track"
        Layout.fillWidth: true
        Layout.preferredHeight: 6
        radius: 3
        color: UiTheme.line
        clip: true

        Rectangle {
            id: fill
            objectName: "launch-progress-fill"
            height: 6
            radius: 3
            color: UiTheme.accent
            width: track.width * (strip.ratio < 0 ? 0.28 : Progress.clamp(strip.ratio))
        }

        SequentialAnimation {
            objectName: "launch-progress-indeterminate"
            running: strip.presenting && strip.ratio < 0 && UiMotion.enabled
            loops: Animation.Infinite
            NumberAnimation {
                target: fill
                property: "x"
                to: Math.max(0, strip.width - fill.width)
                duration: 900
                easing.type: Easing.InOutSine
            }
            NumberAnimation {
                target: fill
                property: "x"
                to: 0
                duration: 900
                easing.type: Easing.InOutSine
            }
        }
    }

    RowLayout {
        objectName: "launch-progress-detail-row"
        Layout.fillWidth: true
        visible: strip.detail !== "" || Progress.num(strip.value ? strip.value.totalBytes : 0) > 0 || strip.speed > 0
        spacing: 10

        VynText {
            Layout.fillWidth: true
            text: strip.detail
            color: UiTheme.muted
            font.pixelSize: 14
            elide: Text.ElideMiddle
        }
        VynText {
            objectName: "launch-progress-bytes"
            color: UiTheme.muted
            font.pixelSize: 14
            text: {
                let shown = ""
                // Below a tenth of a megabyte both sides would read 0.0: no sizes to tell.
                const total = Progress.num(strip.value ? strip.value.totalBytes : 0)
                if (total >= 0.05 * 1048576)
                    shown = strip.mb(strip.value.transferred) + " / " + strip.mb(strip.value.totalBytes)
                if (strip.speed > 0)
                    shown += " — " + strip.mb(strip.speed) + (strip.store?.t("copy.launchProgress.s") ?? "")
                return shown
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 20

        Row {
            visible: Progress.num(strip.value ? strip.value.total : 0) > 1
            spacing: 7
            Glyph { name: "file"; size: 14; anchors.verticalCenter: parent.verticalCenter }
            VynText {
                objectName: "launch-progress-files"
                color: UiTheme.muted
                font.pixelSize: 14
                text: strip.number(strip.value ? strip.value.done : 0) + " " + (strip.store?.t("interface.of") ?? "") + " "
                      + strip.number(strip.value ? strip.value.total : 0) + " "
                      + (strip.store?.requests?.plural("copy.launchProgress.filesOf", strip.value ? Number(strip.value.total) || 0 : 0) ?? "")
            }
        }
        Row {
            spacing: 7
            Glyph { name: "clock"; size: 14; anchors.verticalCenter: parent.verticalCenter }
            VynText {
                objectName: "launch-progress-elapsed"
                color: UiTheme.muted
                font.pixelSize: 14
                text: strip.elapsed + " " + (strip.store?.t("interface.sInThisStage") ?? "")
            }
        }
        VynText {
            objectName: "launch-progress-remaining"
            visible: strip.remaining >= 0
            color: UiTheme.muted
            font.pixelSize: 14
            text: (strip.store?.t("interface.remaining") ?? "") + " " + strip.remaining + " " + (strip.store?.t("interface.s") ?? "")
        }
        Item { Layout.fillWidth: true }
    }

    Flow {
        objectName: "launch-progress-trail"
        Layout.fillWidth: true
        visible: strip.stages.length > 1
        spacing: 12

        Repeater {
            model: strip.stages

            Row {
                id: stageRow
                required property int index
                required property string modelData
                readonly property bool last: index === strip.stages.length - 1
                spacing: 6
                Glyph {
                    name: stageRow.last ? "arrow" : "check"
                    size: 14
                    color: stageRow.last ? UiTheme.text : UiTheme.muted
                    anchors.verticalCenter: parent.verticalCenter
                }
                VynText {
                    text: stageRow.modelData
                    color: stageRow.last ? UiTheme.text : UiTheme.muted
                    font.pixelSize: 14
                }
            }
        }
    }
}
