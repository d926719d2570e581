pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import VynLauncher

// One article of the news list: its picture, title and date; the current
// one is tinted.
T.AbstractButton {
    id: row

    required property var modelData
    // The news page, untyped: naming its type here would make the two files
    // depend on each other. Its pictures come through its image queue.
    required property var news
    readonly property bool current: news.article !== null && news.article.id === modelData.id

    height: Math.max(110, rowContent.implicitHeight + 22)
    padding: 11
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: String(modelData.title || "")
    Accessible.checkable: true
    Accessible.checked: current

    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: Rectangle {
        radius: UiTheme.radius(14)
        color: row.current ? UiTheme.mix(UiTheme.panel, UiTheme.accent, 0.09)
                           : row.hovered ? UiTheme.raised : UiTheme.panel
        border.width: 1
        border.color: row.current ? UiTheme.mix("transparent", UiTheme.accent, 0.6) : "transparent"
        Behavior on color { ColorAnimation { duration: UiMotion.duration(160) } }
    }

    contentItem: Row {
        id: rowContent
        spacing: 13

        Item {
            id: thumb
            property int generation: 0
            property string resolved: ""
            width: row.news.compact ? 75 : 104
            height: row.news.compact ? 65 : 78
            anchors.verticalCenter: parent.verticalCenter

            Component.onCompleted: {
                const expected = generation + 1
                generation = expected
                const target = thumb
                row.news.image(row.modelData.image, function (value) {
                    if (target && target.generation === expected)
                        target.resolved = value
                })
            }
            Component.onDestruction: generation += 1

            Rectangle {
                anchors.fill: parent
                radius: 9
                color: UiTheme.raised
                Glyph {
                    anchors.centerIn: parent
                    name: "book"
                    color: UiTheme.accent
                }
            }

            NewsArtwork {
                anchors.fill: parent
                visible: thumb.resolved !== ""
                source: thumb.resolved
                decodeSize: Qt.size(512, 384)
                tracker: row.news
            }
        }

        Column {
            width: row.availableWidth - thumb.width - arrow.width - 2 * rowContent.spacing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 9

            VynText {
                width: parent.width
                text: String(row.modelData.title || "")
                font.pixelSize: UiTheme.fontSize(16)
                font.weight: 650
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                lineHeightMode: Text.FixedHeight
                lineHeight: 22
            }

            VynText {
                width: parent.width
                text: row.news.date(row.modelData.date)
                color: UiTheme.muted
                font.pixelSize: UiTheme.fontSize(14)
                wrapMode: Text.Wrap
                lineHeightMode: Text.FixedHeight
                lineHeight: 20
            }
        }

        Glyph {
            id: arrow
            anchors.verticalCenter: parent.verticalCenter
            name: "arrow"
            size: 16
            color: UiTheme.muted
        }
    }
}
