pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VynLauncher

// The card of one running download or installation: stage, percentage and an
// optional cancel button, a thin bar (a sliding segment while the amount is
// unknown) and the current item with the amounts so far.
Rectangle {
    id: card

    property var value: ({})
    property bool cancellable: false
    readonly property real fraction: {
        const record = value || {}
        const totalBytes = count(record.totalBytes)
        if (totalBytes > 0)
            return count(record.transferred) / totalBytes
        const total = count(record.total)
        if (total > 0)
            return count(record.done) / total
        return -1
    }
    readonly property bool sliding: fraction < 0 && UiMotion.enabled && visible && Window.window !== null
                                    && Window.window.visible && Window.window.active

    signal cancelled()

    // A count that is missing or not a finite number reads as 0, so a partial
    // record never turns into "NaN".
    function count(n: var): var {
        return typeof n === "number" && isFinite(n) ? n : 0
    }

    // Halves round up. The nudge of a few units in the last place keeps values
    // whose binary form sits a hair below the half (1.45 is 1.4499…) rounding up.
    function roundHalfUp(x: var): var {
        return Math.floor(x + 0.5 + Number.EPSILON * 16 * Math.max(1, Math.abs(x)))
    }

    function translate(key: var): var {
        // Root context: the kit translates through the host's locale itself.
        void i18n.revision // qmllint disable unqualified
        return i18n.text(key) // qmllint disable unqualified
    }

    function bytes(n: var): var {
        const size = count(n)
        if (size >= 1048576) {
            const tenths = roundHalfUp(size / 1048576 * 10)
            return Math.floor(tenths / 10) + "." + (tenths % 10) + " " + translate("units.mb")
        }
        return roundHalfUp(size / 1024) + " " + translate("units.kb")
    }

    function amounts(record: var): var {
        if (count(record.totalBytes) > 0)
            return bytes(record.transferred) + " / " + bytes(record.totalBytes)
        if (count(record.total) > 0)
            return count(record.done) + " / " + count(record.total)
        return ""
    }

    implicitHeight: 104
    color: UiTheme.surface
    radius: UiTheme.radius(12)
    border.width: 1
    border.color: UiTheme.line

    // A determinate bar always grows from the left edge, wherever the segment stood.
    onFractionChanged: {
        if (fraction >= 0)
            fill.x = 0
    }

    // Starts over from the left edge whenever it runs again; stopping leaves
    // the segment where it stands.
    SequentialAnimation {
        objectName: "transfer-sliding"
        running: card.sliding
        loops: Animation.Infinite

        NumberAnimation {
            target: fill
            property: "x"
            from: 0
            to: Math.max(0, card.width - 100)
            duration: 900
            easing.type: Easing.InOutSine
        }
        NumberAnimation {
            target: fill
            property: "x"
            to: 0
            duration: 900
            easing.type: Easing.InOutSine
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            Glyph {
                Layout.alignment: Qt.AlignVCenter
                name: "download"
            }

            VynText {
                objectName: "transfer-stage"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                text: {
                    const stage = (card.value || {}).stage
                    return stage ? String(stage) : card.translate("interface.downloadQueue")
                }
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: UiTheme.text
                font.family: UiTheme.fontFamily
                font.pixelSize: UiTheme.fontSize(15)
                font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
            }

            VynText {
                objectName: "transfer-percent"
                Layout.alignment: Qt.AlignVCenter
                visible: card.fraction >= 0
                text: card.fraction >= 0 ? card.roundHalfUp(card.fraction * 100) + "%" : ""
                textFormat: Text.PlainText
                color: UiTheme.text
                font.pixelSize: UiTheme.fontSize(15)
            }

            VynButton {
                objectName: "transfer-cancel"
                Layout.alignment: Qt.AlignVCenter
                visible: card.cancellable
                implicitWidth: 28
                implicitHeight: 28
                padding: 2
                glyph: "close"
                hint: card.translate("interface.cancelDownload")
                background: null
                onClicked: card.cancelled()
            }
        }

        T.ProgressBar {
            id: bar
            objectName: "transfer-bar"
            Layout.fillWidth: true
            from: 0
            to: 1
            value: Math.max(0, Math.min(1, card.fraction))
            indeterminate: card.fraction < 0
            implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight)

            background: Rectangle {
                implicitHeight: 5
                radius: 3
                color: UiTheme.line
            }

            contentItem: Item {
                implicitHeight: 5
                clip: true

                Rectangle {
                    id: fill
                    objectName: "transfer-fill"
                    height: 5
                    radius: 3
                    color: UiTheme.accent
                    width: bar.width * (card.fraction < 0 ? 0.22 : Math.max(0, Math.min(1, card.fraction)))
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            VynText {
                objectName: "transfer-detail"
                Layout.fillWidth: true
                text: {
                    const detail = (card.value || {}).detail
                    return detail === undefined || detail === null ? "" : String(detail)
                }
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                color: UiTheme.muted
                font.family: UiTheme.fontFamily
                font.pixelSize: UiTheme.fontSize(14)
            }

            VynText {
                objectName: "transfer-amounts"
                text: card.amounts(card.value || {})
                textFormat: Text.PlainText
                color: UiTheme.muted
                font.family: UiTheme.fontFamily
                font.pixelSize: UiTheme.fontSize(14)
            }
        }
    }
}
