pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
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
    property var store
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

    title: studio.store?.t("appearance.studio") ?? ""
    titleGlyph: "image"
    width: parent ? Math.min(1040, parent.width - 48) : 1040
    height: parent ? Math.min(740, parent.height - 48) : 740

    function begin(code) {
        if (visible)
            return
        draft = {}
        error = ""
        copied = false
        imageColors = []
        codeField.text = code ? String(code) : ""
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

    function importTheme() {
        let record
        try {
            record = ThemeFormat.decode(codeField.text.trim())
        } catch (failure) {
            error = (studio.store?.t("appearance.invalidTheme") ?? "")
            return
        }
        draft = record
        UiTheme.preview = record
        error = ""
        copied = false
    }

    function loadPreset(code) {
        codeField.text = code
        importTheme()
    }

    // The code of the look as shown; an invalid stored look has none and says so.
    function currentCode() {
        try {
            return ThemeFormat.encode(UiTheme.appearance)
        } catch (failure) {
            error = (studio.store?.t("appearance.invalidTheme") ?? "")
            return ""
        }
    }

    function savePreset() {
        const name = nameField.text.trim()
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
            error = (studio.store?.t("appearance.presetLimit") ?? "")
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

    function apply() {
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

    function clearPreview() {
        if (!ownsPreview)
            return
        UiTheme.preview = {}
        ownsPreview = false
    }

    function pickCustomColour() {
        const picked = String(store.hostEnv.bridge.pickColor(String(UiTheme.accent)) || "")
        if (!/^#[0-9a-fA-F]{6}$/.test(picked))
            return
        setValue("customAccent", picked.toLowerCase())
        setValue("accent", "custom")
    }

    function useImageColour(colour) {
        setValue("customAccent", colour)
        setValue("accent", "custom")
    }

    function sampleImage() {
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

    function copyCode() {
        const code = currentCode()
        if (code === "")
            return
        store.hostEnv.bridge.copyText(code)
        copied = true
    }

    function choiceRows(rows) {
        return rows.map(row => ({ value: row[0], label: row.length > 2 ? row[2] : (studio.store?.t(row[1]) ?? "") }))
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

            Flickable {
                id: controlsScroll
                objectName: "theme-controls-scroll"
                Layout.preferredWidth: 320
                Layout.fillHeight: true
                clip: true
                contentWidth: width
                contentHeight: controls.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                ColumnLayout {
                    id: controls
                    width: controlsScroll.width - 12
                    spacing: 16
                    enabled: !studio.busy

                    SettingChoice {
                        objectName: "theme-base"
                        Layout.fillWidth: true
                        label: studio.store?.t("settings.appearance") ?? ""
                        options: studio.choiceRows([["system", "appearance.systemTheme"], ["graphite", "ui.graphite"],
                                                    ["oled", "", "OLED"], ["light", "ui.light"]])
                        value: studio.look.theme !== undefined ? String(studio.look.theme) : "oled"
                        onChosen: picked => studio.setValue("theme", picked)
                    }

                    SettingChoice {
                        objectName: "theme-material"
                        Layout.fillWidth: true
                        label: studio.store?.t("appearance.material") ?? ""
                        options: studio.choiceRows([["sculpted", "appearance.sculpted"], ["matte", "appearance.matte"],
                                                    ["pixel", "appearance.pixel"]])
                        value: UiTheme.controlStyle
                        onChosen: picked => studio.setValue("controlStyle", picked)
                    }

                    SettingChoice {
                        objectName: "theme-movement"
                        Layout.fillWidth: true
                        label: studio.store?.t("appearance.movement") ?? ""
                        options: studio.choiceRows([["calm", "appearance.calm"], ["spring", "appearance.spring"],
                                                    ["minimal", "appearance.minimal"]])
                        value: UiMotion.profile
                        onChosen: picked => studio.setValue("motionStyle", picked)
                    }

                    VynText {
                        Layout.fillWidth: true
                        text: studio.store?.t("appearance.accentColor") ?? ""
                        textFormat: Text.PlainText
                        font.pixelSize: UiTheme.fontSize(15)
                        font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
                    }

                    Flow {
                        Layout.fillWidth: true
                        spacing: 8

                        Repeater {
                            model: UiTheme.accents

                            delegate: T.AbstractButton {
                                id: swatch
                                required property var modelData
                                readonly property bool current: studio.look.accent === modelData.id

                                objectName: "theme-accent-" + modelData.id
                                width: 44
                                height: 44
                                hoverEnabled: true
                                checkable: true
                                checked: current
                                Accessible.role: Accessible.RadioButton
                                Accessible.name: studio.store?.t(modelData.nameKey) ?? ""
                                onToggled: checked = Qt.binding(() => swatch.current)
                                onClicked: studio.setValue("accent", modelData.id)

                                background: Rectangle {
                                    radius: width / 2
                                    color: "transparent"
                                    border.width: 2
                                    border.color: swatch.visualFocus || swatch.current ? swatch.modelData.color : "transparent"
                                }

                                contentItem: Item {
                                    Rectangle {
                                        anchors.centerIn: parent
                                        width: 34
                                        height: 34
                                        radius: 17
                                        color: swatch.modelData.color

                                        Glyph {
                                            anchors.centerIn: parent
                                            name: "check"
                                            color: UiTheme.contrastInk(swatch.modelData.color)
                                            visible: swatch.current
                                        }
                                    }
                                }

                                VynToolTip {
                                    anchor: swatch
                                    text: studio.store?.t(swatch.modelData.nameKey) ?? ""
                                    requested: swatch.hovered
                                }
                            }
                        }
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 8

                        VynButton {
                            objectName: "theme-custom-color"
                            Layout.fillWidth: true
                            text: studio.store?.t("appearance.customColor") ?? ""
                            onClicked: studio.pickCustomColour()
                        }

                        VynButton {
                            objectName: "theme-image-palette"
                            Layout.fillWidth: true
                            glyph: "image"
                            text: studio.store?.t("appearance.imagePalette") ?? ""
                            enabled: studio.selectedInstance !== null
                            onClicked: studio.sampleImage()
                        }
                    }

                    Flow {
                        Layout.fillWidth: true
                        spacing: 8
                        visible: studio.imageColors.length > 0

                        Repeater {
                            model: studio.imageColors

                            delegate: T.AbstractButton {
                                id: imageColour
                                required property string modelData
                                readonly property bool current: studio.look.accent === "custom"
                                    && String(studio.look.customAccent || "").toLowerCase() === modelData

                                objectName: "theme-image-color-" + modelData.substring(1)
                                width: 44
                                height: 44
                                checkable: true
                                checked: current
                                Accessible.role: Accessible.RadioButton
                                Accessible.name: (studio.store?.t("appearance.imagePalette") ?? "") + " " + modelData
                                onToggled: checked = Qt.binding(() => imageColour.current)
                                onClicked: studio.useImageColour(modelData)

                                background: Rectangle {
                                    color: imageColour.modelData
                                    radius: UiTheme.radius(12)
                                    border.width: imageColour.visualFocus ? 2 : 1
                                    border.color: imageColour.visualFocus ? UiTheme.text : UiTheme.line
                                }

                                contentItem: Item {
                                    Glyph {
                                        anchors.centerIn: parent
                                        name: "check"
                                        color: UiTheme.contrastInk(imageColour.modelData)
                                        visible: imageColour.current
                                    }
                                }
                            }
                        }
                    }

                    SettingChoice {
                        objectName: "theme-influence"
                        Layout.fillWidth: true
                        label: studio.store?.t("appearance.influence") ?? ""
                        options: studio.choiceRows([["subtle", "appearance.subtle"], ["balanced", "appearance.balanced"],
                                                    ["vivid", "appearance.vivid"]])
                        value: studio.look.accentStyle !== undefined ? String(studio.look.accentStyle) : "balanced"
                        onChosen: picked => studio.setValue("accentStyle", picked)
                    }

                    SettingChoice {
                        objectName: "theme-font"
                        Layout.fillWidth: true
                        label: studio.store?.t("settings.font") ?? ""
                        options: studio.choiceRows([["onest", "", "Onest"], ["pixel", "", "Monocraft"]])
                        value: studio.look.font !== undefined ? String(studio.look.font) : "onest"
                        onChosen: picked => studio.setValue("font", picked)
                    }

                    SettingChoice {
                        objectName: "theme-corners"
                        Layout.fillWidth: true
                        label: studio.store?.t("ui.cornerStyle") ?? ""
                        options: studio.choiceRows([["rounded", "ui.rounded"], ["square", "ui.square"]])
                        value: studio.look.corners !== undefined ? String(studio.look.corners) : "rounded"
                        onChosen: picked => studio.setValue("corners", picked)
                    }

                    SettingChoice {
                        objectName: "theme-background"
                        Layout.fillWidth: true
                        label: studio.store?.t("settings.background") ?? ""
                        options: studio.choiceRows([["animated", "ui.animatedPixels"], ["static", "ui.staticPixels"],
                                                    ["off", "ui.noBackground"]])
                        value: studio.look.background !== undefined ? String(studio.look.background) : "animated"
                        onChosen: picked => studio.setValue("background", picked)
                    }

                    Choice {
                        objectName: "theme-background-style"
                        Layout.fillWidth: true
                        label: studio.store?.t("settings.background") ?? ""
                        options: studio.choiceRows([["waves", "ui.waves"], ["stars", "ui.stars"], ["rain", "ui.pixelRain"],
                                                    ["grid", "ui.grid"]])
                        value: studio.look.backgroundStyle !== undefined ? String(studio.look.backgroundStyle) : "waves"
                        onChosen: picked => studio.setValue("backgroundStyle", picked)
                    }

                    RowLayout {
                        Layout.fillWidth: true

                        VynText {
                            Layout.fillWidth: true
                            text: studio.store?.t("interface.backgroundBrightness") ?? ""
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
                        enabled: studio.look.background !== "off"
                        Accessible.name: studio.store?.t("interface.backgroundBrightness") ?? ""
                        onMoved: studio.setValue("backgroundIntensity", Math.round(value))
                    }

                    Binding {
                        target: intensitySlider
                        property: "value"
                        value: studio.look.backgroundIntensity !== undefined ? Number(studio.look.backgroundIntensity) : 60
                    }

                    VynText {
                        Layout.fillWidth: true
                        visible: studio.presets.length > 0
                        text: studio.store?.t("appearance.presets") ?? ""
                        textFormat: Text.PlainText
                        font.pixelSize: UiTheme.fontSize(15)
                        font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
                    }

                    Flow {
                        Layout.fillWidth: true
                        spacing: 8
                        visible: studio.presets.length > 0

                        Repeater {
                            model: studio.presets

                            delegate: Row {
                                id: presetRow
                                required property var modelData
                                required property int index
                                spacing: 2

                                VynButton {
                                    objectName: "theme-preset-" + presetRow.index
                                    glyph: "image"
                                    text: presetRow.modelData.name
                                    maximumTextWidth: 210
                                    onClicked: studio.loadPreset(presetRow.modelData.code)
                                }

                                VynButton {
                                    objectName: "theme-preset-delete-" + presetRow.index
                                    glyph: "trash"
                                    hint: studio.store?.t("ui.delete") ?? ""
                                    onClicked: studio.deletePreset(presetRow.modelData.place)
                                }
                            }
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8

                        VynField {
                            id: nameField
                            objectName: "theme-preset-name"
                            Layout.fillWidth: true
                            maximumLength: 48
                            placeholderText: studio.store?.t("appearance.presetName") ?? ""
                            Accessible.name: studio.store?.t("appearance.presetName") ?? ""
                        }

                        VynButton {
                            objectName: "theme-preset-save"
                            glyph: "plus"
                            hint: studio.store?.t("common.save") ?? ""
                            enabled: nameField.text.trim() !== ""
                            onClicked: studio.savePreset()
                        }
                    }

                    VynText {
                        Layout.fillWidth: true
                        text: studio.store?.t("appearance.themeCode") ?? ""
                        textFormat: Text.PlainText
                        font.pixelSize: UiTheme.fontSize(15)
                        font.weight: UiTheme.pixelFont ? Font.Normal : Font.DemiBold
                    }

                    VynField {
                        id: codeField
                        objectName: "theme-code"
                        Layout.fillWidth: true
                        maximumLength: 8192
                        placeholderText: "vyn-launcher://theme?data=…"
                        Accessible.name: studio.store?.t("appearance.themeCode") ?? ""
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8

                        VynButton {
                            objectName: "theme-import"
                            Layout.fillWidth: true
                            glyph: "import"
                            text: studio.store?.t("common.import") ?? ""
                            enabled: codeField.text.trim() !== ""
                            onClicked: studio.importTheme()
                        }

                        VynButton {
                            objectName: "theme-copy"
                            glyph: studio.copied ? "check" : "copy"
                            hint: studio.store?.t("common.copy") ?? ""
                            onClicked: studio.copyCode()
                        }
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 14

                VynText {
                    Layout.fillWidth: true
                    text: studio.store?.t("appearance.preview") ?? ""
                    textFormat: Text.PlainText
                    font.pixelSize: UiTheme.fontSize(18)
                    font.weight: UiTheme.pixelFont ? Font.Normal : 650
                }

                SearchBox {
                    Layout.fillWidth: true
                    placeholderText: studio.store?.t("ui.searchInstances") ?? ""
                }

                PanelSurface {
                    objectName: "theme-preview-card"
                    Layout.fillWidth: true
                    implicitHeight: previewColumn.implicitHeight + 36
                    color: UiTheme.raised
                    border.color: UiTheme.line
                    radius: UiTheme.radius(16)

                    ColumnLayout {
                        id: previewColumn
                        anchors.fill: parent
                        anchors.margins: 18
                        spacing: 14

                        InstanceArtwork {
                            objectName: "theme-preview-artwork"
                            Layout.fillWidth: true
                            Layout.preferredHeight: Math.min(180, width * 9 / 16)
                            visible: studio.selectedInstance !== null
                            store: studio.store
                            source: studio.selectedInstance && studio.store ? studio.store.icon(studio.selectedInstance) : ""
                            scene: studio.selectedInstance && studio.selectedInstance.iconScene
                                   ? studio.selectedInstance.iconScene : null
                        }

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 12

                            Rectangle {
                                Layout.preferredWidth: 48
                                Layout.preferredHeight: 48
                                radius: UiTheme.radius(12)
                                color: UiTheme.selected

                                Glyph {
                                    anchors.centerIn: parent
                                    name: "folder"
                                    color: UiTheme.accent
                                }
                            }

                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2

                                VynText {
                                    objectName: "theme-preview-name"
                                    Layout.fillWidth: true
                                    text: studio.selectedInstance ? String(studio.selectedInstance.name || "")
                                                                  : (studio.store?.t("navigation.library") ?? "")
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font.weight: UiTheme.pixelFont ? Font.Normal : 650
                                }

                                VynText {
                                    objectName: "theme-preview-version"
                                    Layout.fillWidth: true
                                    text: studio.selectedInstance
                                          ? "Minecraft " + String(studio.selectedInstance.gameVersion || "") : "Minecraft"
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    color: UiTheme.muted
                                }
                            }
                        }

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 10

                            VynButton {
                                Layout.fillWidth: true
                                primary: true
                                glyph: "play"
                                text: studio.store?.t("common.play") ?? ""
                            }

                            VynButton {
                                glyph: "settings"
                                hint: studio.store?.t("navigation.settings") ?? ""
                            }
                        }
                    }
                }

                SettingToggle {
                    objectName: "theme-motion-enabled"
                    Layout.fillWidth: true
                    label: studio.store?.t("settings.animations") ?? ""
                    value: studio.look.motion !== false
                    enabled: !studio.busy
                    onRequested: wanted => studio.setValue("motion", wanted)
                }

                Item { Layout.fillHeight: true }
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
                text: studio.store?.t("appearance.previewHint") ?? ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: UiTheme.muted
            }

            VynButton {
                objectName: "theme-cancel"
                text: studio.store?.t("common.cancel") ?? ""
                enabled: !studio.busy
                onClicked: studio.close()
            }

            VynButton {
                objectName: "theme-save"
                primary: true
                text: studio.store?.t("common.save") ?? ""
                loading: studio.busy
                enabled: !studio.busy && Object.keys(studio.draft).length > 0
                onClicked: studio.apply()
            }
        }
    }
}
