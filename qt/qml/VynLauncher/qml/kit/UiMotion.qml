pragma Singleton
pragma ComponentBehavior: Bound
import QtQuick
import VynLauncher

// How the interface moves: whether animation runs, the chosen profile and the
// standard timings that controls bind to.
QtObject {
    id: motion

    property bool enabled: true

    readonly property string profile: {
        const style = UiTheme.appearance.motionStyle
        return style === undefined || style === null || style === "" ? "calm" : String(style)
    }
    readonly property bool spring: profile === "spring"
    readonly property bool minimal: profile === "minimal"
    readonly property int response: !enabled ? 0 : minimal ? 70 : 120
    readonly property int release: !enabled ? 0 : minimal ? 90 : spring ? 260 : 160
    readonly property real pressDepth: minimal ? 0 : 1
    readonly property real selectionStiffness: spring ? 480 : 640
    readonly property real selectionDamping: spring ? 30 : 51
    readonly property var settleCurve: [0.23, 1, 0.32, 1, 1, 1]

    function duration(base: int): int {
        if (!enabled)
            return 0
        return minimal ? Math.min(base, 90) : base
    }
}
