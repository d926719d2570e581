pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "EditorDraft.js" as Draft
import "IconComposition.js" as IconComposition

// The dialog that creates or edits an instance. It works on a copy of the
// record (the draft) and sends the whole draft to the core on save, so fields
// it does not know go back as they came.
VynDialog {
    id: editor

    property Main store
    property var draft: ({})
    property string originalId: ""
    property string originalGroup: ""
    // The icon picker has drawn its settled state (self-check captures wait on it).
    signal iconsSettled()
    property string section: "general"
    property string displayedSection: "general"
    property string error: ""
    property var versions: []
    property var sources: []
    property int sourcesRequest: 0
    readonly property bool externalSource: !!draft.versionSource && draft.versionSource.id !== "mojang"
    // Raised by each versions request and on closing; each raise detaches
    // the versions answer still awaited.
    property alias editEpoch: requests.round
    property int versionRequest: 0
    readonly property bool canSave: Draft.canSave(draft, busy)
    readonly property var sectionRows: [
        { id: "general", title: store.t("copy.instanceEditor.aboutTheModpack"), glyph: "folder",
          subtitle: "copy.instanceEditor.nameIconAndLibraryLocation", y: 0 },
        { id: "game", title: "Minecraft", glyph: "minecraft",
          subtitle: "copy.instanceEditor.gameVersionAndModLoader", y: 54 },
        { id: "java", title: store.t("copy.instanceEditor.javaAndMemory"), glyph: "code",
          subtitle: "copy.instanceEditor.resourcesAndRuntime", y: 108 },
        { id: "window", title: store.t("copy.instanceEditor.window"), glyph: "maximize",
          subtitle: "copy.instanceEditor.gameWindowSize", y: 162 }
    ]
    readonly property var shownSection: sectionRow(displayedSection)

    signal saved(var instance)

    title: Draft.text(draft.id) !== "" ? store.t("navigation.settings") : store.t("instances.create")

    function sectionRow(id: var): var {
        for (const row of sectionRows) {
            if (row.id === id)
                return row
        }
        return sectionRows[0]
    }

    readonly property alias nameGenerator: generator

    readonly property RequestScope requests: RequestScope {
        id: requests
        router: editor.store ? editor.store.requests : null
        // A list's id clears with any answer of it that still reaches the editor.
        onSettled: {
            if (requests.pending.indexOf(editor.versionRequest) < 0)
                editor.versionRequest = 0
            if (requests.pending.indexOf(editor.sourcesRequest) < 0)
                editor.sourcesRequest = 0
        }
    }

    function edit(value) {
        generator.cancel()
        originalId = value && value.id ? String(value.id) : ""
        originalGroup = value && value.group ? String(value.group) : ""
        detachRequests()
        draft = Draft.copy(value)
        fade.stop()
        sectionBody.opacity = 1
        section = "general"
        displayedSection = "general"
        error = ""
        busy = false
        open()
        loadSources()
        loadVersions()
    }

    // The colour list is deliberate; the new instance's icon is composed in
    // that colour.
    function create(): void {
        edit(Draft.newRecord(Math.random()))
        randomizeIcon()
    }

    function patch(values) {
        draft = Draft.patch(draft, values)
    }

    function fail(message: var): void {
        busy = false
        error = message
    }

    function save(): var {
        if (busy || !store)
            return
        busy = true
        error = ""
        const group = originalGroup
        const editing = originalId !== ""
        requests.mc("save", { instance: draft }, function (instance) {
            busy = false
            if (editing && typeof store.rememberGroupMove === "function")
                store.rememberGroupMove(instance, group)
            editor.saved(instance)
            close()
        }, function (message) { fail(message) })
    }

    // A name from the assistant for the draft as it is now.
    function generateName(): void {
        if (busy)
            return
        error = ""
        generator.start(Draft.copy(draft))
    }

    function changeSection(value: string): void {
        if (value === section)
            return
        section = value
        fade.restart()
    }

    function detachRequests(): void {
        if (!store)
            return
        requests.detachAll()
        versionRequest = 0
        sourcesRequest = 0
    }

    function versionLabel(): var {
        return Draft.versionLabel(versions, draft)
    }

    function loadSources(): var {
        if (!store)
            return
        requests.detach(sourcesRequest)
        sourcesRequest = requests.mc("version_sources", {}, function (rows) {
            const list = Draft.toList(rows)
            const used = draft.versionSource
            if (used && used.id && !Draft.findRow(list, String(used.id)))
                list.push(used)
            sources = list
        }, function (message) {
            error = message
        })
    }

    function loadVersions(): var {
        if (!store)
            return
        requests.detach(versionRequest)
        versions = []
        editEpoch += 1
        versionRequest = requests.mc("versions", { source: draft.versionSource ? draft.versionSource : null }, function (rows) {
            versions = Draft.toList(rows)
            if (Draft.text(draft.gameVersion) !== "")
                return
            const row = Draft.defaultVersion(versions)
            if (row)
                patch({ gameVersion: String(row.id), versionLabel: Draft.rowLabel(row) })
        }, function (message) {
            error = message
        })
    }

    function chooseSource(id: var): void {
        const row = Draft.findRow(sources, id)
        if (!row)
            return
        error = ""
        patch({
            versionSource: id === "mojang" ? null : row,
            gameVersion: "", versionLabel: "",
            loader: id === "mojang" ? Draft.text(draft.loader) : "vanilla",
            loaderVersion: ""
        })
        loadVersions()
    }

    function sourceAdded(source) {
        loadSources()
        patch({
            versionSource: source && source.id === "mojang" ? null : source,
            gameVersion: "", versionLabel: "", loader: "vanilla", loaderVersion: ""
        })
        loadVersions()
    }

    function chooseVersion(version: var): void {
        const row = Draft.findRow(versions, version)
        patch({ gameVersion: version, versionLabel: row ? Draft.rowLabel(row) : version })
    }

    function showSources(): void {
        sourceManager.show()
    }

    function draftColor(): var {
        return store && typeof store.instanceColor === "function" ? String(store.instanceColor(draft)) : "#5b9fff"
    }

    function showIcons(): void {
        icons.show(Draft.text(draft.icon), draft.iconScene || null, draftColor())
    }

    // The previous icon stays when no picture can be composed.
    function randomizeIcon(): void {
        const result = IconComposition.random(store.hostEnv.bridge, draftColor())
        if (result)
            patch({ icon: result.icon, iconScene: result.iconScene })
        else
            error = store.t("iconScene.failed")
    }

    // From the start of closing, so a reply during the fade-out is dropped too.
    onAboutToHide: {
        requests.next()
        detachRequests()
        generator.cancel()
    }

    InstanceName {
        id: generator
        store: editor.store
        contextKey: JSON.stringify(editor.draft)
        onBusyChanged: editor.busy = busy
        onNamed: name => editor.patch({ name: name })
        onFailed: message => editor.fail(message)
    }
    Component.onDestruction: detachRequests()

    VersionSources {
        id: sourceManager
        objectName: "version-source-manager"
        store: editor.store
        onChanged: editor.loadSources()
        onSelected: source => editor.sourceAdded(source)
    }

    IconPicker {
        id: icons
        store: editor.store
        onSelected: (image, scene) => editor.patch({ icon: image, iconUrl: "", iconScene: scene })
        onRenderSettled: editor.iconsSettled()
    }

    SequentialAnimation {
        id: fade
        NumberAnimation {
            target: sectionBody
            property: "opacity"
            to: 0
            duration: UiMotion.duration(90)
        }
        ScriptAction { script: editor.displayedSection = editor.section }
        NumberAnimation {
            target: sectionBody
            property: "opacity"
            to: 1
            duration: UiMotion.duration(140)
            easing.type: Easing.OutCubic
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        EditorSidePanel {
            id: sidePanel
            store: editor.store
            busy: editor.busy
            section: editor.section
            Layout.preferredWidth: 250
            Layout.fillHeight: true
            editor: editor
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            Flickable {
                id: sectionBody
                objectName: "instance-editor-body"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                contentWidth: width
                contentHeight: sectionColumn.height + 56
                // Edits typed while a save is in flight would be lost when the dialog closes.
                enabled: !editor.busy
                // In sight while part of the section is out of it.
                ScrollBar.vertical: ScrollBar {
                    policy: sectionBody.contentHeight > sectionBody.height + 0.5 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                }

                Column {
                    id: sectionColumn
                    x: 28
                    y: 26
                    width: sectionBody.width - 56
                    spacing: 20

                    RowLayout {
                        width: parent.width
                        spacing: 12

                        Glyph {
                            name: editor.shownSection.glyph
                            color: UiTheme.accent
                        }

                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 7

                            VynText {
                                Layout.fillWidth: true
                                text: editor.shownSection.title
                                textFormat: Text.PlainText
                                color: UiTheme.text
                                font.family: UiTheme.fontFamily
                                font.pixelSize: UiTheme.fontSize(22)
                                font.weight: UiTheme.pixelFont ? Font.Normal : 650
                                elide: Text.ElideRight
                            }

                            VynText {
                                Layout.fillWidth: true
                                text: editor.store.t(editor.shownSection.subtitle)
                                textFormat: Text.PlainText
                                color: UiTheme.muted
                                font.family: UiTheme.fontFamily
                                font.pixelSize: UiTheme.fontSize(15)
                                wrapMode: Text.Wrap
                            }
                        }
                    }

                    EditorGeneralSection {
                        id: generalSection
                        store: editor.store
                        busy: editor.busy
                        canSave: editor.canSave
                        width: parent.width
                        editor: editor
                        visible: editor.displayedSection === "general"
                    }

                    EditorGameSection {
                        id: gameSection
                        store: editor.store
                        externalSource: editor.externalSource
                        versionRequest: editor.versionRequest
                        error: editor.error
                        versions: editor.versions
                        width: parent.width
                        editor: editor
                        visible: editor.displayedSection === "game"
                    }

                    EditorJavaSection {
                        id: javaSection
                        store: editor.store
                        width: parent.width
                        editor: editor
                        visible: editor.displayedSection === "java"
                    }

                    EditorWindowSection {
                        width: parent.width
                        editor: editor
                        visible: editor.displayedSection === "window"
                    }
                }
            }

            VynError {
                objectName: "instance-editor-error"
                Layout.fillWidth: true
                Layout.leftMargin: 28
                Layout.rightMargin: 28
                Layout.topMargin: 12
                message: editor.error
                maximumBodyHeight: 80
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: UiTheme.line
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 22
                spacing: 10

                Item { Layout.fillWidth: true }

                BusyIndicator {
                    Layout.preferredWidth: 32
                    Layout.preferredHeight: 32
                    visible: editor.busy
                    running: editor.busy
                }

                VynButton {
                    objectName: "instance-editor-cancel"
                    text: editor.store.t("common.cancel")
                    enabled: !editor.busy
                    onClicked: editor.close()
                }

                VynButton {
                    objectName: "instance-editor-save"
                    primary: true
                    glyph: "check"
                    text: editor.store.t("common.save")
                    enabled: editor.canSave
                    onClicked: editor.save()
                }
            }
        }
    }
}
