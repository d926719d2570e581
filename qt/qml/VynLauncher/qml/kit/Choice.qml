pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import VynLauncher

// The drop-down selector. It shows the option whose value equals its value and
// reports a pick through chosen(value); the page stores the new value. When
// the shown option changes, the old text slides and fades out, softly blurred,
// while the new one comes in.
T.AbstractButton {
    id: trigger

    property var store
    property var options: []
    property string value: ""
    property string placeholder: ""
    property string label: ""
    property string glyph: ""
    // The list is made on its first opening: most selectors are never opened.
    property ChoicePopup popup: null
    readonly property bool menuOpen: popup !== null && popup.opened
    property bool searchable: false
    property bool compact: false
    readonly property real overlayLayer: {
        // Ancestors can move between turns unnoticed; opening the list looks again.
        void layerCheck.revision
        const overlay = Overlay.overlay
        for (let item = trigger; item; item = item.parent) {
            if (overlay && item.parent === overlay)
                return item.z + 1
        }
        return 0
    }
    property int valueFontSize: UiTheme.fontSize(15)
    property real contentSpacing: 10
    property string typeahead: ""
    readonly property var current: {
        const list = options || []
        for (const option of list) {
            if (option && option.value === value)
                return option
        }
        return null
    }
    readonly property bool currentHasIconAndDetail: !!(current && current.icon && current.detail)

    signal chosen(string value)

    function openMenu(): void {
        if (popup === null)
            popup = popupComponent.createObject(trigger)
        layerCheck.revision += 1
        popup.searchField.text = ""
        typeahead = ""
        popup.refilter()
        popup.place()
        popup.open()
        const rows = popup.rows
        let index = -1
        for (let i = 0; i < rows.length; ++i) {
            if (rows[i].value === value && !rows[i].disabled) {
                index = i
                break
            }
        }
        if (index < 0)
            index = popup.firstEnabled(rows)
        popup.optionList.currentIndex = index
        // The chosen row is placed in the list's final height: the search box
        // and the scroll arrows take their room first.
        popup.contentItem.ensurePolished()
        if (index >= 0)
            popup.reveal(index)
        if (searchable)
            popup.searchField.forceActiveFocus()
        else
            popup.optionList.forceActiveFocus()
    }

    implicitWidth: compact ? contentRow.implicitWidth + 24 : 240
    implicitHeight: currentHasIconAndDetail ? 66 : 44
    leftPadding: 12
    rightPadding: 12
    topPadding: compact ? 4 : 10
    bottomPadding: compact ? 4 : 10
    hoverEnabled: true

    Accessible.name: label !== "" ? label : placeholder

    onClicked: openMenu()
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
            // Root context: the kit plays the host's interface sounds itself.
            audioFeedback.play("click") // qmllint disable unqualified
            openMenu()
            event.accepted = true
        }
    }

    onCurrentChanged: Qt.callLater(selection.sync)
    onValueChanged: Qt.callLater(selection.sync)
    onPlaceholderChanged: Qt.callLater(selection.sync)
    onVisibleChanged: {
        if (!visible)
            selection.settle()
    }

    // Followed through bindings, not a Connections: one whose target binding
    // fails while the control goes falls back on the control itself, which has
    // no profileChanged and warns.
    QtObject {
        id: motionWatch
        readonly property bool enabled: UiMotion.enabled
        readonly property string profile: UiMotion.profile
        onEnabledChanged: {
            if (!enabled)
                selection.settle()
        }
        onProfileChanged: selection.settle()
    }

    QtObject {
        id: layerCheck
        property int revision: 0
    }

    background: ControlSurface {
        hovered: trigger.hovered
        pressed: trigger.down
        focused: trigger.visualFocus
        chosen: trigger.menuOpen
        opacity: trigger.compact && !trigger.hovered && !trigger.menuOpen && !trigger.visualFocus ? 0 : 1

        Behavior on opacity {
            enabled: UiMotion.enabled
            NumberAnimation { duration: UiMotion.duration(120) }
        }
    }

    contentItem: RowLayout {
        id: contentRow
        spacing: trigger.contentSpacing

        Glyph {
            Layout.alignment: Qt.AlignVCenter
            name: trigger.glyph
            color: UiTheme.muted
            visible: trigger.glyph !== ""
        }

        Item {
            id: selection
            objectName: "choice-selection"

            property ChoiceValue currentItem: null
            property var outgoing: []
            property bool ready: false
            property string identity: ""
            readonly property bool transitioning: outgoing.length > 0 || (currentItem !== null && currentItem.moving)

            function sync(): void {
                if (!ready)
                    return
                const option = trigger.current
                const snapshot = {
                    label: option ? String(option.label === undefined ? "" : option.label) : trigger.placeholder,
                    icon: option && option.icon ? String(option.icon) : "",
                    detail: option && option.detail ? String(option.detail) : ""
                }
                if (currentItem && identity === trigger.value) {
                    currentItem.snapshot = snapshot
                    return
                }
                const animate = currentItem !== null && UiMotion.enabled && trigger.visible
                if (currentItem) {
                    if (animate) {
                        outgoing = outgoing.concat([currentItem])
                        currentItem.leave()
                    } else {
                        currentItem.destroy()
                    }
                }
                identity = trigger.value
                currentItem = selectedValue.createObject(selection, { snapshot: snapshot })
                if (animate)
                    currentItem.enter()
            }

            function retire(item) {
                outgoing = outgoing.filter(other => other !== item)
                item.destroy()
            }

            function settle(): void {
                for (const item of outgoing)
                    item.destroy()
                outgoing = []
                if (currentItem)
                    currentItem.rest()
            }

            Layout.fillWidth: !trigger.compact
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: trigger.compact && currentItem ? currentItem.implicitWidth : 0
            implicitHeight: currentItem ? currentItem.implicitHeight : 24
            Layout.preferredHeight: implicitHeight

            Component.onCompleted: {
                ready = true
                sync()
            }
        }

        Glyph {
            Layout.alignment: Qt.AlignVCenter
            name: "chevron-down"
            size: trigger.compact ? 16 : 24
            rotation: trigger.menuOpen ? 180 : 0

            Behavior on rotation {
                enabled: UiMotion.enabled
                NumberAnimation { duration: UiMotion.duration(180); easing.type: Easing.OutCubic }
            }
        }
    }

    Component {
        id: selectedValue

        ChoiceValue {
            id: shown
            width: selection.width
            store: trigger.store
            valueFontSize: trigger.valueFontSize
            onDeparted: selection.retire(shown)
        }
    }

    Component {
        id: popupComponent

        ChoicePopup {
            control: trigger
            options: trigger.options
            store: trigger.store
            value: trigger.value
            label: trigger.label
            searchable: trigger.searchable
            overlayLayer: trigger.overlayLayer
            typeahead: trigger.typeahead
            onPicked: value => trigger.chosen(value)
            onTypeaheadEdited: text => trigger.typeahead = text
        }
    }

    HoverHandler {
        cursorShape: trigger.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
