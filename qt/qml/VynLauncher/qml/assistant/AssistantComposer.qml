pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VynLauncher
import "AssistantRuns.js" as Runs

// The left panel: what the run is asked for. The target of the pack tasks, the
// mod count, the prompt and the generate button, with the error line last.
PanelSurface {
    id: composer
    objectName: "ai-composer"

    // Untyped: the host's type names this file, a cycle the engine will not load.
    // What the parts read of it is typed here.
    property var host
    property Main store
    property AiRun run
    property string task: ""
    property bool packTask: false
    property bool migrationTask: false
    property bool busy: false
    property string version: ""
    property string loader: ""
    property int modCount: 0
    property bool advanced: false
    property string operation: ""
    property string address: ""
    property string actionError: ""
    property string assets: ""
    property bool hasReport: false
    property int advertisedCount: 0
    property var instance
    property var versions
    readonly property AssistantTextBox prompt: promptBox
    readonly property VynButton generateButton: generate
    readonly property bool settled: targetPanel.settled

    readonly property bool promptShown: packTask || task === "logs"

    // The instance a log or migration task works on, over one line about it.
    component SourceCard: Rectangle {
        id: card
        property string detail
        readonly property var instance: composer.instance
        Layout.fillWidth: true
        Layout.bottomMargin: 1
        Layout.preferredHeight: Math.max(81, cardRow.implicitHeight + 30)
        color: UiTheme.base
        radius: UiTheme.radius(12)
        border.width: 1
        border.color: UiTheme.line

        RowLayout {
            id: cardRow
            x: 15
            width: card.width - 30
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12

            ContentImage {
                Layout.preferredWidth: 34
                Layout.preferredHeight: 34
                visible: !!card.instance
                store: composer.store
                source: !card.instance ? "" : String(card.instance.icon || "") !== "" ? String(card.instance.icon)
                                                                                     : composer.assets + "minecraft.svg"
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6

                VynText {
                    Layout.fillWidth: true
                    text: card.instance ? String(card.instance.name || "") : composer.store.t("assistant.selectInstance")
                    textFormat: Text.PlainText
                    font.weight: UiTheme.pixelFont ? Font.Normal : 650
                    elide: Text.ElideRight
                }
                VynText {
                    Layout.fillWidth: true
                    text: card.detail
                    textFormat: Text.PlainText
                    color: UiTheme.muted
                    font.pixelSize: UiTheme.fontSize(14)
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 21
                    elide: Text.ElideRight
                }
            }
        }
    }

    color: UiTheme.surface
    radius: UiTheme.radius(16)
    implicitHeight: stack.implicitHeight + 42

    ColumnLayout {
        id: stack
        objectName: "ai-composer-stack"
        x: 21
        y: 21
        width: composer.width - 42
        spacing: 18

        VynText {
            Layout.fillWidth: true
            visible: (composer.task === "discover" || composer.migrationTask) && !!composer.host && !composer.instance
            text: composer.store.t("assistant.selectInstance")
            color: UiTheme.muted
            wrapMode: Text.Wrap
        }

        VynText {
            Layout.fillWidth: true
            Layout.bottomMargin: -9
            visible: composer.task === "server"
            text: composer.store.t("interface.serverAddress")
            font.pixelSize: UiTheme.fontSize(16)
            font.weight: UiTheme.pixelFont ? Font.Normal : 650
            lineHeightMode: Text.FixedHeight
            lineHeight: 22.5
        }

        VynField {
            id: serverAddress
            objectName: "ai-server-address"
            Layout.fillWidth: true
            Layout.preferredHeight: 53
            Layout.bottomMargin: 2
            visible: composer.task === "server"
            enabled: !composer.busy
            text: composer.address
            placeholderText: "play.example.net"
            maximumLength: Runs.addressLimit
            font.weight: UiTheme.pixelFont ? Font.Normal : 600
            Accessible.name: composer.store.t("interface.serverAddress")
            onTextEdited: if (composer.host) composer.host.editAddress(text)
            onAccepted: if (composer.host) composer.host.inspectServer()
        }

        VynButton {
            objectName: "ai-server-inspect"
            readonly property bool checking: composer.operation !== ""
                                             && composer.operation === composer.store.t("copy.serverImport.checkingServer")
            Layout.fillWidth: true
            Layout.preferredHeight: 50
            visible: composer.task === "server"
            primary: true
            glyph: "globe"
            text: composer.store.t(checking ? "copy.serverImport.checkingServer" : "interface.checkServer")
            loading: checking
            enabled: !composer.busy && !!composer.host && !(composer.store && composer.store.busy === true)
                     && composer.address.trim() !== ""
            onClicked: composer.host.inspectServer()
        }

        SourceCard {
            objectName: "ai-log-source"
            visible: composer.task === "logs"
            detail: "logs/latest.log"
        }

        T.AbstractButton {
            id: targetToggle
            objectName: "ai-target-toggle"
            Layout.fillWidth: true
            Layout.preferredHeight: 72.5
            Layout.bottomMargin: -6
            visible: composer.task === "modpack"
            enabled: !composer.busy
            Accessible.role: Accessible.Button
            Accessible.name: composer.store.t("assistant.versionLoader")
            Accessible.checkable: true
            Accessible.checked: composer.advanced
            onClicked: composer.host.advanced = !composer.advanced

            HoverHandler { cursorShape: targetToggle.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }

            background: Item {
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 1
                    color: UiTheme.line
                }
            }

            contentItem: RowLayout {
                spacing: 10

                Glyph { name: "mods"; color: UiTheme.muted }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 5

                    VynText {
                        Layout.fillWidth: true
                        text: composer.store.t("assistant.versionLoader")
                        font.weight: UiTheme.pixelFont ? Font.Normal : 650
                        elide: Text.ElideRight
                    }
                    VynText {
                        objectName: "ai-target-summary"
                        Layout.fillWidth: true
                        text: composer.host ? Runs.targetSummary(composer.version, composer.loader, key => composer.store.t(key)) : ""
                        color: UiTheme.accent
                        font.pixelSize: UiTheme.fontSize(14)
                        elide: Text.ElideRight
                    }
                }

                Glyph {
                    name: "chevron-down"
                    color: UiTheme.muted
                    rotation: composer.host && composer.advanced ? 180 : 0
                    Behavior on rotation {
                        enabled: UiMotion.enabled
                        NumberAnimation { duration: UiMotion.duration(180); easing.type: Easing.OutCubic }
                    }
                }
            }
        }

        Collapse {
            id: targetPanel
            objectName: "ai-target-panel"
            Layout.fillWidth: true
            Layout.bottomMargin: composer.migrationTask ? -18 : 0
            expanded: composer.migrationTask || (composer.task === "modpack" && composer.advanced)
                      || (composer.task === "server" && composer.hasReport)

            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                visible: composer.task !== "loader"
                Glyph { name: "minecraft"; color: UiTheme.muted }
                VynText { text: "Minecraft"; font.weight: UiTheme.pixelFont ? Font.Normal : 650 }
            }

            VersionPicker {
                objectName: "ai-version"
                Layout.fillWidth: true
                Layout.preferredHeight: composer.task === "server" ? 52 : 48
                visible: composer.task !== "loader"
                store: composer.store
                versions: composer.versions
                value: composer.version
                automatic: composer.task === "modpack"
                enabled: !composer.busy
                onChosen: value => composer.host.editTarget(value, composer.loader)
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                Glyph { name: "mods"; color: UiTheme.muted }
                VynText { text: composer.store.t("ui.loader"); font.weight: UiTheme.pixelFont ? Font.Normal : 650 }
            }

            Choice {
                objectName: "ai-loader"
                readonly property bool server: composer.task === "server"
                Layout.fillWidth: true
                Layout.preferredHeight: server ? 56 : 48
                Layout.topMargin: server ? 1 : -3
                store: composer.store
                label: composer.store.t("assistant.loaderLabel")
                value: composer.loader
                valueFontSize: UiTheme.fontSize(server ? 18 : 15)
                options: {
                    const store = composer.store
                    return Runs.loaderOptions(composer.task, key => composer.store.t(key), id => store && typeof store.loaderIcon === "function"
                                                                               ? store.loaderIcon({ loader: id }) : "")
                }
                enabled: !composer.busy
                onChosen: value => composer.host.editTarget(composer.version, value)
            }
        }

        SourceCard {
            objectName: "ai-migration-source"
            visible: composer.migrationTask
            detail: composer.host && composer.instance ? "Minecraft " + String(composer.instance.gameVersion || "") : ""
        }

        Item {
            objectName: "ai-count"
            Layout.fillWidth: true
            Layout.topMargin: 12
            Layout.preferredHeight: countRow.implicitHeight + 25
            visible: composer.packTask

            RowLayout {
                id: countRow
                width: parent.width
                spacing: 12

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    spacing: 4

                    VynText {
                        Layout.fillWidth: true
                        text: composer.store.t("assistant.count")
                        font.weight: UiTheme.pixelFont ? Font.Normal : 650
                        lineHeightMode: Text.FixedHeight
                        lineHeight: 22.5
                    }
                    VynText {
                        Layout.fillWidth: true
                        text: composer.store.t("assistant.maxCount")
                        color: UiTheme.muted
                        font.pixelSize: UiTheme.fontSize(14)
                        lineHeightMode: Text.FixedHeight
                        lineHeight: 21
                        wrapMode: Text.Wrap
                    }
                }

                RowLayout {
                    Layout.preferredWidth: 100
                    Layout.maximumWidth: 100
                    Layout.alignment: Qt.AlignTop
                    spacing: 8

                    VynButton {
                        objectName: "ai-count-minus"
                        Layout.preferredWidth: 30
                        Layout.preferredHeight: 32
                        glyph: "minus"
                        background: Item {}
                        enabled: !composer.busy && composer.modCount > 1
                        onClicked: composer.host.modCount = composer.modCount - 1
                    }
                    VynText {
                        objectName: "ai-count-value"
                        Layout.preferredWidth: 24
                        horizontalAlignment: Text.AlignHCenter
                        text: composer.host ? String(composer.modCount) : ""
                        font.pixelSize: UiTheme.fontSize(18)
                        font.weight: UiTheme.pixelFont ? Font.Normal : 650
                    }
                    VynButton {
                        objectName: "ai-count-plus"
                        Layout.preferredWidth: 30
                        Layout.preferredHeight: 32
                        glyph: "plus"
                        background: Item {}
                        enabled: !composer.busy && composer.modCount < Runs.countLimit
                        onClicked: composer.host.modCount = composer.modCount + 1
                    }
                }
            }

            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 1
                color: UiTheme.line
            }
        }

        VynText {
            Layout.fillWidth: true
            Layout.bottomMargin: -9
            visible: composer.promptShown
            text: composer.store.t(composer.task === "modpack" ? "assistant.packQuestion"
                             : composer.task === "discover" ? "assistant.modQuestion" : "assistant.logQuestion")
            font.pixelSize: UiTheme.fontSize(15)
            font.weight: UiTheme.pixelFont ? Font.Normal : 600
            lineHeightMode: Text.FixedHeight
            lineHeight: 22.5
            wrapMode: Text.Wrap
        }

        AssistantTextBox {
            id: promptBox
            objectName: "ai-prompt"
            Layout.fillWidth: true
            Layout.preferredHeight: 160
            visible: composer.promptShown
            enabled: !composer.busy
            accessibleName: composer.store.t(composer.task === "modpack" ? "assistant.packQuestion"
                                       : composer.task === "discover" ? "assistant.modQuestion" : "assistant.logQuestion")
            placeholder: composer.store.t(composer.task === "modpack" ? "assistant.packPlaceholder"
                                    : composer.task === "discover" ? "assistant.discoverPlaceholder" : "assistant.logPlaceholder")
            onEdited: if (composer.host) composer.host.editPrompt()
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.bottomMargin: 22
            spacing: 10
            visible: composer.task !== "server" || (composer.advertisedCount > 0)

            VynButton {
                id: generate
                objectName: "ai-generate"
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                artwork: composer.assets + "ai-gemini.svg"
                primary: composer.task !== "server"
                loading: !!composer.run && composer.run.busy
                text: {
                    if (composer.run && composer.run.busy)
                        return composer.store.t(composer.packTask ? "assistant.finding"
                                          : composer.migrationTask ? "assistant.checkingPack" : "assistant.analyzing")
                    return composer.store.t(composer.task === "logs" ? "ui.analyzeLog"
                                      : composer.migrationTask ? "assistant.checkMigration"
                                      : composer.task === "server" ? "copy.serverImport.findModsFromList" : "assistant.find")
                }
                enabled: {
                    if (!composer.host || composer.busy)
                        return false
                    if (composer.packTask)
                        return promptBox.text.trim() !== ""
                    if (composer.migrationTask)
                        return !!composer.instance && composer.version !== "" && composer.version !== "auto"
                    if (composer.task === "server")
                        return composer.hasReport && composer.version !== "" && composer.loader !== "vanilla" && composer.advertisedCount > 0
                    return true
                }
                onClicked: composer.host.generate("")
            }

            VynText {
                objectName: "ai-prompt-counter"
                Layout.alignment: Qt.AlignRight
                visible: composer.promptShown
                text: composer.store.t("common.outOf").replace("{count}", String(promptBox.text.length)).replace("{total}", "400")
                color: UiTheme.muted
                font.pixelSize: UiTheme.fontSize(14)
                lineHeightMode: Text.FixedHeight
                lineHeight: 21
            }
        }

        VynText {
            objectName: "ai-error"
            Layout.fillWidth: true
            // A run's own failure stands in its trace, beside the request.
            readonly property string message: composer.actionError
            visible: message !== ""
            text: message
            color: UiTheme.danger
            wrapMode: Text.Wrap
        }
    }
}
