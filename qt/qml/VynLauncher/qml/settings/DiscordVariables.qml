pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher

// A button per template variable; a click puts the variable into the line
// that last had the focus.
Flow {
    id: variables

    required property Main store
    required property var names

    signal inserted(string name)

    spacing: 7

    Repeater {
        model: variables.names

        delegate: VynButton {
            required property var modelData
            objectName: "discord-variable-" + modelData.name
            height: 36
            focusPolicy: Qt.TabFocus
            text: "{" + modelData.name + "}"
            hint: variables.store ? variables.store.t(modelData.hint) : ""
            Accessible.name: (variables.store ? variables.store.t("copy.discordSettings.insert") : "") + modelData.name + "}"
            onClicked: variables.inserted(modelData.name)
        }
    }
}
