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
            id: variable
            // The record, for its hint key, which the button's own hint takes the name of.
            required property var modelData
            required property string name
            objectName: "discord-variable-" + name
            height: 36
            focusPolicy: Qt.TabFocus
            text: "{" + name + "}"
            hint: variables.store ? variables.store.t(modelData.hint) : ""
            Accessible.name: (variables.store ? variables.store.t("copy.discordSettings.insert") : "") + name + "}"
            onClicked: variables.inserted(variable.name)
        }
    }
}
