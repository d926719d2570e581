pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The rows above the task strip: the dialog's heading, which provider answers,
// the note shown while the player's own key serves the runs, and a line. The
// rows keep clear of the close button while the content scrolls under it.
ColumnLayout {
    id: heading

    // Untyped: the host's type names this file, a cycle the engine will not load.
    // What the parts read of it is typed here.
    property var host
    property Main store
    property AiRun run
    property Component headingComponent
    property var scroll

    readonly property var providerNames: ({
        xai: "xAI", openai: "OpenAI", gemini: "Gemini", anthropic: "Anthropic", deepseek: "DeepSeek",
        openrouter: "OpenRouter", groq: "Groq", mistral: "Mistral"
    })
    readonly property string providerLabel: {
        if (!run || !run.usingOwn)
            return "VYN Launcher's assistant is powered by xAI"
        const id = run.provider
        if (id === "custom")
            return store.t("assistant.customProvider")
        return Object.prototype.hasOwnProperty.call(providerNames, id) ? providerNames[id] : id
    }

    function clearance(item: var): var {
        return scroll ? scroll.clearance(heading.y + item.y) : 0
    }

    spacing: 0

    Loader {
        Layout.fillWidth: true
        Layout.preferredHeight: 32
        Layout.topMargin: 25
        Layout.rightMargin: 44
        Layout.bottomMargin: 20
        sourceComponent: heading.headingComponent
    }

    RowLayout {
        id: providerRow
        objectName: "ai-provider-row"
        Layout.fillWidth: true
        Layout.preferredHeight: 36
        Layout.bottomMargin: 12
        Layout.rightMargin: heading.clearance(providerRow)
        spacing: 10

        Rectangle {
            Layout.preferredWidth: 34
            Layout.preferredHeight: 34
            radius: 9
            color: UiTheme.light ? "#ffffff" : UiTheme.raised

            ProviderIcon {
                anchors.centerIn: parent
                width: 24
                height: 24
                provider: heading.run ? heading.run.provider : "xai"
            }
        }

        VynText {
            objectName: "ai-provider-label"
            Layout.fillWidth: true
            text: heading.providerLabel
            color: UiTheme.muted
            elide: Text.ElideRight
        }
    }

    RowLayout {
        id: keyRow
        objectName: "ai-key-row"
        Layout.fillWidth: true
        Layout.preferredHeight: 51
        Layout.rightMargin: heading.clearance(keyRow)
        spacing: 10

        readonly property bool filled: !!heading.run && heading.run.usingOwn

        Glyph {
            name: "clock"
            color: UiTheme.muted
            visible: keyRow.filled
        }

        VynText {
            Layout.fillWidth: true
            visible: keyRow.filled
            text: heading.host ? heading.store.t("assistant.ownKey") : ""
            font.pixelSize: UiTheme.fontSize(14)
            font.weight: UiTheme.pixelFont ? Font.Normal : 650
            wrapMode: Text.Wrap
        }

        Item { Layout.fillWidth: !keyRow.filled }

        VynText {
            visible: keyRow.filled
            text: heading.host ? heading.store.t("assistant.providerBilling") : ""
            color: UiTheme.muted
            font.pixelSize: UiTheme.fontSize(14)
        }
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 1
        Layout.bottomMargin: 21
        color: UiTheme.line
    }
}
