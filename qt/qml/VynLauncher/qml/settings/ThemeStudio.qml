pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "ThemeFormat.js" as ThemeFormat
import "StoreValues.js" as Values
import "PictureAddress.js" as PictureAddress

// Designs the look with a live preview over the whole window. Changes stay in
// `draft` and in UiTheme.preview until Save writes them; every other way out
// gives the preview back, so nothing but Save or a preset write reaches the
// settings. Codes and links from outside only ever preview.
VynDialog {
    id: studio

    objectName: "theme-studio"
    property Main store
    property var draft: ({})
    property string error: ""
    property bool ownsPreview: false
    property bool copied: false
    property var imageColors: []
    readonly property var selectedInstance: store ? (store.current || null) : null
    readonly property var look: UiTheme.appearance
    readonly property var storedPresets: {
        const rows = store && store.settings ? store.settings.themePresets : undefined
        return Values.toList(rows)
    }
    // The rows a button can show, each with its place in the stored list.
    readonly property var presets: {
        const shown = []
        storedPresets.forEach((row, place) => {
            if (Values.isMap(row) && typeof row.name === "string" && typeof row.code === "string")
                shown.push({ name: row.name, code: row.code, place: place })
        })
        return shown
    }
    readonly property int presetLimit: 24

    title: studio.store ? studio.store.t("appearance.studio") : ""
    titleGlyph: "image"
    width: parent ? Math.min(1040, parent.width - 48) : 1040
    height: parent ? Math.min(740, parent.height - 48) : 740

    function begin(code: var): void {
        if (visible)
            return
        draft = {}
        error = ""
        copied = false
        imageColors = []
        controls.code = code ? String(code) : ""
        ownsPreview = true
        UiTheme.preview = {}
        open()
        if (code)
            importTheme()
    }

    function setValue(key, value) {
        const next = Object.assign({}, draft)
        next[key] = value
        draft = next
        UiTheme.preview = next
        copied = false
    }

    function importTheme(): void {
        let record
        try {
            record = ThemeFormat.decode(controls.code.trim())
        } catch (failure) {
            error = (studio.store ? studio.store.t("appearance.invalidTheme") : "")
            return
        }
        draft = record
        UiTheme.preview = record
        error = ""
        copied = false
    }

    function loadPreset(code: var): void {
        controls.code = code
        importTheme()
    }

    // The code of the look as shown; an invalid stored look has none and says so.
    function currentCode(): var {
        try {
            return ThemeFormat.encode(UiTheme.appearance)
        } catch (failure) {
            error = (studio.store ? studio.store.t("appearance.invalidTheme") : "")
            return ""
        }
    }

    function savePreset(): void {
        const name = controls.presetName.trim()
        if (name === "")
            return
        const code = currentCode()
        if (code === "")
            return
        const rows = storedPresets.slice()
        const record = { name: name, code: code }
        const same = presets.find(row => row.name.toLowerCase() === name.toLowerCase())
        if (same !== undefined) {
            rows[same.place] = record
        } else if (rows.length < presetLimit) {
            rows.push(record)
        } else {
            error = (studio.store ? studio.store.t("appearance.presetLimit") : "")
            return
        }
        savePresets(rows)
    }

    function deletePreset(place) {
        const rows = storedPresets.slice()
        rows.splice(place, 1)
        savePresets(rows)
    }

    function savePresets(rows) {
        busy = true
        error = ""
        store.saveSettings({ themePresets: rows }, function () {
            studio.busy = false
        }, function (message) {
            studio.busy = false
            studio.error = String(message)
        })
    }

    function apply(): var {
        if (busy)
            return
        busy = true
        error = ""
        store.saveSettings(Object.assign({}, draft), function () {
            studio.busy = false
            studio.close()
        }, function (message) {
            studio.busy = false
            studio.error = String(message)
        })
    }

    function clearPreview(): void {
        if (!ownsPreview)
            return
        UiTheme.preview = {}
        ownsPreview = false
    }

    function pickCustomColour(): void {
        const picked = String(store.hostEnv.bridge.pickColor(String(UiTheme.accent)) || "")
        if (!/^#[0-9a-fA-F]{6}$/.test(picked))
            return
        setValue("customAccent", picked.toLowerCase())
        setValue("accent", "custom")
    }

    function useImageColour(colour: var): void {
        setValue("customAccent", colour)
        setValue("accent", "custom")
    }

    function sampleImage(): void {
        const instance = selectedInstance
        if (!instance)
            return
        const scene = instance.iconScene
        // The store gives a file URL, which the bridge reads only as a path.
        const source = Values.isMap(scene) && scene.source ? String(scene.source)
                                                           : PictureAddress.bridgeSource(store.icon(instance))
        imageColors = Values.toList(store.hostEnv.bridge.imagePalette(source))
            .map(colour => String(colour)).filter(colour => /^#[0-9a-f]{6}$/.test(colour))
    }

    function copyCode(): void {
        const code = currentCode()
        if (code === "")
            return
        store.hostEnv.bridge.copyText(code)
        copied = true
    }

    onClosed: clearPreview()
    Component.onDestruction: clearPreview()

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        anchors.topMargin: 18
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 24

            ThemeControls {
                id: controls
                objectName: "theme-controls-scroll"
                Layout.preferredWidth: 320
                Layout.fillHeight: true
                store: studio.store
                look: studio.look
                busy: studio.busy
                presets: studio.presets
                imageColors: studio.imageColors
                canSample: studio.selectedInstance !== null
                copied: studio.copied
                onValueChosen: (key, value) => studio.setValue(key, value)
                onCustomColourRequested: studio.pickCustomColour()
                onImagePaletteRequested: studio.sampleImage()
                onImageColourChosen: colour => studio.useImageColour(colour)
                onPresetChosen: code => studio.loadPreset(code)
                onPresetDeleted: place => studio.deletePreset(place)
                onPresetSaveRequested: studio.savePreset()
                onImportRequested: studio.importTheme()
                onCopyRequested: studio.copyCode()
            }

            ThemePreview {
                Layout.fillWidth: true
                Layout.fillHeight: true
                store: studio.store
                look: studio.look
                selectedInstance: studio.selectedInstance
                busy: studio.busy
                onMotionChosen: wanted => studio.setValue("motion", wanted)
            }
        }

        VynError {
            objectName: "theme-error"
            Layout.fillWidth: true
            message: studio.error
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            VynText {
                Layout.fillWidth: true
                text: studio.store ? studio.store.t("appearance.previewHint") : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: UiTheme.muted
            }

            VynButton {
                objectName: "theme-cancel"
                text: studio.store ? studio.store.t("common.cancel") : ""
                enabled: !studio.busy
                onClicked: studio.close()
            }

            VynButton {
                objectName: "theme-save"
                primary: true
                text: studio.store ? studio.store.t("common.save") : ""
                loading: studio.busy
                enabled: !studio.busy && Object.keys(studio.draft).length > 0
                onClicked: studio.apply()
            }
        }
    }
}
