pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Effects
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
    readonly property bool menuOpen: popup.opened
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

    function openMenu() {
        layerCheck.revision += 1
        searchField.text = ""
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
        optionList.currentIndex = index
        if (index >= 0)
            popup.reveal(index)
        if (searchable)
            searchField.forceActiveFocus()
        else
            optionList.forceActiveFocus()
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

    onOptionsChanged: {
        if (popup.visible)
            popup.refilter()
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

    Timer {
        id: typeaheadReset
        interval: 1000
        onTriggered: trigger.typeahead = ""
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

            // Made from the file's own selectedValue component, whose type has no name.
            property var currentItem: null
            property var outgoing: []
            property bool ready: false
            property string identity: ""
            readonly property bool transitioning: outgoing.length > 0 || (currentItem !== null && currentItem.moving)

            function sync() {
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

            function settle() {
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

        Item {
            id: shown

            property var snapshot: ({ label: "", icon: "", detail: "" })
            property real offset: 0
            property real blurAmount: 0
            property bool leaving: false
            readonly property bool moving: motion.running
            readonly property bool hasIcon: !!snapshot.icon
            readonly property bool hasDetail: hasIcon && !!snapshot.detail

            function enter() {
                const minimal = UiMotion.minimal
                opacity = 0
                offset = minimal ? 2 : 5
                blurAmount = minimal ? 0 : 1
                fade.to = 1
                shift.to = 0
                soften.to = 0
                motion.start()
            }

            function leave() {
                const minimal = UiMotion.minimal
                width = width
                motion.stop()
                leaving = true
                fade.to = 0
                shift.to = minimal ? -2 : -5
                soften.to = minimal ? 0 : 1
                motion.start()
            }

            function rest() {
                motion.stop()
                opacity = 1
                offset = 0
                blurAmount = 0
            }

            y: offset
            width: selection.width
            height: implicitHeight
            implicitWidth: (hasIcon ? 42 : 0) + Math.max(valueLabel.implicitWidth, hasDetail ? valueDetail.implicitWidth : 0)
            implicitHeight: valueRow.implicitHeight
            layer.enabled: moving && !UiMotion.minimal
            layer.effect: MultiEffect {
                blurEnabled: true
                blurMax: 3
                blur: shown.blurAmount
            }

            ParallelAnimation {
                id: motion
                onFinished: {
                    if (shown.leaving)
                        selection.retire(shown)
                }

                NumberAnimation {
                    id: fade
                    target: shown
                    property: "opacity"
                    duration: UiMotion.duration(180)
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
                }
                NumberAnimation {
                    id: shift
                    target: shown
                    property: "offset"
                    duration: UiMotion.duration(180)
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
                }
                NumberAnimation {
                    id: soften
                    target: shown
                    property: "blurAmount"
                    duration: UiMotion.duration(180)
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
                }
            }

            Row {
                id: valueRow
                width: parent.width
                spacing: 10

                OptionIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    store: trigger.store
                    icon: shown.snapshot.icon || ""
                    visible: shown.hasIcon
                }

                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - (shown.hasIcon ? 42 : 0)
                    spacing: 5

                    VynText {
                        id: valueLabel
                        width: Math.min(implicitWidth, parent.width)
                        text: shown.snapshot.label || ""
                        textFormat: Text.PlainText
                        color: UiTheme.text
                        elide: Text.ElideRight
                        font.pixelSize: trigger.valueFontSize
                        font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
                    }

                    VynText {
                        id: valueDetail
                        width: Math.min(implicitWidth, parent.width)
                        visible: shown.hasDetail
                        text: shown.snapshot.detail || ""
                        textFormat: Text.PlainText
                        color: UiTheme.muted
                        elide: Text.ElideRight
                        font.pixelSize: UiTheme.fontSize(14)
                    }
                }
            }
        }
    }

    // A 32 px option picture; the picture control comes from its own file and
    // nothing is shown until that control is part of the module.
    component OptionIcon: Loader {
        property string icon: ""
        property var store

        width: 32
        height: 32
        active: icon !== ""
        Component.onCompleted: setSource(Qt.resolvedUrl("ContentImage.qml"), { source: icon, store: store })
        onIconChanged: {
            if (item)
                item.source = icon
        }
    }

    T.Popup {
        id: popup

        property bool above: true
        // A dismissal hands the focus back to the trigger, also after the
        // popup's own focus hand-back at the end of its exit transition.
        property bool focusBack: false
        property real availableRoom: parent ? parent.height - 24 : 420
        readonly property real chromeHeight: 14.8 + (trigger.label !== "" ? 44 : 0) + (trigger.searchable ? 58 : 0)
        readonly property bool scrollable: optionList.contentHeight > Math.max(0, Math.min(304, availableRoom - chromeHeight)) + 1
        property real revealY: 0
        property var rows: []

        function filtered() {
            const q = searchField.text.toLowerCase()
            const all = trigger.options || []
            if (q === "")
                return all.slice()
            return all.filter(option => {
                const text = (String(option.label === undefined ? "" : option.label) + " "
                              + (option.detail ? String(option.detail) : "")).toLowerCase()
                return text.indexOf(q) >= 0
            })
        }

        function refilter() {
            rows = filtered()
            optionList.model = rows
        }

        function firstEnabled(list) {
            for (let i = 0; i < list.length; ++i) {
                if (!list[i].disabled)
                    return i
            }
            return -1
        }

        function reveal(index) {
            optionList.positionViewAtIndex(index, ListView.Contain)
        }

        function scroll(direction) {
            const row = rows[optionList.currentIndex]
            const step = row && row.detail ? 76.6 : 53.2
            const start = optionList.originY
            const end = start + Math.max(0, optionList.contentHeight - optionList.height)
            optionList.contentY = Math.max(start, Math.min(end, optionList.contentY + step * direction))
        }

        function place() {
            const overlay = popup.parent
            if (!overlay)
                return
            const p = trigger.mapToItem(overlay, 0, 0)
            const roomAbove = p.y - 24
            const roomBelow = overlay.height - p.y - trigger.height - 24
            const needed = Math.min(304, optionList.contentHeight) + 14.8 + (trigger.label !== "" ? 44 : 0)
                           + (trigger.searchable ? 58 : 0)
            above = roomBelow < needed && roomAbove > roomBelow
            availableRoom = Math.max(0, above ? roomAbove : roomBelow)
            popup.x = Math.max(12, Math.min(p.x, overlay.width - width - 12))
            const y = above ? p.y - height - 12 : p.y + trigger.height + 12
            popup.y = Math.max(12, Math.min(y, overlay.height - height - 12))
        }

        function move(direction, edge) {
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

        function dismiss() {
            focusBack = true
            close()
            returnFocus()
        }

        function returnFocus() {
            if (trigger.enabled && trigger.visible)
                trigger.forceActiveFocus()
        }

        // A menu opened again before the deferred hand-back keeps its focus.
        function returnFocusIfClosed() {
            if (!visible)
                returnFocus()
        }

        function choose() {
            const index = optionList.currentIndex
            const row = rows[index]
            if (index < 0 || !row || row.disabled)
                return
            // Root context: the kit plays the host's interface sounds itself.
            audioFeedback.play("switch") // qmllint disable unqualified
            trigger.chosen(row.value)
            dismiss()
        }

        function find(text) {
            trigger.typeahead += text.toLowerCase()
            typeaheadReset.restart()
            let query = trigger.typeahead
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

        function handleKey(event) {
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
            } else if (key === Qt.Key_Space && !searching && trigger.typeahead !== "") {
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
        z: trigger.overlayLayer
        width: Math.min(parent ? parent.width - 24 : 1000, Math.max(288, trigger.width + 14.8))
        height: Math.min(availableRoom, Math.min(304, optionList.contentHeight) + chromeHeight + (scrollable ? 67.2 : 0))
        transformOrigin: above ? Item.BottomLeft : Item.TopLeft

        onHeightChanged: {
            if (visible)
                place()
        }

        WindowFrames {
            window: popup.visible ? trigger.Window.window : null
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
                visible: trigger.label !== ""
                text: trigger.label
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
                visible: trigger.searchable
                placeholderText: trigger.label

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

                delegate: T.ItemDelegate {
                    id: optionItem

                    required property var modelData
                    required property int index
                    readonly property bool emphasized: hovered || ListView.isCurrentItem
                    readonly property bool hasDetail: !!modelData.detail

                    width: optionList.width
                    height: hasDetail ? 76.6 : 53.2
                    enabled: !modelData.disabled
                    opacity: enabled ? 1 : 0.45
                    hoverEnabled: true
                    topPadding: 13.6
                    bottomPadding: 13.6
                    leftPadding: 12
                    rightPadding: 36.8
                    focusPolicy: Qt.NoFocus
                    Accessible.name: String(modelData.label === undefined ? "" : modelData.label)

                    Keys.onPressed: event => popup.handleKey(event)
                    onHoveredChanged: {
                        if (hovered && enabled)
                            optionList.currentIndex = index
                    }
                    onClicked: {
                        trigger.chosen(modelData.value)
                        popup.dismiss()
                    }

                    background: Rectangle {
                        radius: UiTheme.radius(8.8)
                        color: optionItem.emphasized ? UiTheme.hover : "transparent"
                        border.width: 1
                        border.color: optionItem.activeFocus ? UiTheme.accent : "transparent"

                        Behavior on color {
                            enabled: UiMotion.enabled
                            ColorAnimation { duration: UiMotion.duration(130) }
                        }
                    }

                    contentItem: Row {
                        spacing: 10

                        OptionIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            store: trigger.store
                            icon: optionItem.modelData.icon ? String(optionItem.modelData.icon) : ""
                            visible: icon !== ""
                        }

                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - (optionItem.modelData.icon ? 42 : 0)
                            spacing: 3.2

                            VynText {
                                width: parent.width
                                text: String(optionItem.modelData.label === undefined ? "" : optionItem.modelData.label)
                                textFormat: Text.PlainText
                                color: UiTheme.text
                                elide: Text.ElideRight
                                font.family: UiTheme.fontFamily
                                font.pixelSize: 16
                                font.weight: Font.Normal
                                lineHeightMode: Text.FixedHeight
                                lineHeight: 24
                            }

                            VynText {
                                width: parent.width
                                visible: optionItem.hasDetail
                                text: optionItem.hasDetail ? String(optionItem.modelData.detail) : ""
                                textFormat: Text.PlainText
                                color: UiTheme.muted
                                elide: Text.ElideRight
                                font.family: UiTheme.fontFamily
                                font.pixelSize: 14
                                font.weight: Font.Normal
                                lineHeightMode: Text.FixedHeight
                                lineHeight: 21
                            }
                        }
                    }

                    Glyph {
                        x: optionItem.width - 11.2 - width
                        y: 16
                        name: "check"
                        visible: optionItem.modelData.value === trigger.value
                        color: UiTheme.light ? UiTheme.accent : UiTheme.mix(UiTheme.text, UiTheme.accent, 0.25)
                    }

                    HoverHandler {
                        cursorShape: optionItem.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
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

    HoverHandler {
        cursorShape: trigger.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
