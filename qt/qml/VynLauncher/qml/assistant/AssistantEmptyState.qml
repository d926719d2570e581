pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Vyn.Native
import VynLauncher

// What the preview shows before a run: the task's picture, title and body,
// and for "modpack" three starting prompts.
Item {
    id: empty
    objectName: "ai-empty"

    // Untyped: the host's type names this file, a cycle the engine will not load.
    // What the parts read of it is typed here.
    property var host
    property Main store
    property string task: ""
    property bool busy: false

    readonly property var texts: ({
        modpack: { title: "assistant.variants", body: "assistant.packEmpty" },
        discover: { title: "assistant.variants", body: "assistant.discoverEmpty" },
        server: { title: "interface.serverConnection", body: "interface.addressGameVersionAndPublishedModList" },
        logs: { title: "assistant.launchAnalysis", body: "assistant.logsEmpty" },
        migrate: { title: "assistant.compatibility", body: "assistant.migrateEmpty" },
        loader: { title: "assistant.compatibility", body: "assistant.loaderEmpty" }
    })
    readonly property var entry: Object.prototype.hasOwnProperty.call(texts, task) ? texts[task] : texts.modpack
    readonly property var presets: [
        { title: "assistant.exploration", hint: "assistant.explorationHint", prompt: "assistant.explorationPrompt", glyph: "globe" },
        { title: "assistant.building", hint: "assistant.buildingHint", prompt: "assistant.buildingPrompt", glyph: "mods" },
        { title: "assistant.smooth", hint: "assistant.smoothHint", prompt: "assistant.smoothPrompt", glyph: "sun" }
    ]
    readonly property bool packTask: task === "modpack" || task === "discover"
    readonly property var hostWindow: host ? host.hostWindow : null

    implicitHeight: Math.max(390, column.implicitHeight + 32)

    ColumnLayout {
        id: column
        width: parent.width
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 64
            Layout.preferredHeight: 64
            Layout.bottomMargin: 22
            radius: UiTheme.radius(18)
            color: UiTheme.raised
            border.width: 1
            border.color: UiTheme.line

            FeatureIcon {
                objectName: "ai-empty-icon"
                anchors.centerIn: parent
                width: 48
                height: 48
                kind: "assistant"
                framed: false
                visible: empty.packTask
                active: visible && empty.visible && !!empty.host && empty.host.opened && empty.hostWindow !== null
                        && empty.hostWindow.active && UiMotion.enabled
            }

            Glyph {
                anchors.centerIn: parent
                size: 36
                visible: !empty.packTask
                name: empty.task === "logs" ? "code" : empty.task === "server" ? "globe" : "layers"
                color: UiTheme.accent
            }
        }

        VynText {
            readonly property real size: UiTheme.fontSize(25)
            Layout.fillWidth: true
            Layout.bottomMargin: 10
            horizontalAlignment: Text.AlignHCenter
            text: empty.store.t(empty.entry.title)
            wrapMode: Text.Wrap
            font.pixelSize: size
            font.weight: UiTheme.pixelFont ? Font.Normal : 700
            font.letterSpacing: UiTheme.pixelFont ? 0 : -0.035 * size
            lineHeightMode: Text.FixedHeight
            lineHeight: 1.5 * size
        }

        VynText {
            readonly property real size: UiTheme.fontSize(16)
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(440, empty.width)
            Layout.bottomMargin: 28
            horizontalAlignment: Text.AlignHCenter
            text: empty.store.t(empty.entry.body)
            color: UiTheme.muted
            wrapMode: Text.Wrap
            font.pixelSize: size
            font.weight: Font.Normal
            lineHeightMode: Text.FixedHeight
            lineHeight: 1.7 * size
        }

        RowLayout {
            objectName: "ai-presets"
            Layout.fillWidth: true
            Layout.preferredHeight: 156
            spacing: 12
            visible: empty.task === "modpack"

            Repeater {
                model: empty.presets

                delegate: T.AbstractButton {
                    id: card
                    required property string title
                    required property string hint
                    required property string prompt
                    required property string glyph
                    required property int index

                    objectName: "ai-preset-" + index
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: 156
                    padding: 18
                    hoverEnabled: true
                    enabled: !empty.busy
                    Accessible.role: Accessible.Button
                    Accessible.name: empty.store.t(title)
                    onClicked: empty.host.prompt.text = empty.store.t(prompt)

                    HoverHandler { cursorShape: card.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }

                    transform: Translate {
                        y: card.hovered ? -3 : 0
                        Behavior on y {
                            enabled: UiMotion.enabled
                            NumberAnimation { duration: UiMotion.duration(180); easing.type: Easing.OutCubic }
                        }
                    }

                    background: Rectangle {
                        radius: UiTheme.radius(13)
                        color: card.hovered ? UiTheme.hover : UiTheme.raised
                        border.width: 1
                        border.color: card.hovered ? UiTheme.accent : UiTheme.line
                        Behavior on color {
                            enabled: UiMotion.enabled
                            ColorAnimation { duration: UiMotion.duration(180) }
                        }
                        Behavior on border.color {
                            enabled: UiMotion.enabled
                            ColorAnimation { duration: UiMotion.duration(180) }
                        }
                    }

                    contentItem: ColumnLayout {
                        spacing: 12

                        Glyph {
                            Layout.bottomMargin: 12
                            name: card.glyph
                            color: UiTheme.accent
                        }
                        VynText {
                            Layout.fillWidth: true
                            text: empty.store.t(card.title)
                            wrapMode: Text.Wrap
                            font.pixelSize: UiTheme.fontSize(14)
                            font.weight: UiTheme.pixelFont ? Font.Normal : 650
                            lineHeightMode: Text.FixedHeight
                            lineHeight: 21
                        }
                        VynText {
                            Layout.fillWidth: true
                            text: empty.store.t(card.hint)
                            color: UiTheme.muted
                            wrapMode: Text.Wrap
                            font.pixelSize: UiTheme.fontSize(14)
                            font.weight: Font.Normal
                            lineHeightMode: Text.FixedHeight
                            lineHeight: 21
                            maximumLineCount: 3
                            elide: Text.ElideRight
                        }
                        Item { Layout.fillHeight: true }
                    }
                }
            }
        }
    }
}
