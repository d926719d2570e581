pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The head row of the updates: recovery, where updates come from, what they
// are measured against, and the check.
RowLayout {
    id: bar

    required property Main store
    required property string mode
    required property string context
    required property bool busy
    required property bool canRecover
    required property bool canCheck

    signal recoveryRequested()
    signal modeRequested(string value)
    signal checkRequested()

    spacing: 10

    VynButton {
        objectName: "pack-recovery"
        glyph: "clock"
        text: bar.store.t("recovery.title")
        enabled: bar.canRecover
        onClicked: bar.recoveryRequested()
    }
    Repeater {
        model: [
            { mode: "catalog", glyph: "mods", textKey: "navigation.catalog" },
            { mode: "channel", glyph: "refresh", textKey: "interface.fromAuthor" }
        ]

        VynButton {
            required property var modelData
            objectName: "pack-tab-" + modelData.mode
            glyph: modelData.glyph
            text: bar.store.t(modelData.textKey)
            selected: bar.mode === modelData.mode
            enabled: !bar.busy
            onClicked: bar.modeRequested(modelData.mode)
        }
    }
    Item { Layout.fillWidth: true }
    VynText {
        objectName: "pack-context"
        horizontalAlignment: Text.AlignRight
        color: UiTheme.muted
        font.pixelSize: UiTheme.fontSize(16)
        text: bar.context
    }
    VynButton {
        objectName: "pack-check"
        glyph: "refresh"
        text: bar.store.t("ui.check")
        enabled: bar.canCheck
        onClicked: bar.checkRequested()
    }
}
