pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "EditorFields.js" as Fields
import "IconComposition.js" as IconComposition

// Composes an instance icon: a catalogue picture, a random one or an uploaded
// image on a coloured tile with light, shadow and rotation, or the upload as
// it is. Every change renders at once through the bridge; nothing is sent to
// the core. Acceptance hands over the picture and its scene (null for a plain
// image).
VynDialog {
    id: picker

    property Main store
    // The core's services: assets, the icon catalogue, image files and composition.
    readonly property var bridge: store ? store.hostEnv.bridge : null
    property string category: "all"
    property string error: ""
    property string sourceImage: ""
    property string preview: ""
    property string selectedImage: ""
    property color backgroundColor: "#e24c76"
    property int rotation: 0
    property bool relief: false
    property bool block: false
    property bool shadow: true
    property string light: "left"
    property bool composed: true
    property bool customising: false
    property var selectionScene: null
    property list<string> imageColors: []
    readonly property var colors: Fields.tileColors
    readonly property string tileColor: Fields.colorText(backgroundColor.toString())
    // Prepared once per catalogue and language, so a keystroke only filters.
    readonly property var iconIndex: Fields.iconIndex(bridge ? bridge.iconCatalog : null, itemName)

    signal selected(string image, var scene)

    objectName: "instance-icon-picker"
    title: store.t("ui.chooseIcon")
    titleGlyph: "image"
    width: parent ? Math.min(1000, parent.width - 48) : 1000
    height: parent ? Math.min(840, parent.height - 48) : 840

    function itemName(item) {
        return store.t(Fields.nameKey(item))
    }

    function rows(): var {
        return Fields.iconRows(iconIndex, category, search.text)
    }

    function validColor(value) {
        return typeof value === "string" && /^#[0-9a-fA-F]{6}$/.test(value)
    }

    function show(image, scene, tint) {
        imageColors = []
        category = "all"
        search.text = ""
        error = ""
        customising = false

        const value = image === null || image === undefined ? "" : String(image)
        const kind = Fields.iconKind(value)
        const stored = scene && typeof scene === "object" ? JSON.parse(JSON.stringify(scene)) : null
        selectedImage = value
        // Web pictures come through the store's icon cache; anything that is
        // neither an asset nor a picture in the address shows the glyph.
        preview = kind === "asset" ? bridge.assets + value.substring(8) : kind === "data" ? value : ""
        if (kind === "web")
            loadWebPreview(value)
        selectionScene = stored
        if (stored)
            sourceImage = stored.source ? String(stored.source) : ""
        else if (kind === "asset")
            sourceImage = bridge.assetPath(value.substring(8)) || ""
        else
            sourceImage = kind === "data" ? value : ""

        if (stored) {
            backgroundColor = validColor(stored.color) ? stored.color : validColor(tint) ? tint : colors[0]
            rotation = Math.max(-30, Math.min(30, Math.round(Number(stored.rotation) || 0)))
            relief = !!stored.relief
            block = !!stored.block
            shadow = stored.shadow !== false
            light = stored.light === "right" ? "right" : "left"
        } else {
            backgroundColor = validColor(tint) ? tint : colors[0]
            rotation = 0
            relief = false
            block = false
            shadow = true
            light = "left"
        }
        composed = stored !== null
        open()
    }

    function loadWebPreview(address: var): var {
        if (!store || typeof store.loadContentIcon !== "function")
            return
        const target = picker
        const asked = String(address)
        store.loadContentIcon(address, function (value) {
            // A cached picture arrives at once, before the dialog opens; one
            // that arrives after another icon was chosen must not cover it.
            if (target && target.selectedImage === asked)
                target.preview = value ? String(value) : ""
        })
    }

    function sceneOfSettings(): var {
        return { source: sourceImage, color: tileColor, rotation: rotation, relief: relief, block: block,
                 shadow: shadow, light: light }
    }

    function take(result: var): void {
        selectedImage = result.icon
        preview = result.icon
        selectionScene = result.iconScene
        if (result.iconScene)
            sourceImage = String(result.iconScene.source)
        error = ""
    }

    function updatePreview(): void {
        if (sourceImage === "")
            return
        let result = null
        if (composed) {
            result = IconComposition.render(bridge, sceneOfSettings())
        } else {
            const answer = bridge.composeInstanceIcon(sourceImage, { plain: true })
            result = answer && answer.image ? { icon: String(answer.image), iconScene: null } : null
        }
        if (!result) {
            error = store.t("iconScene.failed")
            return
        }
        take(result)
    }

    function choose(item) {
        imageColors = []
        sourceImage = item ? bridge.assetPath(Fields.assetRelative(item.src)) || "" : ""
        rotation = 0
        relief = !!item && String(item.id).indexOf("item-") === 0
        block = !relief
        shadow = true
        composed = true
        updatePreview()
    }

    function randomize(): void {
        imageColors = []
        backgroundColor = colors[IconComposition.randomIndex(colors.length)]
        const result = IconComposition.random(bridge, tileColor)
        if (!result) {
            error = store.t("iconScene.failed")
            return
        }
        const scene = result.iconScene
        sourceImage = String(scene.source)
        rotation = scene.rotation
        relief = scene.relief
        block = scene.block
        shadow = scene.shadow
        light = scene.light
        composed = true
        take(result)
    }

    function importImage(path: var): bool {
        if (!path)
            return false
        const answer = bridge.composeInstanceIcon(String(path), { plain: true })
        if (!answer || !answer.image) {
            error = store.t("iconScene.failed")
            return false
        }
        imageColors = []
        sourceImage = String(answer.source)
        rotation = 0
        relief = false
        block = false
        composed = false
        take({ icon: String(answer.image), iconScene: null })
        return true
    }

    function upload(): void {
        const path = bridge.pickImage(store.t("interface.image"))
        if (path)
            importImage(String(path))
    }

    function takePalette(): void {
        imageColors = Fields.list(bridge.imagePalette(sourceImage)).slice(0, 6).map(String)
    }

    // A scene control: the setting changes, the icon is composed again.
    function compose(change: var): void {
        change()
        composed = true
        updatePreview()
    }

    function plain(): void {
        composed = false
        updatePreview()
    }

    function accept(): void {
        if (selectedImage === "")
            return
        selected(selectedImage, selectionScene)
        close()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            spacing: 20

            Rectangle {
                Layout.preferredWidth: 140
                Layout.preferredHeight: 140
                radius: UiTheme.radius(24)
                color: UiTheme.raised
                border.color: UiTheme.line

                Image {
                    id: previewImage
                    objectName: "icon-scene-preview"
                    anchors.fill: parent
                    anchors.margins: 6
                    source: picker.preview
                    visible: picker.preview !== ""
                    fillMode: Image.PreserveAspectFit
                    sourceSize.width: 256
                    sourceSize.height: 256
                    cache: false
                    // Every composition is a new picture: play the entrance.
                    onSourceChanged: {
                        entrance.stop()
                        if (!UiMotion.enabled || source.toString() === "") {
                            opacity = 1
                            scale = 1
                            return
                        }
                        entrance.start()
                    }

                    ParallelAnimation {
                        id: entrance
                        NumberAnimation {
                            target: previewImage
                            property: "opacity"
                            from: 0.7
                            to: 1
                            duration: UiMotion.duration(180)
                        }
                        NumberAnimation {
                            target: previewImage
                            property: "scale"
                            from: 0.95
                            to: 1
                            duration: UiMotion.duration(220)
                            easing.type: Easing.OutCubic
                        }
                    }
                }

                Glyph {
                    anchors.centerIn: parent
                    name: "image"
                    size: 48
                    visible: picker.preview === ""
                }
            }

            ColumnLayout {
                Layout.preferredWidth: 260
                Layout.maximumWidth: 300
                spacing: 8

                VynButton {
                    objectName: "icon-scene-upload"
                    Layout.fillWidth: true
                    glyph: "import"
                    text: picker.store.t("interface.uploadImage")
                    onClicked: picker.upload()
                }

                VynButton {
                    objectName: "icon-scene-random"
                    Layout.fillWidth: true
                    glyph: "refresh"
                    text: picker.store.t("iconScene.randomize")
                    onClicked: picker.randomize()
                }

                VynButton {
                    objectName: "icon-scene-customize"
                    Layout.fillWidth: true
                    glyph: "settings"
                    text: picker.store.t("interface.configure")
                    selected: picker.customising
                    onClicked: picker.customising = !picker.customising
                }
            }

            Item { Layout.fillWidth: true }
        }

        IconPickerPanel {
            id: pickerPanel
            store: picker.store
            customising: picker.customising
            composed: picker.composed
            tileColor: picker.tileColor
            sourceImage: picker.sourceImage
            light: picker.light
            shadow: picker.shadow
            tileRotation: picker.rotation
            colors: picker.colors
            imageColors: picker.imageColors
            Layout.fillWidth: true
            picker: picker
        }

        SearchBox {
            id: search
            objectName: "instance-icon-search"
            Layout.fillWidth: true
            placeholderText: picker.store.t("interface.findAnItemBlockOrMob")
        }

        Flow {
            Layout.fillWidth: true
            spacing: 7

            Repeater {
                model: Fields.iconCategories

                VynButton {
                    required property var modelData
                    readonly property string categoryId: modelData.id
                    height: 36
                    text: picker.store.t(modelData.key)
                    selected: picker.category === categoryId
                    onClicked: picker.category = categoryId
                }
            }
        }

        IconPickerGrid {
            id: grid
            Layout.fillWidth: true
            Layout.fillHeight: true
            picker: picker
        }

        VynText {
            objectName: "icon-scene-error"
            Layout.fillWidth: true
            visible: picker.error !== ""
            text: picker.error
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: UiTheme.danger
            font.family: UiTheme.fontFamily
            font.pixelSize: UiTheme.fontSize(15)
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            VynText {
                objectName: "icon-scene-count"
                Layout.fillWidth: true
                text: picker.store.t("interface.icons") + " " + grid.count
                textFormat: Text.PlainText
                color: UiTheme.muted
                font.family: UiTheme.fontFamily
                font.pixelSize: UiTheme.fontSize(14)
            }

            VynButton {
                objectName: "icon-scene-cancel"
                text: picker.store.t("common.cancel")
                onClicked: picker.close()
            }

            VynButton {
                objectName: "icon-scene-accept"
                primary: true
                glyph: "check"
                text: picker.store.t("common.select")
                enabled: picker.selectedImage !== ""
                onClicked: picker.accept()
            }
        }
    }
}
