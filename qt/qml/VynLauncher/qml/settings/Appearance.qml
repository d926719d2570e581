pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VynLauncher
import Vyn.Native

// The look of the launcher: theme, accent, backdrop, corners, font, motion, the
// intro and the window frame. Every control proposes a patch and shows what the
// store holds; only the backdrop intensity is previewed live while it moves.
ColumnLayout {
    id: section

    property var store
    property int intensity: storedIntensity()
    readonly property bool studioSettled: studio.opened && !studio.presenting
    readonly property bool studioActive: studio.visible
    readonly property var stored: store && store.settings ? store.settings : ({})
    // The theme and accent in effect: a missing or unknown value shows as the
    // one the look falls back to, so a card and a swatch are always marked.
    readonly property string shownTheme: ["system", "graphite", "light", "oled"].indexOf(stored.theme) >= 0
                                         ? String(stored.theme) : "oled"
    readonly property string shownAccent: stored.accent === "custom" && /^#[0-9a-fA-F]{6}$/.test(String(stored.customAccent || ""))
                                          ? "custom"
                                          : UiTheme.accents.some(row => row.id === stored.accent) ? String(stored.accent)
                                          : UiTheme.accents[0].id
    readonly property bool backgroundOff: stored.background === "off"
    readonly property bool samplesAnimated: visible && Window.window !== null && Window.window.active
                                            && (stored.background === undefined || stored.background === "animated")
                                            && UiMotion.enabled

    readonly property var themes: {
        const light = Application.styleHints.colorScheme === Qt.Light
        return [
            { id: "system", nameKey: "appearance.systemTheme", base: light ? "#f5f5f5" : "#111111",
              panel: light ? "#ffffff" : "#1d1d1d", ink: light ? "#182233" : "#e8ebf0", muted: "#8b8b8b" },
            { id: "graphite", nameKey: "ui.graphite", base: "#111111", panel: "#1d1d1e", ink: "#e8ebf0", muted: "#acb7c8" },
            { id: "light", nameKey: "ui.light", base: "#f4f6fa", panel: "#ffffff", ink: "#182233", muted: "#566176" },
            { id: "oled", label: "OLED", base: "#000000", panel: "#111112", ink: "#e8ebf0", muted: "#acb7c8" }
        ]
    }
    readonly property var samples: [
        { id: "waves", nameKey: "ui.waves" },
        { id: "stars", nameKey: "ui.stars" },
        { id: "rain", nameKey: "ui.pixelRain" },
        { id: "grid", nameKey: "ui.grid" }
    ]
    readonly property var resetPatch: ({
        accent: "blue", customAccent: "#3b82f6", accentStyle: "balanced", controlStyle: "sculpted",
        motionStyle: "calm", theme: "oled", background: "animated", backgroundStyle: "waves",
        backgroundIntensity: 60, corners: "rounded", font: "onest", motion: true
    })

    signal changed(var patch)

    function options(rows) {
        return rows.map(row => ({ value: row.id, label: row.nameKey !== undefined ? (section.store?.t(row.nameKey) ?? "") : row.label }))
    }

    function openStudio(code) {
        studio.begin(code)
    }

    function storedIntensity() {
        const value = store && store.settings ? store.settings.backgroundIntensity : undefined
        return value === undefined || value === null ? 60 : Math.round(Number(value))
    }

    function send(key, value) {
        const patch = {}
        patch[key] = value
        changed(patch)
    }

    function accentName() {
        if (shownAccent === "custom")
            return String(UiTheme.accent).toUpperCase()
        const rows = UiTheme.accents
        const row = rows.find(entry => entry.id === shownAccent) || rows[0]
        return section.store?.t(row.nameKey) ?? ""
    }

    function pickCustomColour() {
        const picked = String(store.hostEnv.bridge.pickColor(String(UiTheme.accent)) || "")
        if (/^#[0-9a-fA-F]{6}$/.test(picked))
            changed({ accent: "custom", customAccent: picked.toLowerCase() })
    }

    function showIntensity() {
        UiTheme.previewIntensity = visible ? intensity : -1
    }

    spacing: 22

    onIntensityChanged: if (visible) UiTheme.previewIntensity = intensity
    onVisibleChanged: showIntensity()
    Component.onCompleted: showIntensity()
    Component.onDestruction: UiTheme.previewIntensity = -1

    Connections {
        target: section.store ?? null
        ignoreUnknownSignals: true
        function onSettingsChanged() { section.intensity = section.storedIntensity() }
    }

    // The heading beside its buttons while both fit, else the buttons below it.
    Flow {
        id: headingRow
        readonly property bool inline: width >= heading.implicitWidth + spacing + headingButtons.implicitWidth
        Layout.fillWidth: true
        spacing: 12

        VynText {
            id: heading
            width: headingRow.inline ? headingRow.width - headingRow.spacing - headingButtons.width : headingRow.width
            height: headingRow.inline ? Math.max(implicitHeight, headingButtons.height) : implicitHeight
            text: section.store?.t("settings.appearance") ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: UiTheme.fontSize(26)
            font.weight: UiTheme.pixelFont ? Font.Normal : 650
        }

        Row {
            id: headingButtons
            spacing: 12

            VynButton {
                objectName: "settings-theme-studio"
                text: section.store?.t("appearance.studio") ?? ""
                glyph: "image"
                onClicked: studio.begin("")
            }

            VynButton {
                objectName: "settings-appearance-reset"
                text: section.store?.t("interface.resetAppearance") ?? ""
                glyph: "settings"
                onClicked: section.changed(Object.assign({}, section.resetPatch))
            }
        }
    }

    // Each miniature keeps the room its window needs: a narrow pane lays the
    // cards in more rows rather than squashing them.
    GridLayout {
        Layout.fillWidth: true
        // All in a row, else two by two, so that no card stands alone.
        readonly property int fit: Math.floor((width + columnSpacing) / (170 + columnSpacing))
        columns: fit >= section.themes.length ? section.themes.length : fit >= 2 ? 2 : 1
        columnSpacing: 12
        rowSpacing: 12
        uniformCellWidths: true

        Repeater {
            model: section.themes

            delegate: T.AbstractButton {
                id: card
                required property var modelData
                readonly property bool current: section.shownTheme === modelData.id
                readonly property string name: modelData.label !== undefined ? modelData.label : (section.store?.t(modelData.nameKey) ?? "")

                objectName: "settings-theme-" + modelData.id
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: 138
                hoverEnabled: true
                checkable: true
                checked: current
                Accessible.role: Accessible.RadioButton
                Accessible.name: name
                // The stored theme decides the mark; a click only asks for it.
                onToggled: checked = Qt.binding(() => card.current)
                onClicked: section.send("theme", modelData.id)

                HoverHandler { cursorShape: Qt.PointingHandCursor }

                background: Rectangle {
                    color: UiTheme.raised
                    radius: UiTheme.radius(14)
                    border.width: card.current ? 2 : 1
                    border.color: card.current ? UiTheme.accent : card.hovered ? UiTheme.edge : UiTheme.line
                    Behavior on border.color { ColorAnimation { duration: UiMotion.duration(140) } }
                }

                contentItem: ColumnLayout {
                    spacing: 0

                    Rectangle {
                        objectName: "swatch"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.margins: 8
                        color: card.modelData.base
                        radius: UiTheme.radius(9)

                        Rectangle {
                            id: miniWindow
                            objectName: "miniWindow"
                            anchors.centerIn: parent
                            width: Math.min(parent.width - 24, 180)
                            height: 70
                            radius: 8
                            color: card.modelData.panel
                            // A narrow card keeps the tiles inside the miniature.
                            clip: true

                            Rectangle { width: 23; height: parent.height; radius: 8; color: card.modelData.muted; opacity: 0.12 }
                            Rectangle { x: 7; y: 10; width: 10; height: 10; radius: 3; color: UiTheme.accent }
                            Rectangle { x: 7; y: 28; width: 10; height: 10; radius: 3; color: card.modelData.muted; opacity: 0.5 }
                            Rectangle { x: 33; y: 10; width: Math.max(0, miniWindow.width - 66); height: 5; radius: 2; color: card.modelData.ink }
                            Rectangle {
                                x: 33; y: 22; width: Math.max(0, miniWindow.width - 46); height: 9; radius: 3
                                color: card.modelData.muted; opacity: 0.15
                            }
                            Row {
                                x: 33
                                y: 38
                                spacing: 6
                                Repeater {
                                    model: ["#439b83", "#e8b754", "#a277ec"]
                                    delegate: Rectangle {
                                        required property string modelData
                                        width: Math.max(14, (miniWindow.width - 51) / 3)
                                        height: 22
                                        radius: 4
                                        color: modelData
                                        Rectangle {
                                            anchors.bottom: parent.bottom
                                            width: parent.width
                                            height: 6
                                            radius: 2
                                            color: card.modelData.base
                                        }
                                    }
                                }
                            }
                            Rectangle { x: miniWindow.width - 25; y: 8; width: 15; height: 9; radius: 3; color: UiTheme.accent }
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        Layout.leftMargin: 14
                        Layout.rightMargin: 14
                        Layout.bottomMargin: 12
                        spacing: 10

                        VynText {
                            Layout.fillWidth: true
                            text: card.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: UiTheme.fontSize(16)
                        }

                        // The chosen card's mark, as the chosen swatch has it: a
                        // check on a disc of the accent.
                        Rectangle {
                            objectName: "settings-theme-mark"
                            Layout.preferredWidth: 24
                            Layout.preferredHeight: 24
                            radius: 12
                            color: UiTheme.accent
                            visible: card.current

                            Glyph {
                                anchors.centerIn: parent
                                name: "check"
                                size: 16
                                color: UiTheme.contrastInk(UiTheme.accent)
                            }
                        }
                    }
                }
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 10

        RowLayout {
            Layout.fillWidth: true

            VynText {
                Layout.fillWidth: true
                text: section.store?.t("appearance.accentColor") ?? ""
                textFormat: Text.PlainText
                font.weight: UiTheme.pixelFont ? Font.Normal : 600
            }

            VynText {
                objectName: "settings-accent-name"
                text: section.accentName()
                textFormat: Text.PlainText
                color: UiTheme.muted
            }
        }

        // The swatches stay on one line; the custom colour button moves below
        // them when the line has no room left for it.
        Flow {
            id: accentRow
            Layout.fillWidth: true
            spacing: 16

            Flow {
                width: Math.min(accentRow.width, UiTheme.accents.length * 52 - 10)
                spacing: 10

                Repeater {
                    model: UiTheme.accents

                    delegate: T.AbstractButton {
                        id: swatch
                        required property var modelData
                        readonly property bool current: section.shownAccent === modelData.id

                        objectName: "settings-accent-" + modelData.id
                        width: 42
                        height: 42
                        padding: 5
                        hoverEnabled: true
                        checkable: true
                        checked: current
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: section.store?.t(modelData.nameKey) ?? ""
                        onToggled: checked = Qt.binding(() => swatch.current)
                        onClicked: section.send("accent", modelData.id)

                        HoverHandler { cursorShape: Qt.PointingHandCursor }

                        background: Rectangle {
                            radius: 21
                            color: "transparent"
                            border.width: 2
                            border.color: swatch.visualFocus || swatch.current ? swatch.modelData.color
                                        : swatch.hovered ? UiTheme.edge : "transparent"
                            Behavior on border.color { ColorAnimation { duration: UiMotion.duration(140) } }
                        }

                        contentItem: Item {
                            Rectangle {
                                anchors.centerIn: parent
                                width: 32
                                height: 32
                                radius: 16
                                color: swatch.modelData.color

                                Glyph {
                                    anchors.centerIn: parent
                                    name: "check"
                                    color: "#111111"
                                    visible: swatch.current
                                }
                            }
                        }

                        VynToolTip {
                            anchor: swatch
                            text: section.store?.t(swatch.modelData.nameKey) ?? ""
                            requested: swatch.hovered
                        }
                    }
                }
            }

            VynButton {
                objectName: "settings-custom-accent"
                text: section.store?.t("appearance.customColor") ?? ""
                onClicked: section.pickCustomColour()
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 18

        SettingChoice {
            objectName: "settings-accent-style"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: section.store?.t("appearance.influence") ?? ""
            options: section.options([
                { id: "subtle", nameKey: "appearance.subtle" },
                { id: "balanced", nameKey: "appearance.balanced" },
                { id: "vivid", nameKey: "appearance.vivid" }
            ])
            value: section.stored.accentStyle !== undefined ? String(section.stored.accentStyle) : "balanced"
            onChosen: picked => section.send("accentStyle", picked)
        }

        PanelSurface {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            implicitHeight: 98
            color: UiTheme.panel
            border.color: UiTheme.line
            radius: UiTheme.radius(14)
            Accessible.name: section.store?.t("appearance.preview") ?? ""

            RowLayout {
                anchors.fill: parent
                anchors.margins: 16
                spacing: 18
                enabled: false

                VynButton {
                    Layout.fillWidth: true
                    selected: true
                    glyph: "folder"
                    text: section.store?.t("navigation.library") ?? ""
                    opacity: 1
                }

                VynButton {
                    primary: true
                    glyph: "play"
                    text: section.store?.t("common.play") ?? ""
                    opacity: 1
                }
            }
        }
    }

    GridLayout {
        Layout.fillWidth: true
        columns: width >= 560 ? 2 : 1
        columnSpacing: 18
        rowSpacing: 18

        SettingChoice {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: section.store?.t("settings.background") ?? ""
            options: section.options([
                { id: "animated", nameKey: "ui.animatedPixels" },
                { id: "static", nameKey: "ui.staticPixels" },
                { id: "off", nameKey: "ui.noBackground" }
            ])
            value: section.stored.background !== undefined ? String(section.stored.background) : "animated"
            onChosen: picked => section.send("background", picked)
        }

        SettingChoice {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: section.store?.t("ui.cornerStyle") ?? ""
            options: section.options([
                { id: "rounded", nameKey: "ui.rounded" },
                { id: "square", nameKey: "ui.square" }
            ])
            value: section.stored.corners !== undefined ? String(section.stored.corners) : "rounded"
            onChosen: picked => section.send("corners", picked)
        }

        SettingChoice {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: section.store?.t("settings.font") ?? ""
            options: section.options([{ id: "onest", label: "Onest" }, { id: "pixel", label: "Monocraft" }])
            value: section.stored.font !== undefined ? String(section.stored.font) : "onest"
            onChosen: picked => section.send("font", picked)
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        Repeater {
            model: section.samples

            delegate: T.AbstractButton {
                id: sample
                required property var modelData
                readonly property bool current: (section.stored.backgroundStyle !== undefined
                                                 ? section.stored.backgroundStyle : "waves") === modelData.id

                objectName: "settings-background-" + modelData.id
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: 108
                padding: 0
                clip: true
                hoverEnabled: true
                Accessible.role: Accessible.Button
                Accessible.name: section.store?.t(modelData.nameKey) ?? ""
                onClicked: section.send("backgroundStyle", modelData.id)

                HoverHandler { cursorShape: sample.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }

                background: Rectangle {
                    color: UiTheme.surface
                    radius: UiTheme.radius(12)
                    border.color: sample.current ? UiTheme.accent : UiTheme.line
                }

                contentItem: Item {
                    PixelField {
                        objectName: "settings-background-field"
                        anchors.fill: parent
                        anchors.margins: 1
                        pattern: sample.modelData.id
                        light: UiTheme.light
                        opacity: section.backgroundOff ? 0 : section.intensity / 100
                        active: section.samplesAnimated
                    }

                    VynText {
                        anchors.left: parent.left
                        anchors.bottom: parent.bottom
                        anchors.leftMargin: 12
                        anchors.bottomMargin: 12
                        text: section.store?.t(sample.modelData.nameKey) ?? ""
                        textFormat: Text.PlainText
                        font.pixelSize: UiTheme.fontSize(16)
                    }
                }
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6

        RowLayout {
            Layout.fillWidth: true

            VynText {
                Layout.fillWidth: true
                text: section.store?.t("interface.backgroundBrightness") ?? ""
                textFormat: Text.PlainText
                font.pixelSize: UiTheme.fontSize(16)
            }

            VynText {
                objectName: "settings-background-intensity-value"
                text: section.intensity + "%"
                textFormat: Text.PlainText
                font.pixelSize: UiTheme.fontSize(16)
            }
        }

        VynSlider {
            id: slider
            objectName: "settings-background-intensity"
            Layout.fillWidth: true
            from: 0
            to: 100
            stepSize: 5
            enabled: !section.backgroundOff
            Accessible.name: section.store?.t("interface.backgroundBrightness") ?? ""

            onMoved: {
                section.intensity = Math.round(value)
                if (!pressed)
                    section.send("backgroundIntensity", section.intensity)
            }
            onPressedChanged: {
                if (pressed)
                    return
                const kept = section.store && section.store.settings ? section.store.settings.backgroundIntensity : undefined
                if (kept === undefined || kept === null || Number(kept) !== section.intensity)
                    section.send("backgroundIntensity", section.intensity)
            }
        }

        // The slider shows the working value, also after the store has replaced it.
        Binding {
            target: slider
            property: "value"
            value: section.intensity
        }
    }

    SettingToggle {
        objectName: "settings-motion"
        Layout.fillWidth: true
        label: section.store?.t("settings.animations") ?? ""
        description: section.store?.t("settings.motionDescription") ?? ""
        glyph: "spark"
        value: section.stored.motion !== false
        onRequested: wanted => section.send("motion", wanted)
    }

    SettingToggle {
        objectName: "settings-intro"
        Layout.fillWidth: true
        label: section.store?.t("ui.startupIntro") ?? ""
        description: section.store?.t("interface.aShortPixelIntroWithTheLogo") ?? ""
        value: section.stored.intro !== false
        onRequested: wanted => section.send("intro", wanted)
    }

    SettingToggle {
        objectName: "settings-intro-sound"
        Layout.fillWidth: true
        label: section.store?.t("ui.introSound") ?? ""
        description: section.store?.t("interface.quietSoundsForTheLettersVYAndN") ?? ""
        value: section.stored.introSound !== false
        onRequested: wanted => section.send("introSound", wanted)
    }

    VynButton {
        objectName: "settings-preview-intro"
        text: section.store?.t("interface.previewIntro") ?? ""
        glyph: "play"
        onClicked: if (section.store) section.store.replayIntro()
    }

    SettingToggle {
        objectName: "settings-system-frame"
        Layout.fillWidth: true
        label: section.store?.t("settings.systemFrame") ?? ""
        description: section.store?.t("settings.systemFrameHint") ?? ""
        glyph: "monitor"
        separator: true
        value: section.stored.systemFrame === true
        onRequested: wanted => section.send("systemFrame", wanted)
    }

    ThemeStudio {
        id: studio
        store: section.store
    }
}
