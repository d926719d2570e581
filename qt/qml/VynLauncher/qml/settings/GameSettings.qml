pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VynLauncher

// Memory, Java, the two game switches and the game folder. Every control shows
// the stored setting; a change leaves as a one-key patch for the page to save.
GridLayout {
    id: game

    property Main store

    signal changed(var patch)

    readonly property RequestScope requests: RequestScope {
        router: game.store ? game.store.requests : null
    }

    readonly property var stored: store && store.settings ? store.settings : ({})
    readonly property int totalMemory: store ? Number(store.totalMemory) || 0 : 0
    readonly property int memoryTop: Math.max(2, Math.min(16, Math.floor((totalMemory > 0 ? totalMemory : 8) - 2)))

    // Two panels side by side only while each keeps a readable width.
    columns: width >= 700 ? 2 : 1
    columnSpacing: 24
    rowSpacing: 24

    function storedMemory(): var {
        const memory = Number(stored.memory)
        return stored.memory === undefined || stored.memory === null || !memory ? 3 : memory
    }

    function storedJava(): var {
        const path = stored.javaPath
        return path === undefined || path === null ? "" : String(path)
    }

    function propose(key, value) {
        const patch = {}
        patch[key] = value
        changed(patch)
    }

    function pickJava(): void {
        const picked = store.hostEnv.bridge.pickJava(store ? store.t("settings.chooseJava") : "")
        if (picked)
            propose("javaPath", String(picked))
    }

    function openGameFolder(): void {
        requests.request("open_folder", { target: "game" }, null, null, null)
    }

    // Typing ends the field's binding; any change of the stored settings brings it back.
    Connections {
        target: game.store ?? null
        ignoreUnknownSignals: true
        function onSettingsChanged() { javaField.text = Qt.binding(() => game.storedJava()) }
    }

    component Heading: RowLayout {
        id: headingRow
        property string glyph
        property string text
        spacing: 12

        Glyph {
            name: headingRow.glyph
            color: UiTheme.muted
        }

        VynText {
            Layout.fillWidth: true
            text: headingRow.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: UiTheme.fontFamily
            font.pixelSize: UiTheme.fontSize(20)
            font.weight: UiTheme.pixelFont ? Font.Normal : 650
        }
    }

    component Panel: PanelSurface {
        default property alias content: column.data
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        Layout.preferredWidth: 0
        Layout.alignment: Qt.AlignTop
        implicitHeight: column.implicitHeight + 44
        color: UiTheme.raised
        border.width: 1
        border.color: UiTheme.line
        radius: UiTheme.radius(16)

        ColumnLayout {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 22
            spacing: 20
        }
    }

    Panel {
        Heading {
            Layout.fillWidth: true
            glyph: "mods"
            text: game.store ? game.store.t("ui.gameResources") : ""
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            VynText {
                Layout.fillWidth: true
                text: game.store ? game.store.t("ui.memory") : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: UiTheme.fontFamily
                font.pixelSize: UiTheme.fontSize(16)
            }

            VynText {
                objectName: "game-memory-value"
                text: Math.round(memorySlider.value) + " " + (game.store ? game.store.t("units.gb") : "")
                textFormat: Text.PlainText
                color: UiTheme.accent
                font.family: UiTheme.fontFamily
                font.pixelSize: UiTheme.fontSize(36)
                font.weight: UiTheme.pixelFont ? Font.Normal : 650
            }
        }

        VynSlider {
            id: memorySlider
            objectName: "game-memory"
            Layout.fillWidth: true
            from: 2
            to: game.memoryTop
            stepSize: 1
            value: game.storedMemory()
            Accessible.name: game.store ? game.store.t("interface.minecraftMemory") : ""

            // Keys and the wheel write each step; a drag writes once, on release.
            onMoved: {
                if (!pressed)
                    game.propose("memory", Math.round(value))
            }
            onPressedChanged: {
                if (pressed)
                    return
                const chosen = Math.round(value)
                if (chosen !== game.stored.memory)
                    game.propose("memory", chosen)
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            VynText {
                text: "2 " + (game.store ? game.store.t("units.gb") : "")
                textFormat: Text.PlainText
                color: UiTheme.muted
                font.family: UiTheme.fontFamily
                font.pixelSize: UiTheme.fontSize(14)
            }

            Item { Layout.fillWidth: true }

            VynText {
                objectName: "game-memory-total"
                text: (game.store ? game.store.t("settings.systemMemory") : "")
                          .replace("{count}", () => game.totalMemory > 0 ? String(game.totalMemory) : "\u2014")
                          .replace("{unit}", () => (game.store ? game.store.t("units.gb") : ""))
                textFormat: Text.PlainText
                color: UiTheme.muted
                font.family: UiTheme.fontFamily
                font.pixelSize: UiTheme.fontSize(14)
            }
        }

        VynText {
            Layout.fillWidth: true
            text: game.store ? game.store.t("settings.memoryAllocation") : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: UiTheme.muted
            font.family: UiTheme.fontFamily
            font.pixelSize: UiTheme.fontSize(15)
        }

        VynText {
            text: "Java 25"
            textFormat: Text.PlainText
            font.family: UiTheme.fontFamily
            font.pixelSize: UiTheme.fontSize(15)
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            // The path is kept as typed: the core checks it before it runs anything.
            VynField {
                id: javaField
                objectName: "game-java"
                Layout.fillWidth: true
                text: game.storedJava()
                placeholderText: game.store ? game.store.t("settings.detectJava") : ""
                onEditingFinished: {
                    if (text !== game.stored.javaPath)
                        game.propose("javaPath", text)
                }
            }

            VynButton {
                objectName: "game-java-pick"
                glyph: "folder"
                hint: game.store ? game.store.t("settings.chooseJava") : ""
                onClicked: game.pickJava()
            }
        }
    }

    Panel {
        Heading {
            Layout.fillWidth: true
            glyph: "settings"
            text: game.store ? game.store.t("settings.game") : ""
        }

        Repeater {
            model: [
                { key: "autoJoin", glyph: "play", label: "settings.joinVyn", description: "settings.joinDescription" },
                { key: "optimizationPack", glyph: "spark", label: "settings.optimization",
                  description: "settings.optimizationDescription" }
            ]

            delegate: SettingToggle {
                id: toggle
                // The record, for its label and description keys, which the
                // toggle's own texts take the names of.
                required property var modelData
                required property string key
                required glyph
                objectName: "game-" + key
                Layout.fillWidth: true
                gap: 14
                topPadding: 16
                bottomPadding: 16
                minimumRowHeight: 80
                label: game.store ? game.store.t(modelData.label) : ""
                description: game.store ? game.store.t(modelData.description) : ""
                value: game.stored[key] === true
                onRequested: wanted => game.propose(toggle.key, wanted)
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: UiTheme.line
        }

        T.AbstractButton {
            id: folderRow
            objectName: "game-folder"
            Layout.fillWidth: true
            padding: 14
            implicitHeight: Math.max(64, folderTexts.implicitHeight + 28)
            hoverEnabled: true
            Accessible.name: game.store ? game.store.t("settings.gameFolder") : ""
            onClicked: game.openGameFolder()

            HoverHandler { cursorShape: Qt.PointingHandCursor }

            background: Rectangle {
                color: folderRow.hovered ? UiTheme.hover : UiTheme.surface
                border.width: 1
                border.color: folderRow.visualFocus ? UiTheme.accent : UiTheme.line
                radius: UiTheme.radius(11)
            }

            contentItem: RowLayout {
                spacing: 14

                Glyph {
                    name: "folder"
                    color: UiTheme.muted
                }

                ColumnLayout {
                    id: folderTexts
                    Layout.fillWidth: true
                    spacing: 6

                    VynText {
                        Layout.fillWidth: true
                        text: game.store ? game.store.t("settings.gameFolder") : ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.family: UiTheme.fontFamily
                        font.pixelSize: UiTheme.fontSize(16)
                    }

                    VynText {
                        objectName: "game-folder-path"
                        Layout.fillWidth: true
                        text: game.store ? String(game.store.gamePath || "") : ""
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        color: UiTheme.muted
                        font.family: UiTheme.fontFamily
                        font.pixelSize: UiTheme.fontSize(14)
                    }
                }

                Glyph {
                    name: "arrow"
                    color: UiTheme.muted
                }
            }
        }
    }
}
