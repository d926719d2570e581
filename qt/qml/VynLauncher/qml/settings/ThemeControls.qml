pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher

// The studio's scrolling column of controls. Each shows the look as it stands
// and reports the user's pick; the studio keeps the draft.
Flickable {
    id: controlsScroll

    required property Main store
    required property var look
    required property bool busy
    required property var presets
    required property var imageColors
    required property bool canSample
    required property bool copied

    property alias code: presetBlock.code
    readonly property alias presetName: presetBlock.presetName

    // The look's value that the studio's draft writes under `key`.
    signal valueChosen(string key, var value)
    signal customColourRequested()
    signal imagePaletteRequested()
    signal imageColourChosen(string colour)
    signal presetChosen(string code)
    signal presetDeleted(int place)
    signal presetSaveRequested()
    signal importRequested()
    signal copyRequested()

    function choiceRows(rows: var): var {
        return rows.map(row => ({ value: row[0], label: row.length > 2 ? row[2] : (controlsScroll.store ? controlsScroll.store.t(row[1]) : "") }))
    }

    // Material and movement show what the theme made of the look; the rest show the look.
    function shownValue(row: var): var {
        if (row.key === "controlStyle")
            return UiTheme.controlStyle
        if (row.key === "motionStyle")
            return UiMotion.profile
        return look[row.key] !== undefined ? String(look[row.key]) : row.fallback
    }

    clip: true
    contentWidth: width
    contentHeight: controls.implicitHeight
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    // One labelled choice; `name` makes its object name.
    Component {
        id: choiceRow

        SettingChoice {
            required property var modelData
            objectName: "theme-" + modelData.name
            Layout.fillWidth: true
            label: controlsScroll.store ? controlsScroll.store.t(modelData.label) : ""
            options: controlsScroll.choiceRows(modelData.options)
            value: controlsScroll.shownValue(modelData)
            onChosen: picked => controlsScroll.valueChosen(modelData.key, picked)
        }
    }

    ColumnLayout {
        id: controls
        width: controlsScroll.width - 12
        spacing: 16
        enabled: !controlsScroll.busy

        Repeater {
            model: [
                { name: "base", key: "theme", label: "settings.appearance", fallback: "oled",
                  options: [["system", "appearance.systemTheme"], ["graphite", "ui.graphite"], ["oled", "", "OLED"],
                            ["light", "ui.light"]] },
                { name: "material", key: "controlStyle", label: "appearance.material",
                  options: [["sculpted", "appearance.sculpted"], ["matte", "appearance.matte"], ["pixel", "appearance.pixel"]] },
                { name: "movement", key: "motionStyle", label: "appearance.movement",
                  options: [["calm", "appearance.calm"], ["spring", "appearance.spring"], ["minimal", "appearance.minimal"]] }
            ]
            delegate: choiceRow
        }

        ThemeAccentPicker {
            Layout.fillWidth: true
            store: controlsScroll.store
            look: controlsScroll.look
            imageColors: controlsScroll.imageColors
            canSample: controlsScroll.canSample
            onAccentChosen: accent => controlsScroll.valueChosen("accent", accent)
            onCustomColourRequested: controlsScroll.customColourRequested()
            onImagePaletteRequested: controlsScroll.imagePaletteRequested()
            onImageColourChosen: colour => controlsScroll.imageColourChosen(colour)
        }

        Repeater {
            model: [
                { name: "influence", key: "accentStyle", label: "appearance.influence", fallback: "balanced",
                  options: [["subtle", "appearance.subtle"], ["balanced", "appearance.balanced"], ["vivid", "appearance.vivid"]] },
                { name: "font", key: "font", label: "settings.font", fallback: "onest",
                  options: [["onest", "", "Onest"], ["pixel", "", "Monocraft"]] },
                { name: "corners", key: "corners", label: "ui.cornerStyle", fallback: "rounded",
                  options: [["rounded", "ui.rounded"], ["square", "ui.square"]] },
                { name: "background", key: "background", label: "settings.background", fallback: "animated",
                  options: [["animated", "ui.animatedPixels"], ["static", "ui.staticPixels"], ["off", "ui.noBackground"]] }
            ]
            delegate: choiceRow
        }

        Choice {
            objectName: "theme-background-style"
            Layout.fillWidth: true
            label: controlsScroll.store ? controlsScroll.store.t("settings.background") : ""
            options: controlsScroll.choiceRows([["waves", "ui.waves"], ["stars", "ui.stars"], ["rain", "ui.pixelRain"],
                                                ["grid", "ui.grid"]])
            value: controlsScroll.look.backgroundStyle !== undefined ? String(controlsScroll.look.backgroundStyle) : "waves"
            onChosen: picked => controlsScroll.valueChosen("backgroundStyle", picked)
        }

        RowLayout {
            Layout.fillWidth: true

            VynText {
                Layout.fillWidth: true
                text: controlsScroll.store ? controlsScroll.store.t("interface.backgroundBrightness") : ""
                textFormat: Text.PlainText
            }

            VynText {
                objectName: "theme-background-intensity-value"
                text: Math.round(UiTheme.fieldIntensity * 100) + "%"
                textFormat: Text.PlainText
                color: UiTheme.muted
            }
        }

        VynSlider {
            id: intensitySlider
            objectName: "theme-background-intensity"
            Layout.fillWidth: true
            from: 0
            to: 100
            stepSize: 5
            enabled: controlsScroll.look.background !== "off"
            Accessible.name: controlsScroll.store ? controlsScroll.store.t("interface.backgroundBrightness") : ""
            onMoved: controlsScroll.valueChosen("backgroundIntensity", Math.round(value))
        }

        Binding {
            target: intensitySlider
            property: "value"
            value: controlsScroll.look.backgroundIntensity !== undefined ? Number(controlsScroll.look.backgroundIntensity) : 60
        }

        ThemePresets {
            id: presetBlock
            Layout.fillWidth: true
            store: controlsScroll.store
            presets: controlsScroll.presets
            copied: controlsScroll.copied
            onPresetChosen: code => controlsScroll.presetChosen(code)
            onPresetDeleted: place => controlsScroll.presetDeleted(place)
            onSaveRequested: controlsScroll.presetSaveRequested()
            onImportRequested: controlsScroll.importRequested()
            onCopyRequested: controlsScroll.copyRequested()
        }
    }
}
