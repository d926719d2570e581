pragma ComponentBehavior: Bound

import QtQuick

// A 32 px option picture; the picture control comes from its own file and
// nothing is shown until that control is part of the module.
Loader {
    required property string icon
    required property var store

    width: 32
    height: 32
    active: icon !== ""
    Component.onCompleted: setSource(Qt.resolvedUrl("ContentImage.qml"), { source: icon, store: store })
    onIconChanged: {
        if (item)
            item.source = icon
    }
}
