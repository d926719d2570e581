import QtQml
import "qrc:/qt/qml/VynLauncher/qml/Messages.js" as Messages

// Stand-ins for the control kit's theme and motion singletons, in the shape the
// store expects of them, so that tests can watch what the store hands them. The
// message texts are the kit's own library: it keeps no state to stand in for.
QtObject {
    id: kit

    readonly property QtObject theme: QtObject {
        property var settings: ({})
        property var preview: ({})
        readonly property var appearance: Object.assign({}, settings, preview)
    }
    readonly property QtObject motion: QtObject {
        property bool enabled: true
    }
    readonly property var messages: Messages
}
