pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Effects
import QtQuick.Layouts
import QtQuick.Templates as T
import VynLauncher

// The selector's open list: an optional heading and search box over the
// options, with scroll arrows when they do not fit. It finds its place above
// or below the control each frame it is open.
T.Popup {
    id: popup

    // The selector the list belongs to: placed beside it, focus handed back to it.
    required property Item control
    required property var options
    required property var store
    required property string value
    required property string label
    required property bool searchable
    required property real overlayLayer
    required property string typeahead
    readonly property alias optionList: optionList
    readonly property alias searchField: searchField

    property bool above: true
    // A dismissal hands the focus back to the trigger, also after the
    // popup's own focus hand-back at the end of its exit transition.
    property bool focusBack: false
    property real availableRoom: parent ? parent.height - 24 : 420
    readonly property real chromeHeight: 14.8 + (popup.label !== "" ? 44 : 0) + (popup.searchable ? 58 : 0)
    readonly property bool scrollable: optionList.contentHeight > Math.max(0, Math.min(304, availableRoom - chromeHeight)) + 1
    property real revealY: 0
    property var rows: []

    // An option was picked, by pointer or by key.
    signal picked(string value)
    // The letters typed to find an option, or "" once the pause resets them.
    signal typeaheadEdited(string text)

    function filtered(): var {
        const q = searchField.text.toLowerCase()
        const all = popup.options || []
        if (q === "")
            return all.slice()
        return all.filter(option => {
            const text = (String(option.label === undefined ? "" : option.label) + " "
                          + (option.detail ? String(option.detail) : "")).toLowerCase()
            return text.indexOf(q) >= 0
        })
    }

    function refilter(): void {
        rows = filtered()
        optionList.model = rows
    }

    function firstEnabled(list: var): var {
        for (let i = 0; i < list.length; ++i) {
            if (!list[i].disabled)
                return i
        }
        return -1
    }

    function reveal(index: var): void {
        optionList.positionViewAtIndex(index, ListView.Contain)
    }

    function scroll(direction: var): void {
        const row = rows[optionList.currentIndex]
        const step = row && row.detail ? 76.6 : 53.2
        const start = optionList.originY
        const end = start + Math.max(0, optionList.contentHeight - optionList.height)
        optionList.contentY = Math.max(start, Math.min(end, optionList.contentY + step * direction))
    }

    function place(): void {
        const overlay = popup.parent
        if (!overlay)
            return
        const p = popup.control.mapToItem(overlay, 0, 0)
        const roomAbove = p.y - 24
        const roomBelow = overlay.height - p.y - popup.control.height - 24
        const needed = Math.min(304, optionList.contentHeight) + 14.8 + (popup.label !== "" ? 44 : 0)
                       + (popup.searchable ? 58 : 0)
        above = roomBelow < needed && roomAbove > roomBelow
        availableRoom = Math.max(0, above ? roomAbove : roomBelow)
        popup.x = Math.max(12, Math.min(p.x, overlay.width - width - 12))
        const y = above ? p.y - height - 12 : p.y + popup.control.height + 12
        popup.y = Math.max(12, Math.min(y, overlay.height - height - 12))
    }

    function move(direction: var, edge: var): void {
        const count = rows.length
        let index = edge ? (direction > 0 ? -1 : count) : optionList.currentIndex
        for (let step = 0; step < count; ++step) {
            index += direction
            if (index < 0 || index >= count)
                return
            if (!rows[index].disabled) {
                optionList.currentIndex = index
                reveal(index)
                return
            }
        }
    }

    function dismiss(): void {
        focusBack = true
        close()
        returnFocus()
    }

    function returnFocus(): void {
        if (popup.control.enabled && popup.control.visible)
            popup.control.forceActiveFocus()
    }

    // A menu opened again before the deferred hand-back keeps its focus.
    function returnFocusIfClosed(): void {
        if (!visible)
            returnFocus()
    }

    function choose(): void {
        const index = optionList.currentIndex
        const row = rows[index]
        if (index < 0 || !row || row.disabled)
            return
        // Root context: the kit plays the host's interface sounds itself.
        audioFeedback.play("switch") // qmllint disable unqualified
        popup.picked(row.value)
        dismiss()
    }

    function find(text: var): void {
        const typed = popup.typeahead + text.toLowerCase()
        typeaheadEdited(typed)
        typeaheadReset.restart()
        let query = typed
        if (query.length > 1 && query.split("").every(c => c === query[0]))
            query = query[0]
        const count = rows.length
        for (let i = 1; i <= count; ++i) {
            const index = (Math.max(-1, optionList.currentIndex) + i) % count
            const row = rows[index]
            if (!row.disabled && String(row.label === undefined ? "" : row.label).toLowerCase().startsWith(query)) {
                optionList.currentIndex = index
                reveal(index)
                return
            }
        }
    }

    function handleKey(event: var): void {
        const searching = searchField.activeFocus
        const key = event.key
        if (key === Qt.Key_Escape) {
            dismiss()
        } else if (key === Qt.Key_Down) {
            move(1, false)
        } else if (key === Qt.Key_Up) {
            move(-1, false)
        } else if (key === Qt.Key_Home && !searching) {
            move(1, true)
        } else if (key === Qt.Key_End && !searching) {
            move(-1, true)
        } else if (key === Qt.Key_Space && !searching && popup.typeahead !== "") {
            find(" ")
        } else if (key === Qt.Key_Return || key === Qt.Key_Enter || (key === Qt.Key_Space && !searching)) {
            choose()
        } else if (key === Qt.Key_Tab || key === Qt.Key_Backtab) {
            // Focus stays in the open list.
        } else if (!searching && event.text.length > 0 && event.text.charCodeAt(0) >= 32
                   && !(event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))) {
            find(event.text)
        } else {
            event.accepted = false
            return
        }
        event.accepted = true
    }

    objectName: "choice-popup"
    parent: Overlay.overlay
    onAboutToShow: focusBack = false
    onClosed: {
        if (focusBack)
            Qt.callLater(returnFocusIfClosed)
        focusBack = false
    }
    modal: false
    dim: false
    focus: true
    padding: 7.4
    z: popup.overlayLayer
    width: Math.min(parent ? parent.width - 24 : 1000, Math.max(288, popup.control.width + 14.8))
    height: Math.min(availableRoom, Math.min(304, optionList.contentHeight) + chromeHeight + (scrollable ? 67.2 : 0))
    transformOrigin: above ? Item.BottomLeft : Item.TopLeft

    onOptionsChanged: {
        if (visible)
            refilter()
    }
    onHeightChanged: {
        if (visible)
            place()
    }

    Timer {
        id: typeaheadReset
        interval: 1000
        onTriggered: popup.typeaheadEdited("")
    }

    WindowFrames {
        window: popup.visible ? popup.control.Window.window : null
        onFrame: popup.place()
    }

    Timer {
        interval: 50
        repeat: true
        running: popup.opened && ((scrollUp.hovered && scrollUp.enabled) || (scrollDown.hovered && scrollDown.enabled))
        onTriggered: popup.scroll(scrollUp.hovered && scrollUp.enabled ? -1 : 1)
    }

    enter: Transition {
        ParallelAnimation {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: UiMotion.duration(220); easing.type: Easing.BezierSpline; easing.bezierCurve: UiMotion.settleCurve }
            NumberAnimation { property: "scale"; from: 0.975; to: 1; duration: UiMotion.duration(220); easing.type: Easing.BezierSpline; easing.bezierCurve: UiMotion.settleCurve }
            NumberAnimation { property: "revealY"; from: 7; to: 0; duration: UiMotion.duration(220); easing.type: Easing.BezierSpline; easing.bezierCurve: UiMotion.settleCurve }
        }
    }

    exit: Transition {
        ParallelAnimation {
            NumberAnimation { property: "opacity"; to: 0; duration: UiMotion.duration(110); easing.type: Easing.InQuad }
            NumberAnimation { property: "scale"; to: 0.98; duration: UiMotion.duration(110); easing.type: Easing.InQuad }
            NumberAnimation { property: "revealY"; to: 3; duration: UiMotion.duration(110); easing.type: Easing.InQuad }
        }
    }

    background: Item {
        transform: Translate { y: popup.revealY }

        Rectangle {
            anchors.fill: parent
            color: UiTheme.raised
            radius: UiTheme.radius(13.6)
            layer.enabled: popup.visible
            layer.effect: MultiEffect {
                shadowEnabled: true
                shadowColor: "#000000"
                shadowBlur: 1
                blurMax: UiTheme.light ? 36 : 64
                shadowOpacity: UiTheme.light ? 0.15 : 0.4
                shadowVerticalOffset: UiTheme.light ? 12 : 20
            }
        }

        ControlSurface {
            anchors.fill: parent
            radius: UiTheme.radius(13.6)
        }
    }

    contentItem: ColumnLayout {
        spacing: 0
        transform: Translate { y: popup.revealY }
        Keys.onEscapePressed: popup.dismiss()

        ScrollStep {
            id: scrollUp
            objectName: "choice-scroll-up"
            glyph: "chevron-up"
            visible: popup.scrollable
            enabled: !optionList.atYBeginning
            onClicked: popup.scroll(-1)
        }

        VynText {
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            visible: popup.label !== ""
            text: popup.label
            textFormat: Text.PlainText
            leftPadding: 12
            rightPadding: 12
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            color: UiTheme.light ? UiTheme.text : UiTheme.muted
            font.pixelSize: 14
            font.weight: Font.Normal
        }

        SearchBox {
            id: searchField
            objectName: "choice-search"
            Layout.fillWidth: true
            Layout.bottomMargin: 14
            visible: popup.searchable
            placeholderText: popup.label

            onTextChanged: popup.refilter()
            onTextEdited: {
                popup.refilter()
                optionList.currentIndex = popup.firstEnabled(popup.rows)
            }
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Down) {
                    optionList.forceActiveFocus()
                    if (optionList.currentIndex >= 0)
                        popup.reveal(optionList.currentIndex)
                    event.accepted = true
                } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                    popup.choose()
                    event.accepted = true
                }
            }
        }

        ListView {
            id: optionList
            objectName: "choice-list"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            currentIndex: 0
            keyNavigationEnabled: false
            boundsBehavior: Flickable.StopAtBounds
            Keys.onPressed: event => popup.handleKey(event)

            delegate: ChoiceOption {
                width: optionList.width
                store: popup.store
                currentValue: popup.value
                Keys.onPressed: event => popup.handleKey(event)
                onHoveredChanged: {
                    if (hovered && enabled)
                        optionList.currentIndex = index
                }
                onClicked: {
                    popup.picked(modelData.value)
                    popup.dismiss()
                }
            }
        }

        ScrollStep {
            id: scrollDown
            objectName: "choice-scroll-down"
            glyph: "chevron-down"
            visible: popup.scrollable
            enabled: !optionList.atYEnd
            onClicked: popup.scroll(1)
        }
    }

    component ScrollStep: T.AbstractButton {
        id: step
        property string glyph: ""

        Layout.fillWidth: true
        Layout.preferredHeight: 33.6
        opacity: enabled ? 1 : 0.35
        hoverEnabled: true
        focusPolicy: Qt.NoFocus

        contentItem: Item {
            Glyph {
                anchors.centerIn: parent
                name: step.glyph
                color: UiTheme.muted
            }
        }
    }
}
