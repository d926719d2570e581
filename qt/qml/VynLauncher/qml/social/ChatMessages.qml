pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher

// The thread's message list with its day headers, and what the area shows
// while there is nothing to list: the loader, the first-load error, the empty state.
Item {
    id: area

    required property var thread

    readonly property alias messageList: messageList
    readonly property alias messageMetrics: messageMetrics
    readonly property alias emptyState: emptyState
    readonly property alias loader: loader
    readonly property alias initialErrorColumn: initialErrorColumn
    // Widths of the bodies measured so far, and how many measures were made:
    // every message is measured once. Changed in place, so bindings that
    // measure do not depend on their own writes; replaced when the font changes.
    property var measured: ({ widths: {}, count: 0 })

    function bodyWidth(body: var): var {
        const text = String(body === undefined || body === null ? "" : body)
        const cache = measured
        if (Object.prototype.hasOwnProperty.call(cache.widths, text))
            return cache.widths[text]
        let widest = 0
        if (text !== "") {
            for (const line of text.split("\n"))
                widest = Math.max(widest, messageMetrics.advanceWidth(line))
        }
        cache.count += 1
        cache.widths[text] = widest
        return widest
    }

    function toEnd(): void {
        messageList.positionViewAtEnd()
    }

    function distanceFromEnd(): var {
        return messageList.originY + messageList.contentHeight - messageList.contentY - messageList.height
    }

    // The first row in view and how far below the view's top it sits.
    function anchorRow(): var {
        for (let y = messageList.contentY; y < messageList.contentY + messageList.height; y += 6) {
            const index = messageList.indexAt(messageList.width / 2, y)
            if (index >= 0) {
                const item = messageList.itemAtIndex(index)
                const message = thread.messages[index]
                if (item && message)
                    return { id: String(message.id), index: index, offset: item.y - messageList.contentY }
            }
        }
        return null
    }

    // Puts the anchored row back where it was in the view; `shift` rows went in before it.
    function restoreAnchor(anchor: var, shift: var): var {
        if (!anchor)
            return
        const moved = anchor.index + (Number(shift) || 0)
        const index = moved < thread.messages.length && String(thread.messages[moved].id) === anchor.id ? moved
                    : thread.messages.findIndex(function (message) { return String(message.id) === anchor.id })
        if (index < 0)
            return
        messageList.forceLayout()
        let item = messageList.itemAtIndex(index)
        if (!item) {
            messageList.positionViewAtIndex(index, ListView.Beginning)
            item = messageList.itemAtIndex(index)
        }
        if (item)
            messageList.contentY = item.y - anchor.offset
    }

    FontMetrics {
        id: messageMetrics
        font.family: UiTheme.fontFamily
        font.pixelSize: UiTheme.fontSize(16)
        onFontChanged: area.measured = { widths: {}, count: area.measured.count }
    }

    ListView {
        id: messageList

        anchors.fill: parent
        anchors.topMargin: 18
        anchors.bottomMargin: 18
        clip: true
        spacing: 12
        boundsBehavior: Flickable.StopAtBounds
        model: area.thread.messageRows
        reuseItems: false
        cacheBuffer: 400
        ScrollBar.vertical: ScrollBar {
            id: listBar
            onPressedChanged: if (!pressed) area.thread.moved(area.distanceFromEnd())
        }

        onMovementEnded: area.thread.moved(area.distanceFromEnd())

        header: Item {
            width: messageList.width
            height: area.thread.history && area.thread.history.more === true ? 44 : 0

            VynButton {
                anchors.centerIn: parent
                visible: parent.height > 0
                enabled: !area.thread.busy
                glyph: "refresh"
                background: Item {}
                text: area.thread.store.t("interface.earlierMessages")
                onClicked: area.thread.older()
            }
        }

        delegate: Column {
            id: row

            required property var modelData
            required property int index
            // The record, also while a removed row is being taken down.
            readonly property var record: modelData || ({})
            readonly property bool own: record.own === true
            readonly property string failure: typeof record.error === "string" ? record.error : ""
            readonly property bool firstOfDay: index <= 0 || index > area.thread.messages.length - 1
                                                || area.thread.dayKey(record.at) !== area.thread.dayKey(area.thread.messages[index - 1].at)
            readonly property real textWidth: area.bodyWidth(record.body)
            readonly property alias bubble: bubble
            readonly property alias bodyText: bodyText
            readonly property alias footer: footer
            readonly property alias statusHover: statusHover

            width: messageList.width - 10
            spacing: 12

            Component.onCompleted: {
                if (UiMotion.enabled)
                    appear.start()
            }

            RowLayout {
                visible: row.firstOfDay
                width: parent.width
                height: visible ? 32 + 14 + 8 : 0
                spacing: 14

                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 1
                    Layout.topMargin: 14
                    Layout.bottomMargin: 8
                    color: UiTheme.line
                }

                Rectangle {
                    Layout.preferredHeight: 32
                    Layout.preferredWidth: dayText.implicitWidth + 24
                    Layout.topMargin: 14
                    Layout.bottomMargin: 8
                    radius: 16
                    color: UiTheme.raised
                    border.color: UiTheme.line

                    VynText {
                        id: dayText
                        anchors.centerIn: parent
                        text: row.firstOfDay ? area.thread.dayLabel(row.record.at) : ""
                        font.pixelSize: 14
                        color: UiTheme.muted
                    }
                }

                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 1
                    Layout.topMargin: 14
                    Layout.bottomMargin: 8
                    color: UiTheme.line
                }
            }

            Rectangle {
                id: bubble

                readonly property string dayLabelText: dayText.text
                x: row.own ? row.width - width : 0
                width: Math.min(messageList.width * 0.86, Math.max(row.textWidth, footer.implicitWidth) + 34)
                height: bubbleBody.implicitHeight + 23
                radius: UiTheme.radius(16)
                color: row.own ? UiTheme.mix(UiTheme.raised, UiTheme.accent, 0.14) : UiTheme.raised

                NumberAnimation {
                    id: appear
                    target: bubble
                    property: "opacity"
                    from: 0
                    to: 1
                    duration: 180
                }

                Column {
                    id: bubbleBody
                    x: 16
                    y: 13
                    width: bubble.width - 32
                    spacing: 7

                    TextEdit {
                        id: bodyText
                        width: parent.width
                        text: String(row.record.body === undefined || row.record.body === null ? "" : row.record.body)
                        readOnly: true
                        selectByMouse: true
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.Wrap
                        font: messageMetrics.font
                        color: UiTheme.text
                        selectionColor: UiTheme.accent
                        selectedTextColor: UiTheme.accentInk
                    }

                    Row {
                        id: footer
                        anchors.right: parent.right
                        spacing: 8

                        VynText {
                            text: area.thread.time(row.record.at)
                            font.pixelSize: 14
                            color: UiTheme.muted
                        }

                        Glyph {
                            id: statusGlyph
                            visible: row.own
                            size: 16
                            anchors.verticalCenter: parent.verticalCenter
                            name: row.failure !== "" ? "close" : row.record.delivered === true ? "check" : "clock"
                            color: row.failure !== "" ? UiTheme.danger : UiTheme.muted

                            HoverHandler { id: statusHover }

                            VynToolTip {
                                anchor: statusGlyph
                                requested: statusHover.hovered
                                text: row.failure !== "" ? row.failure
                                      : row.record.delivered === true ? area.thread.store.t("copy.chatThread.delivered") : area.thread.store.t("ui.queued")
                            }
                        }
                    }

                    VynText {
                        visible: row.failure !== ""
                        width: parent.width
                        text: row.failure
                        textFormat: Text.PlainText
                        font.pixelSize: 14
                        color: UiTheme.danger
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }

    ColumnLayout {
        id: emptyState
        anchors.centerIn: parent
        width: Math.min(parent.width, 320)
        visible: area.thread.history !== null && area.thread.messages.length === 0
        spacing: 12

        Glyph {
            Layout.alignment: Qt.AlignHCenter
            name: "message"
            size: 32
            color: UiTheme.muted
        }

        VynText {
            Layout.fillWidth: true
            text: area.thread.store.t("interface.message") + " " + (area.thread.peer && area.thread.peer.name ? String(area.thread.peer.name) : "")
            textFormat: Text.PlainText
            font.pixelSize: 19
            font.weight: 650
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        VynText {
            Layout.fillWidth: true
            text: area.thread.store.t("interface.youCanSendMessagesWhileYourFriendIsOffline")
            font.pixelSize: 14
            color: UiTheme.muted
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }

    PixelLoader {
        id: loader
        anchors.centerIn: parent
        text: area.thread.store.t("interface.openingChat")
        visible: area.thread.history === null && area.thread.loading
        active: visible && area.thread.active
    }

    ColumnLayout {
        id: initialErrorColumn
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 440)
        visible: area.thread.history === null && !area.thread.loading && area.thread.error !== ""
        spacing: 16

        Glyph {
            Layout.alignment: Qt.AlignHCenter
            name: "message"
            size: 32
            color: UiTheme.muted
        }

        ScrollView {
            id: initialErrorScroll
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(120, initialError.implicitHeight)
            clip: true
            contentWidth: availableWidth
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

            VynText {
                id: initialError
                width: initialErrorScroll.availableWidth
                text: area.thread.error
                textFormat: Text.PlainText
                font.pixelSize: 16
                color: UiTheme.danger
                wrapMode: Text.Wrap
            }
        }

        VynButton {
            objectName: "chat-history-retry"
            Layout.alignment: Qt.AlignHCenter
            text: area.thread.store.t("common.retry")
            glyph: "refresh"
            enabled: !area.thread.busy
            onClicked: area.thread.retryHistory()
        }
    }
}
