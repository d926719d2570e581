pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The look of the launcher: theme, accent, backdrop, corners, font, motion, the
// intro and the window frame. Every control proposes a patch and shows what the
// store holds; only the backdrop intensity is previewed live while it moves.
ColumnLayout {
    id: section

    property Main store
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
    readonly property var lookChoices: [
        { key: "background", labelKey: "settings.background", fallback: "animated",
          rows: [{ id: "animated", nameKey: "ui.animatedPixels" }, { id: "static", nameKey: "ui.staticPixels" },
                 { id: "off", nameKey: "ui.noBackground" }] },
        { key: "corners", labelKey: "ui.cornerStyle", fallback: "rounded",
          rows: [{ id: "rounded", nameKey: "ui.rounded" }, { id: "square", nameKey: "ui.square" }] },
        { key: "font", labelKey: "settings.font", fallback: "onest",
          rows: [{ id: "onest", label: "Onest" }, { id: "pixel", label: "Monocraft" }] }
    ]
    readonly property var resetPatch: ({
        accent: "blue", customAccent: "#3b82f6", accentStyle: "balanced", controlStyle: "sculpted",
        motionStyle: "calm", theme: "oled", background: "animated", backgroundStyle: "waves",
        backgroundIntensity: 60, corners: "rounded", font: "onest", motion: true
    })

    signal changed(var patch)

    function options(rows: var): var {
        return rows.map(row => ({ value: row.id, label: row.nameKey !== undefined ? (section.store ? section.store.t(row.nameKey) : "") : row.label }))
    }

    function openStudio(code: var): void {
        studio.begin(code)
    }

    function storedIntensity(): var {
        const value = store && store.settings ? store.settings.backgroundIntensity : undefined
        return value === undefined || value === null ? 60 : Math.round(Number(value))
    }

    function send(key, value) {
        const patch = {}
        patch[key] = value
        changed(patch)
    }

    function accentName(): var {
        if (shownAccent === "custom")
            return String(UiTheme.accent).toUpperCase()
        const rows = UiTheme.accents
        const row = rows.find(entry => entry.id === shownAccent) || rows[0]
        return section.store ? section.store.t(row.nameKey) : ""
    }

    function pickCustomColour(): void {
        const picked = String(store.hostEnv.bridge.pickColor(String(UiTheme.accent)) || "")
        if (/^#[0-9a-fA-F]{6}$/.test(picked))
            changed({ accent: "custom", customAccent: picked.toLowerCase() })
    }

    function showIntensity(): void {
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

    AppearanceHeading {
        Layout.fillWidth: true
        store: section.store
        onStudioRequested: studio.begin("")
        onResetRequested: section.changed(Object.assign({}, section.resetPatch))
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

            delegate: AppearanceThemeCard {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                store: section.store
                current: section.shownTheme === modelData.id
                onClicked: section.send("theme", modelData.id)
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
                text: section.store ? section.store.t("appearance.accentColor") : ""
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

                    delegate: AppearanceSwatch {
                        store: section.store
                        current: section.shownAccent === modelData.id
                        onClicked: section.send("accent", modelData.id)
                    }
                }
            }

            VynButton {
                objectName: "settings-custom-accent"
                text: section.store ? section.store.t("appearance.customColor") : ""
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
            label: section.store ? section.store.t("appearance.influence") : ""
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
            Accessible.name: section.store ? section.store.t("appearance.preview") : ""

            RowLayout {
                anchors.fill: parent
                anchors.margins: 16
                spacing: 18
                enabled: false

                VynButton {
                    Layout.fillWidth: true
                    selected: true
                    glyph: "folder"
                    text: section.store ? section.store.t("navigation.library") : ""
                    opacity: 1
                }

                VynButton {
                    primary: true
                    glyph: "play"
                    text: section.store ? section.store.t("common.play") : ""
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

        Repeater {
            model: section.lookChoices

            delegate: SettingChoice {
                id: lookChoice
                required property string key
                required property string labelKey
                required property string fallback
                required property var rows
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: section.store ? section.store.t(labelKey) : ""
                options: section.options(rows)
                value: section.stored[key] !== undefined ? String(section.stored[key]) : fallback
                onChosen: picked => section.send(lookChoice.key, picked)
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        Repeater {
            model: section.samples

            delegate: AppearanceSample {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                store: section.store
                current: (section.stored.backgroundStyle !== undefined
                          ? section.stored.backgroundStyle : "waves") === modelData.id
                fieldOpacity: section.backgroundOff ? 0 : section.intensity / 100
                animated: section.samplesAnimated
                onClicked: section.send("backgroundStyle", modelData.id)
            }
        }
    }

    AppearanceIntensity {
        Layout.fillWidth: true
        store: section.store
        intensity: section.intensity
        backgroundOff: section.backgroundOff
        onAdjusted: (value, pressed) => {
            section.intensity = value
            if (!pressed)
                section.send("backgroundIntensity", section.intensity)
        }
        onReleased: {
            const kept = section.store && section.store.settings ? section.store.settings.backgroundIntensity : undefined
            if (kept === undefined || kept === null || Number(kept) !== section.intensity)
                section.send("backgroundIntensity", section.intensity)
        }
    }

    SettingToggle {
        objectName: "settings-motion"
        Layout.fillWidth: true
        label: section.store ? section.store.t("settings.animations") : ""
        description: section.store ? section.store.t("settings.motionDescription") : ""
        glyph: "spark"
        value: section.stored.motion !== false
        onRequested: wanted => section.send("motion", wanted)
    }

    SettingToggle {
        objectName: "settings-intro"
        Layout.fillWidth: true
        label: section.store ? section.store.t("ui.startupIntro") : ""
        description: section.store ? section.store.t("interface.aShortPixelIntroWithTheLogo") : ""
        value: section.stored.intro !== false
        onRequested: wanted => section.send("intro", wanted)
    }

    SettingToggle {
        objectName: "settings-intro-sound"
        Layout.fillWidth: true
        label: section.store ? section.store.t("ui.introSound") : ""
        description: section.store ? section.store.t("interface.quietSoundsForTheLettersVYAndN") : ""
        value: section.stored.introSound !== false
        onRequested: wanted => section.send("introSound", wanted)
    }

    VynButton {
        objectName: "settings-preview-intro"
        text: section.store ? section.store.t("interface.previewIntro") : ""
        glyph: "play"
        onClicked: if (section.store) section.store.replayIntro()
    }

    SettingToggle {
        objectName: "settings-system-frame"
        Layout.fillWidth: true
        label: section.store ? section.store.t("settings.systemFrame") : ""
        description: section.store ? section.store.t("settings.systemFrameHint") : ""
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
