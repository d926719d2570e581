pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Vyn.Native
import VynLauncher
import "CatalogFilters.js" as Filters

// The five content kinds in a wrapping row, with one marker that glides to
// the chosen kind, into the next line too when the buttons wrap.
Item {
    id: selector

    // A kind's button, as the marker looks for it.
    component KindButton: T.AbstractButton {
        required property var modelData
        readonly property string kindId: modelData.id
    }

    // The catalogue page, untyped: its own type is made of these parts.
    property var page
    property Main store
    property string kind: ""
    readonly property Item currentButton: {
        void kindRow.children
        for (let i = 0; i < kindButtons.count; ++i) {
            const button = kindButtons.itemAt(i) as KindButton
            if (button && button.kindId === kind)
                return button
        }
        return null
    }
    readonly property alias marker: marker

    implicitHeight: kindRow.implicitHeight

    SelectionSpring {
        id: springX
        enabled: UiMotion.enabled
        target: selector.currentButton ? selector.currentButton.x : 0
    }
    SelectionSpring {
        id: springY
        enabled: UiMotion.enabled
        target: selector.currentButton ? selector.currentButton.y : 0
    }
    SelectionSpring {
        id: springWidth
        enabled: UiMotion.enabled
        target: selector.currentButton ? selector.currentButton.width : 0
    }

    Rectangle {
        id: marker
        objectName: "catalog-kind-marker"
        x: springX.value
        y: springY.value
        width: springWidth.value
        height: 40
        radius: UiTheme.radius(9)
        color: UiTheme.selected
        border.color: UiTheme.edge
    }

    Flow {
        id: kindRow
        width: selector.width
        spacing: 7

        Repeater {
            id: kindButtons
            model: Filters.kinds

            KindButton {
                id: button
                readonly property bool current: selector.kind === kindId
                property string uiSoundCue: "switch"

                objectName: "catalog-kind-" + kindId
                height: 40
                padding: 8
                width: Math.min(kindRow.width, Math.ceil(metrics.advanceWidth) + 24 + 6 + 2 * padding)
                hoverEnabled: true
                Accessible.name: label.text

                TextMetrics {
                    id: metrics
                    font: label.font
                    text: label.text
                }

                HoverHandler { cursorShape: Qt.PointingHandCursor }

                background: Rectangle {
                    radius: UiTheme.radius(9)
                    color: button.hovered ? UiTheme.hover : "transparent"
                    Behavior on color {
                        enabled: UiMotion.enabled
                        ColorAnimation { duration: UiMotion.duration(140) }
                    }
                }

                contentItem: Item {
                    Glyph {
                        anchors.verticalCenter: parent.verticalCenter
                        name: button.modelData.glyph
                        size: 24
                        color: button.current ? UiTheme.accent : UiTheme.muted
                    }
                    VynText {
                        id: label
                        x: 30
                        width: Math.max(0, parent.width - 30)
                        anchors.verticalCenter: parent.verticalCenter
                        text: selector.store.t(button.modelData.label)
                        font.pixelSize: 16
                        elide: Text.ElideRight
                        color: button.current ? UiTheme.text : UiTheme.muted
                    }
                }

                onClicked: selector.page.kind = kindId
            }
        }
    }
}
