import QtQml
import "MessagesStandIn.js" as MessagesStandIn

// Stand-ins for the control kit's theme and motion singletons and its message
// texts, in the shape the store expects of them.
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
    readonly property var messages: MessagesStandIn
}
