pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Effects
import VynLauncher

// A card of the home page's modpack row: art on top, heading, two lines of
// description and a footer. The kind picks the art; the page sets the texts.
AbstractButton {
    id: card

    property Main store
    // The host's objects, through the store.
    readonly property StoreHost hostEnv: store && store.hostEnv ? store.hostEnv : null
    readonly property string assets: hostEnv && hostEnv.bridge ? String(hostEnv.bridge.assets) : ""
    property string kind: "release"
    property string heading: ""
    property string description: ""
    property string status: ""
    property string actionLabel: ""
    property string corner: "book"
    // The page's latest release, shown by the release kind.
    property var release: null
    readonly property bool ready: kind === "release" ? poster.ready
                                : kind === "guide" ? sprite.status === Image.Ready : true
    // A disabled card keeps its resting look.
    readonly property bool lifted: hovered && enabled

    hoverEnabled: true
    padding: 0
    implicitHeight: width * 9 / 16 + 190

    // The art follows the rounded corners: the card is drawn into a layer
    // masked by a rounded rectangle, only while it can be seen.
    layer.enabled: visible
    layer.effect: MultiEffect {
        maskEnabled: true
        maskSource: roundMask
        maskThresholdMin: 0.5
        maskSpreadAtMin: 1
    }

    transform: Translate {
        y: card.lifted ? -3 : 0
        Behavior on y { NumberAnimation { duration: UiMotion.duration(220); easing.type: Easing.OutCubic } }
    }

    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: Rectangle {
        radius: UiTheme.radius(18)
        color: card.lifted ? UiTheme.hover : UiTheme.surface
        border.width: 1
        border.color: card.lifted ? UiTheme.edge : UiTheme.line
        Behavior on border.color { ColorAnimation { duration: UiMotion.duration(220) } }
    }

    Rectangle {
        id: roundMask
        width: card.width
        height: card.height
        radius: UiTheme.radius(18)
        color: "white"
        visible: false
        layer.enabled: true
    }

    contentItem: Item {
        Item {
            id: artArea
            objectName: "hub-card-art"
            x: 1
            y: 1
            width: card.width - 2
            height: width * 9 / 16
            clip: true

            VynReleaseArt {
                id: poster
                anchors.fill: parent
                visible: card.kind === "release"
                store: card.store
                release: card.release
                hovered: card.lifted
            }

            Rectangle {
                anchors.fill: parent
                visible: card.kind === "optimization"
                color: "#0b201c"

                Canvas {
                    id: pattern
                    objectName: "hub-card-pattern"
                    anchors.fill: parent
                    onWidthChanged: requestPaint()
                    onHeightChanged: requestPaint()
                    onPaint: {
                        const ctx = getContext("2d")
                        ctx.clearRect(0, 0, width, height)
                        ctx.save()
                        ctx.translate(width / 2, height / 2)
                        ctx.rotate(-Math.PI / 6)
                        ctx.strokeStyle = "#403d8c71"
                        ctx.lineWidth = 2
                        for (let i = -130; i <= 130; i += 32) {
                            ctx.beginPath()
                            ctx.moveTo(i, -130)
                            ctx.lineTo(i, 130)
                            ctx.stroke()
                            ctx.beginPath()
                            ctx.moveTo(-130, i)
                            ctx.lineTo(130, i)
                            ctx.stroke()
                        }
                        ctx.restore()
                        ctx.save()
                        ctx.translate(width / 2, height / 2)
                        ctx.rotate(-Math.PI / 15)
                        const blocks = [["#102d24", -21, -72, 106, 80], ["#163f30", -37, -56, 106, 80],
                                        ["#215a42", -69, -24, 106, 80], ["#66c99b", -53, -40, 106, 80],
                                        ["#275b44", -45, -32, 90, 64], ["#8fe5b6", -22.5, -32, 13.5, 64],
                                        ["#8fe5b6", 9, -32, 13.5, 64]]
                        for (const entry of blocks) {
                            ctx.fillStyle = entry[0]
                            ctx.fillRect(entry[1], entry[2], entry[3], entry[4])
                        }
                        ctx.restore()
                    }
                }

                Rectangle {
                    x: 18
                    y: parent.height - 66
                    width: 48
                    height: 48
                    radius: 10
                    rotation: -8
                    color: "#153d31"
                    border.width: 1
                    border.color: "#488f71"
                    Glyph {
                        anchors.centerIn: parent
                        name: "mods"
                        color: "#bcf5d7"
                    }
                }
            }

            Item {
                anchors.fill: parent
                visible: card.kind === "guide"

                Canvas {
                    id: glow
                    objectName: "hub-card-glow"
                    anchors.fill: parent
                    onWidthChanged: requestPaint()
                    onHeightChanged: requestPaint()
                    onPaint: {
                        const ctx = getContext("2d")
                        const gradient = ctx.createRadialGradient(width * 0.45, height * 0.7, 0,
                                                                  width * 0.45, height * 0.7, width * 0.7)
                        gradient.addColorStop(0, "#7650b6")
                        gradient.addColorStop(0.65, "#271f42")
                        gradient.addColorStop(1, "#191725")
                        ctx.fillStyle = gradient
                        ctx.fillRect(0, 0, width, height)
                    }
                }

                Image {
                    id: sprite
                    objectName: "hub-card-sprite"
                    x: artArea.width * 0.06
                    y: -artArea.height * 0.23
                    width: artArea.width
                    height: artArea.height * 1.45
                    source: card.kind === "guide" ? card.assets + "guide.png" : ""
                    asynchronous: true
                    fillMode: Image.PreserveAspectFit
                    sourceSize.height: Math.ceil(height)
                    rotation: card.lifted ? 0 : -5
                    scale: card.lifted ? 1.035 : 1
                    onStatusChanged: if (status === Image.Error) console.warn("HubCard: cannot load", source)
                    Behavior on rotation { NumberAnimation { duration: UiMotion.duration(450); easing.type: Easing.OutCubic } }
                    Behavior on scale { NumberAnimation { duration: UiMotion.duration(450); easing.type: Easing.OutCubic } }
                }
            }

            Rectangle {
                objectName: "hub-card-badge"
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 13
                width: 35
                height: 35
                radius: 10
                color: card.lifted ? UiTheme.accent : "#ca0a0d12"
                border.width: 1
                border.color: card.lifted ? "#50ffffff" : "#25ffffff"
                Behavior on color { ColorAnimation { duration: UiMotion.duration(220) } }
                Glyph {
                    anchors.centerIn: parent
                    name: card.corner
                    // The badge stays near-black in every theme, so its resting glyph is light.
                    color: card.lifted ? UiTheme.accentInk : "white"
                }
            }
        }

        Column {
            x: 22
            y: artArea.height + 31
            width: card.width - 44
            spacing: 9

            Row {
                id: nameLine
                width: parent.width
                spacing: 8
                VynText {
                    width: nameLine.width - (version.visible ? version.width + nameLine.spacing : 0)
                    anchors.baseline: version.visible ? version.baseline : undefined
                    text: card.heading
                    font.pixelSize: 19
                    font.weight: 700
                    elide: Text.ElideRight
                }
                VynText {
                    id: version
                    objectName: "hub-card-version"
                    visible: card.kind === "release"
                    text: card.release && card.release.release !== undefined && card.release.release !== null
                          ? String(card.release.release) : "…"
                    color: UiTheme.muted
                    font.pixelSize: 14
                    textFormat: Text.PlainText
                }
            }
            VynText {
                width: parent.width
                height: 48
                text: card.description
                color: UiTheme.muted
                font.pixelSize: 15
                wrapMode: Text.Wrap
                lineHeightMode: Text.FixedHeight
                lineHeight: 23
                clip: true
            }
        }

        Row {
            id: footLine
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 22
            anchors.rightMargin: 22
            anchors.bottomMargin: 24
            spacing: 12
            VynText {
                objectName: "hub-card-status"
                width: footLine.width - action.width - arrow.width - 2 * footLine.spacing
                anchors.verticalCenter: parent.verticalCenter
                text: card.status
                color: UiTheme.muted
                font.pixelSize: 14
                elide: Text.ElideRight
            }
            VynText {
                id: action
                anchors.verticalCenter: parent.verticalCenter
                text: card.actionLabel
                color: UiTheme.muted
                font.pixelSize: 14
            }
            Glyph {
                id: arrow
                anchors.verticalCenter: parent.verticalCenter
                name: "arrow"
                size: 18
            }
        }
    }
}
