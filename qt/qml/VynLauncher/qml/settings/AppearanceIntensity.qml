pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The backdrop's brightness: its figure over a slider that shows the working
// value and reports each move and the release.
ColumnLayout {
    id: brightness

    required property Main store
    required property int intensity
    required property bool backgroundOff

    signal adjusted(int value, bool pressed)
    signal released()

    spacing: 6

    RowLayout {
        Layout.fillWidth: true

        VynText {
            Layout.fillWidth: true
            text: brightness.store ? brightness.store.t("interface.backgroundBrightness") : ""
            textFormat: Text.PlainText
            font.pixelSize: UiTheme.fontSize(16)
        }

        VynText {
            objectName: "settings-background-intensity-value"
            text: brightness.intensity + "%"
            textFormat: Text.PlainText
            font.pixelSize: UiTheme.fontSize(16)
        }
    }

    VynSlider {
        id: slider
        objectName: "settings-background-intensity"
        Layout.fillWidth: true
        from: 0
        to: 100
        stepSize: 5
        enabled: !brightness.backgroundOff
        Accessible.name: brightness.store ? brightness.store.t("interface.backgroundBrightness") : ""

        onMoved: brightness.adjusted(Math.round(value), pressed)
        onPressedChanged: {
            if (!pressed)
                brightness.released()
        }
    }

    // The slider shows the working value, also after the store has replaced it.
    Binding {
        target: slider
        property: "value"
        value: brightness.intensity
    }
}
