pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The offer to undo the last library change. It keeps the last record's text
// while it collapses, so the words do not vanish before the panel does.
PanelSurface {
    id: notice

    property Main store
    property bool showing: false
    property var displayed: null
    property real reveal: showing ? 1 : 0

    function message(record: var): var {
        if (!record)
            return ""
        if (record.kind === "metadata")
            return store.requests.plural("library.updatedCount", record.count)
        if (record.kind === "deleted")
            return store.t("recovery.removed").replace("{name}", String(record.name))
        return store.t("recovery.moved").replace("{name}", String(record.name))
    }

    visible: showing || reveal > 0
    opacity: reveal
    implicitHeight: (body.implicitHeight + 24) * reveal
    clip: true

    Behavior on reveal {
        NumberAnimation { duration: UiMotion.duration(180); easing.type: Easing.OutCubic }
    }

    // Follows only records, never a null.
    Component.onCompleted: {
        if (store && store.undoState)
            displayed = store.undoState
    }

    Connections {
        target: notice.store
        function onUndoStateChanged() {
            if (notice.store.undoState)
                notice.displayed = notice.store.undoState
        }
    }

    // Held at the bottom edge: the panel grows upwards from the dock, so its
    // controls stay where they are while it opens and a click lands.
    ColumnLayout {
        id: body
        x: 14
        y: notice.height - implicitHeight - 12
        width: notice.width - 28
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 14

            Glyph {
                objectName: "library-undo-icon"
                name: notice.displayed && notice.displayed.kind === "deleted" ? "trash" : "folder"
                color: UiTheme.muted
            }
            VynText {
                objectName: "library-undo-message"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: notice.message(notice.displayed)
            }
            VynButton {
                objectName: "library-undo"
                glyph: "refresh"
                text: notice.store.t("recovery.undo")
                loading: !!notice.store && notice.store.library.undoBusy
                enabled: !!notice.store && notice.store.undoState !== null && notice.store.undoState !== undefined
                         && !notice.store.busy && !notice.store.library.undoBusy && !notice.store.running
                onClicked: notice.store.undoLast()
            }
            VynButton {
                objectName: "library-undo-close"
                glyph: "close"
                hint: notice.store.t("common.close")
                enabled: !!notice.store && !notice.store.library.undoBusy
                onClicked: {
                    notice.store.undoState = null
                    notice.store.library.undoError = ""
                }
            }
        }
        VynText {
            Layout.fillWidth: true
            visible: !!notice.store && notice.store.library.undoError !== ""
            text: notice.store ? notice.store.library.undoError : ""
            color: UiTheme.danger
            wrapMode: Text.Wrap
        }
    }
}
