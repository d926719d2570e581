pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher

// A control's claim on the shared tooltip bubble. It draws nothing: it asks
// UiToolTip to show its text while the owner wants it and gives the bubble up
// otherwise.
Item {
    id: tip

    property Item anchor: parent
    property string text: ""
    property bool requested: false
    property int delay: 250

    function refresh(): void {
        if (requested && text !== "")
            UiToolTip.request(tip)
        else
            UiToolTip.dismiss(tip)
    }

    visible: false

    onRequestedChanged: refresh()
    onTextChanged: {
        if (requested)
            refresh()
    }
    Component.onCompleted: {
        if (requested)
            refresh()
    }
    Component.onDestruction: UiToolTip.dismiss(tip)
}
