pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import VynLauncher

// The push button of the whole interface: plain, primary, selected, danger,
// busy and icon-only, with leading and trailing icons and a badge.
T.Button {
    id: control

    property string uiSoundCue: "click"
    property string glyph: ""
    property string trailingGlyph: ""
    property string loader: ""
    property string artwork: ""
    property string suffixArtwork: ""
    property string badge: ""
    property real maximumTextWidth: 0
    property bool primary: false
    property bool selected: false
    property bool danger: false
    property color foreground: primary ? UiTheme.accentInk : danger ? UiTheme.danger : UiTheme.text
    property bool loading: false
    property string hint: ""
    property real contentSpacing: 8
    // The tooltip's claim, made at the first hover that has a hint to show.
    property VynToolTip hintTip: null

    readonly property var leadingIcons: {
        const icons = []
        if (artwork !== "" && !loading)
            icons.push({ source: artwork, smooth: true })
        if (loader !== "")
            // Root context: the kit reads the host's bridge itself.
            icons.push({ source: core.assets + loaderLogo(loader, UiTheme.light) }) // qmllint disable unqualified
        if (!loading && glyph !== "")
            icons.push({ source: UiTheme.glyphSource(glyph, primary ? foreground : danger ? UiTheme.danger : UiTheme.muted), glyph: true })
        return icons
    }
    readonly property var trailingIcons: {
        const icons = []
        if (suffixArtwork !== "")
            icons.push({ source: suffixArtwork })
        if (trailingGlyph !== "")
            icons.push({ source: UiTheme.glyphSource(trailingGlyph, UiTheme.muted), glyph: true,
                         rotation: trailingGlyph === "chevron-down" && selected ? 180 : 0 })
        return icons
    }

    // Asset file of a loader's logo. Only the known loaders name a file; anything
    // else shows the game's own logo.
    function loaderLogo(id: var, lightTheme: var): string {
        if (["fabric", "quilt", "forge", "neoforge"].indexOf(id) < 0)
            return "minecraft.svg"
        return "loaders/" + id + (id === "fabric" && lightTheme ? "-light" : "") + ".svg"
    }

    function claimHint(): void {
        if (hintTip === null && hovered && hint !== "")
            hintTip = hintTipComponent.createObject(control)
    }

    implicitWidth: Math.max(40, contentRow.implicitWidth + 28)
    implicitHeight: 42
    padding: 12
    hoverEnabled: true
    opacity: enabled ? 1 : 0.45
    font.family: UiTheme.fontFamily
    font.pixelSize: UiTheme.fontSize(15)
    font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold

    Accessible.name: text !== "" ? text : hint

    onHoveredChanged: claimHint()
    onHintChanged: claimHint()

    onDownChanged: {
        press.stop()
        const target = down ? UiMotion.pressDepth : 0
        const duration = down ? UiMotion.response : UiMotion.release
        if (duration <= 0) {
            shift.y = target
            return
        }
        press.to = target
        press.duration = duration
        press.easing.type = UiMotion.spring && !down ? Easing.OutBack : Easing.OutCubic
        press.easing.overshoot = 0.7
        press.start()
    }

    NumberAnimation {
        id: press
        target: shift
        property: "y"
    }

    contentItem: Item {
        implicitWidth: contentRow.implicitWidth
        implicitHeight: 24
        transform: Translate { id: shift }

        Row {
            id: contentRow
            anchors.centerIn: parent
            spacing: control.contentSpacing

            Loader {
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                active: control.loading
                visible: active
                sourceComponent: Item {
                    PixelLoader { anchors.centerIn: parent }
                }
            }

            Repeater {
                model: control.leadingIcons.length

                ButtonIcon {
                    required property int index
                    record: control.leadingIcons[index] || ({})
                }
            }

            // The label, badge and trailing icons are made only when asked for:
            // most buttons are a glyph and perhaps a label.
            Loader {
                anchors.verticalCenter: parent.verticalCenter
                active: control.text !== ""
                visible: active
                sourceComponent: VynText {
                    width: control.maximumTextWidth > 0 ? Math.min(implicitWidth, control.maximumTextWidth) : implicitWidth
                    text: control.text
                    textFormat: Text.PlainText
                    font: control.font
                    color: control.foreground
                    elide: Text.ElideRight
                }
            }

            Loader {
                anchors.verticalCenter: parent.verticalCenter
                active: control.badge !== ""
                visible: active
                sourceComponent: VynText {
                    text: control.badge
                    textFormat: Text.PlainText
                    font: control.font
                    color: control.primary ? UiTheme.accentInk : UiTheme.muted
                }
            }

            Loader {
                anchors.verticalCenter: parent.verticalCenter
                active: control.trailingIcons.length > 0
                visible: active
                sourceComponent: Row {
                    spacing: control.contentSpacing

                    Repeater {
                        model: control.trailingIcons.length

                        TurningIcon {
                            required property int index
                            record: control.trailingIcons[index] || ({})
                        }
                    }
                }
            }
        }
    }

    background: ControlSurface {
        emphasized: control.primary
        chosen: control.selected
        pressed: control.down
        hovered: control.hovered
        focused: control.visualFocus
        tint: control.danger ? UiTheme.danger : control.primary ? UiTheme.action : UiTheme.accent
    }

    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    Component {
        id: hintTipComponent

        VynToolTip {
            anchor: control
            text: control.hint
            requested: control.hovered && control.hint !== ""
        }
    }

    component ButtonIcon: Image {
        property var record: ({})

        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        width: 24
        height: 24
        source: record.source || ""
        fillMode: Image.PreserveAspectFit
        smooth: record.smooth === true
        sourceSize: record.glyph === true ? Qt.size(24, 24) : undefined
    }

    // Only a trailing icon turns (the chevron of an open menu).
    component TurningIcon: ButtonIcon {
        rotation: record.rotation || 0

        Behavior on rotation {
            enabled: UiMotion.enabled
            NumberAnimation { duration: UiMotion.duration(180); easing.type: Easing.OutCubic }
        }
    }
}
