pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The preview beside the switches; too narrow for both side by side, the
// switches go below the preview.
Item {
    id: overview

    required property Main store
    required property var options
    required property var switches
    required property string artSource
    required property string detailsText
    required property string stateText
    required property string elapsedText
    required property string statusKey
    readonly property bool stacked: width < 640

    signal switchRequested(string key, bool wanted)

    implicitHeight: stacked ? rpcOptions.y + rpcOptions.implicitHeight
                            : Math.max(previewFrame.height, rpcOptions.implicitHeight)

    DiscordPreview {
        id: previewFrame
        objectName: "discord-preview"
        width: overview.stacked ? overview.width : Math.max(0, (overview.width - 26) * 0.95 / 2.1)
        store: overview.store
        options: overview.options
        artSource: overview.artSource
        detailsText: overview.detailsText
        stateText: overview.stateText
        elapsedText: overview.elapsedText
        statusKey: overview.statusKey
    }

    ColumnLayout {
        id: rpcOptions
        x: overview.stacked ? 0 : previewFrame.width + 26
        y: overview.stacked ? previewFrame.height + 18 : 0
        width: Math.max(0, overview.width - x)
        spacing: 0

        Repeater {
            model: overview.switches

            delegate: SettingToggle {
                id: option
                // The record, for its label key and its optional `needs`.
                required property var modelData
                required property string key
                objectName: "discord-" + key
                Layout.fillWidth: true
                minimumRowHeight: 44.8
                // The toggle sets its own top and bottom padding, which a vertical padding would not override.
                topPadding: 10.4
                bottomPadding: 10.4
                label: overview.store ? overview.store.t(modelData.label) : ""
                value: overview.options[key] === true
                enabled: modelData.needs === undefined || !!overview.options[modelData.needs]
                onRequested: wanted => overview.switchRequested(option.key, wanted)
            }
        }
    }
}
