pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VynLauncher
import "StoreValues.js" as Values

// An instance handed on as one link, or a link turned into a new instance.
// The core identifies versions, makes links and builds instances; the dialog
// holds the state, shows contents, missing entries and errors, and drops
// answers that come too late. It also works when created on its own with a
// store and a manifest and opened without show().
VynDialog {
    id: dialog

    property var store
    property var instance: null
    property string mode: "import"
    property string link: ""
    property var manifest: null
    property var channelImport: null
    property var channel: null
    property var configs: []
    property var selectedConfigs: []
    property var catalogueIcons: ({})
    property string shared: ""
    property bool copied: false
    property string operation: ""
    property string error: ""
    property bool acceptMissing: false
    property bool includeIcon: true
    property bool includeSettings: true
    property bool includePortable: true
    property string panel: "contents"
    property string fileQuery: ""
    property string fileKind: "all"
    property bool authorExpanded: false
    property bool missingExpanded: false
    property int generation: 0
    property int sourceEpoch: 0
    readonly property int configLimit: 100

    // Answers test this: it dies with the dialog, so nothing lands in a
    // destroyed or retired one.
    property var token: ({ live: true })

    readonly property bool storeBusy: !!store && store.busy === true
    readonly property bool configLimitExceeded: mode === "share" && (selectedConfigs || []).length > configLimit
    readonly property var manifestFiles: manifest ? Values.toList(manifest.files) : []
    readonly property var missingFiles: manifest ? Values.toList(manifest.missing) : []
    readonly property var versionSource: mode === "share" ? (instance && Values.isMap(instance.versionSource) ? instance.versionSource : null)
                                                          : (manifest && Values.isMap(manifest.versionSource) ? manifest.versionSource : null)
    readonly property bool canTransfer: {
        if (configLimitExceeded || !manifest)
            return false
        const source = Values.isMap(manifest.versionSource) ? manifest.versionSource : null
        if (manifestFiles.length === 0 && !(source && source.id !== undefined && String(source.id) !== "mojang"))
            return false
        return missingFiles.length === 0 || acceptMissing
    }
    readonly property var localFiles: {
        const map = Object.create(null)
        if (mode !== "share" || !instance || !store || !store.current || String(store.current.id) !== String(instance.id))
            return map
        for (const file of Values.toList(store.files)) {
            if (!file || !file.projectId || !file.versionId)
                continue
            map[String(file.kind) + "/" + String(file.projectId) + "/" + String(file.versionId)] = file
        }
        return map
    }
    readonly property string linkBase: "https://" + (store && store.hostEnv ? store.hostEnv.linkHost : "") + "/"
    readonly property var contentRows: {
        const term = fileQuery.toLowerCase()
        return manifestFiles.filter(function (entry) {
            if (!entry)
                return false
            if (fileKind !== "all" && String(entry.kind) !== fileKind)
                return false
            return term === "" || String(entry.title || "").toLowerCase().indexOf(term) >= 0
        })
    }

    signal imported(var instance)

    function show(value, initialLink) {
        if (busy)
            return
        ++generation
        instance = value ? value : null
        mode = instance ? "share" : "import"
        link = initialLink ? String(initialLink) : ""
        manifest = null
        channel = null
        channelImport = null
        shared = ""
        error = ""
        configs = []
        selectedConfigs = []
        acceptMissing = false
        includeIcon = true
        includeSettings = true
        includePortable = true
        panel = "contents"
        configPicker.expanded = []
        configPicker.query = ""
        fileQuery = ""
        fileKind = "all"
        authorExpanded = false
        missingExpanded = false
        open()
        const epoch = ++sourceEpoch
        const live = token
        if (instance && store) {
            const id = String(instance.id)
            store.mc("dna_configs", { id: id }, function (value) {
                if (live.live && dialog.sourceEpoch === epoch)
                    dialog.configs = Values.toList(value).map(record => Values.isMap(record) ? Object.assign({}, record) : ({}))
            }, function (message) {
                if (live.live && dialog.sourceEpoch === epoch)
                    dialog.error = String(message)
            })
            store.mc("pack_channel_info", { id: id }, function (value) {
                if (live.live && dialog.sourceEpoch === epoch)
                    dialog.channel = Values.isMap(value) ? value : null
            }, function (message) {
                if (live.live && dialog.sourceEpoch === epoch)
                    dialog.error = String(message)
            })
        }
        if (link !== "")
            inspect()
    }

    function reset() {
        ++generation
        manifest = null
        channelImport = null
        shared = ""
        error = ""
        fileQuery = ""
        acceptMissing = false
        missingExpanded = false
        fileKind = "all"
        panel = "contents"
    }

    function chooseMode(value) {
        if (busy)
            return
        mode = value
        reset()
    }

    function editLink(value) {
        if (busy)
            return
        link = value
        reset()
    }

    function start(label) {
        if (operation !== "" || storeBusy || !store)
            return false
        operation = dialog.store.t(label)
        error = ""
        store.busy = true
        return true
    }

    function finish() {
        operation = ""
        if (store)
            store.busy = false
    }

    function isChannelLink(text) {
        return text.startsWith(linkBase + "c/")
    }

    // Every answer ends the operation; only what it changes is guarded.
    function run(action, args, success, onRetry) {
        const expected = generation
        const live = token
        const target = store
        const done = function () {
            if (live.live)
                dialog.finish()
            else
                target.busy = false
        }
        target.mc(action, args, function (value) {
            done()
            if (live.live && dialog.generation === expected)
                success(value)
        }, function (message) {
            done()
            if (live.live && dialog.generation === expected)
                dialog.error = String(message)
        }, onRetry)
    }

    function inspect() {
        const trimmed = link.trim()
        if ((mode === "share" && !instance) || (mode === "import" && trimmed === ""))
            return
        if (!start(mode === "share" ? "copy.dnaDialog.identifyingFileVersions" : "copy.dnaDialog.openingContent"))
            return
        const channelLink = mode === "import" && isChannelLink(trimmed)
        const action = mode === "share" ? "dna_describe" : channelLink ? "pack_channel_preview" : "dna_preview"
        const args = mode === "share" ? { id: String(instance.id) } : { link: trimmed }
        run(action, args, function (value) {
            dialog.manifest = channelLink ? (Values.isMap(value) && Values.isMap(value.manifest) ? value.manifest : null)
                                          : (Values.isMap(value) ? value : null)
            dialog.channelImport = channelLink && Values.isMap(value) && Values.isMap(value.channel) ? value.channel : null
            dialog.acceptMissing = false
            dialog.shared = ""
        })
    }

    function publish(author) {
        if (configLimitExceeded || !instance)
            return
        if (!author && !canTransfer)
            return
        if (!start(author ? "copy.dnaDialog.publishingRevision" : "copy.dnaDialog.creatingLink"))
            return
        const args = { id: String(instance.id), configs: selectedConfigs.slice(), icon: includeIcon, settings: includeSettings }
        run(author ? "pack_channel_publish" : "dna_share", args, function (value) {
            if (!Values.isMap(value))
                return
            if (author) {
                dialog.channel = { role: "author", channel: value }
            } else {
                dialog.manifest = Values.isMap(value.manifest) ? value.manifest : dialog.manifest
            }
            dialog.shared = value.url ? String(value.url) : ""
        })
    }

    function restore() {
        if (!canTransfer)
            return
        const label = "copy.dnaDialog.downloadingExactVersions"
        if (!start(label))
            return
        const expected = generation
        const args = { link: link.trim(), acceptMissing: acceptMissing, portable: includePortable }
        run(channelImport ? "pack_channel_subscribe" : "dna_import", args, function (value) {
            dialog.imported(value)
            dialog.close()
        }, function () {
            return !!dialog && dialog.token.live && dialog.generation === expected && dialog.opened
                   && dialog.canTransfer && dialog.start(label)
        })
    }

    function loadIcons() {
        catalogueIcons = ({})
        if (!manifest || !store)
            return
        const asked = manifest
        const expected = generation
        const live = token
        const seen = Object.create(null)
        const projects = []
        // Read from the manifest itself: the change handler can run before
        // the bindings that follow the manifest.
        for (const entry of Values.toList(asked.files)) {
            const id = entry && entry.projectId ? String(entry.projectId) : ""
            if (id === "" || seen[id])
                continue
            seen[id] = true
            projects.push(id)
        }
        if (projects.length === 0)
            return
        store.mc("dna_icons", { projects: projects }, function (value) {
            if (live.live && dialog.generation === expected && dialog.manifest === asked)
                dialog.catalogueIcons = Values.isMap(value) ? value : ({})
        }, function () {})
    }

    function rowIcon(entry) {
        const local = localFiles[String(entry.kind) + "/" + String(entry.projectId) + "/" + String(entry.versionId)]
        if (local && local.icon)
            return String(local.icon)
        if (local && local.iconUrl)
            return String(local.iconUrl)
        const icon = catalogueIcons[String(entry.projectId)]
        return icon ? String(icon) : ""
    }

    function headerVersion(record) {
        if (!record)
            return ""
        return "Minecraft " + String(record.versionLabel ? record.versionLabel : record.gameVersion || "")
    }

    objectName: "dna-dialog"
    title: dialog.store.t("dna.title")
    titleFeature: "dna"
    busy: operation !== ""
    width: Math.min(1180, parent ? parent.width - 48 : 1180)
    height: Math.min(820, parent ? parent.height - 48 : 820)

    onManifestChanged: loadIcons()
    onSharedChanged: copied = false
    onAboutToHide: {
        ++generation
        ++sourceEpoch
        catalogueIcons = ({})
    }
    Component.onCompleted: {
        if (manifest)
            loadIcons()
    }
    Component.onDestruction: token.live = false

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 18

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            VynButton {
                text: dialog.store.t("interface.share")
                glyph: "copy"
                selected: dialog.mode === "share"
                enabled: !!dialog.instance && !dialog.busy
                onClicked: dialog.chooseMode("share")
            }
            VynButton {
                text: dialog.store.t("ui.import")
                glyph: "import"
                selected: dialog.mode === "import"
                enabled: !dialog.busy
                onClicked: dialog.chooseMode("import")
            }
            Item { Layout.fillWidth: true }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 24

            ScrollView {
                id: optionsPane
                Layout.preferredWidth: 320
                Layout.maximumWidth: 320
                Layout.minimumWidth: 0
                Layout.fillHeight: true
                contentWidth: availableWidth
                clip: true

                ColumnLayout {
                    width: Math.max(0, optionsPane.width - 16)
                    spacing: 18

                    RowLayout {
                        visible: dialog.mode === "share" && !!dialog.instance
                        Layout.fillWidth: true
                        spacing: 12

                        InstanceArtwork {
                            Layout.preferredWidth: 48
                            Layout.preferredHeight: 48
                            store: dialog.store
                            source: dialog.store && dialog.instance ? dialog.store.icon(dialog.instance) : ""
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4

                            VynText {
                                Layout.fillWidth: true
                                text: dialog.instance ? String(dialog.instance.name || "") : ""
                                font.pixelSize: UiTheme.fontSize(21)
                                font.weight: UiTheme.pixelFont ? Font.Normal : 650
                                wrapMode: Text.Wrap
                            }
                            RowLayout {
                                spacing: 6
                                Image {
                                    Layout.preferredWidth: 20
                                    Layout.preferredHeight: 20
                                    sourceSize: Qt.size(20, 20)
                                    source: dialog.store && dialog.instance ? dialog.store.loaderIcon(dialog.instance) : ""
                                }
                                VynText {
                                    Layout.fillWidth: true
                                    text: dialog.headerVersion(dialog.instance)
                                    color: UiTheme.muted
                                    wrapMode: Text.WrapAnywhere
                                }
                            }
                        }
                    }

                    VynField {
                        objectName: "dna-link-input"
                        visible: dialog.mode === "import"
                        Layout.fillWidth: true
                        text: dialog.link
                        placeholderText: dialog.linkBase + "…"
                        enabled: !dialog.busy
                        Accessible.name: dialog.store.t("interface.dnaLink")
                        onTextEdited: dialog.editLink(text)
                        onAccepted: dialog.inspect()
                    }

                    ColumnLayout {
                        visible: dialog.mode === "import" && !!dialog.manifest
                        Layout.fillWidth: true
                        spacing: 4

                        VynText {
                            Layout.fillWidth: true
                            text: dialog.manifest ? String(dialog.manifest.name || "") : ""
                            font.pixelSize: UiTheme.fontSize(21)
                            font.weight: UiTheme.pixelFont ? Font.Normal : 650
                            wrapMode: Text.Wrap
                        }
                        RowLayout {
                            spacing: 6
                            Image {
                                Layout.preferredWidth: 20
                                Layout.preferredHeight: 20
                                sourceSize: Qt.size(20, 20)
                                source: dialog.store && dialog.manifest ? dialog.store.loaderIcon(dialog.manifest) : ""
                            }
                            VynText {
                                Layout.fillWidth: true
                                text: dialog.headerVersion(dialog.manifest) + " — " + String(dialog.manifest ? dialog.manifest.loader || "" : "")
                                color: UiTheme.muted
                                wrapMode: Text.Wrap
                            }
                        }
                    }

                    ColumnLayout {
                        visible: dialog.versionSource !== null
                        Layout.fillWidth: true
                        spacing: 4

                        VynText {
                            Layout.fillWidth: true
                            text: dialog.versionSource ? String(dialog.versionSource.name || "") : ""
                            font.weight: Font.DemiBold
                            wrapMode: Text.Wrap
                        }
                        VynText {
                            Layout.fillWidth: true
                            text: dialog.versionSource ? String(dialog.versionSource.url || "") : ""
                            color: UiTheme.muted
                            font.pixelSize: UiTheme.fontSize(14)
                            wrapMode: Text.WrapAnywhere
                        }
                        VynText {
                            Layout.fillWidth: true
                            visible: dialog.mode === "import"
                            text: dialog.store.t("versions.trust")
                            color: UiTheme.muted
                            font.pixelSize: UiTheme.fontSize(14)
                            wrapMode: Text.Wrap
                        }
                    }

                    SettingToggle {
                        visible: dialog.mode === "share"
                        Layout.fillWidth: true
                        label: dialog.store.t("interface.icon")
                        value: dialog.includeIcon
                        enabled: !dialog.busy
                        onRequested: value => { dialog.includeIcon = value; dialog.shared = "" }
                    }
                    SettingToggle {
                        visible: dialog.mode === "share"
                        Layout.fillWidth: true
                        label: dialog.store.t("ui.instanceSettings")
                        value: dialog.includeSettings
                        enabled: !dialog.busy
                        onRequested: value => { dialog.includeSettings = value; dialog.shared = "" }
                    }
                    VynButton {
                        objectName: "dna-config-disclosure"
                        visible: dialog.mode === "share" && dialog.configs.length > 0
                        Layout.fillWidth: true
                        glyph: "file"
                        text: dialog.store.t("ui.configs") + "  " + dialog.selectedConfigs.length + " "
                              + dialog.store.t("interface.selected")
                        selected: dialog.panel === "configs"
                        onClicked: dialog.panel = dialog.panel === "configs" ? "contents" : "configs"
                    }
                    SettingToggle {
                        visible: dialog.mode === "import" && !!dialog.manifest && Values.isMap(dialog.manifest.portable)
                        Layout.fillWidth: true
                        label: dialog.store.t("copy.dnaDialog.transferConfigs")
                               + (dialog.manifest && Values.isMap(dialog.manifest.portable) ? Values.toList(dialog.manifest.portable.configs).length : 0)
                               + dialog.store.t("copy.dnaDialog.iconAndSettings")
                        value: dialog.includePortable
                        enabled: !dialog.busy
                        onRequested: value => dialog.includePortable = value
                    }
                    VynText {
                        visible: !!dialog.channelImport
                        Layout.fillWidth: true
                        text: dialog.channelImport ? dialog.store.t("interface.following") + " " + String(dialog.channelImport.name || "")
                                                     + " r" + String(dialog.channelImport.revision) : ""
                        color: UiTheme.muted
                        wrapMode: Text.Wrap
                    }

                    ColumnLayout {
                        visible: dialog.mode === "share" && !!dialog.instance
                        Layout.fillWidth: true
                        spacing: 12

                        Rectangle {
                            Layout.fillWidth: true
                            Layout.preferredHeight: 1
                            color: UiTheme.line
                        }
                        VynButton {
                            objectName: "dna-author-toggle"
                            Layout.fillWidth: true
                            text: dialog.store.t("interface.sharedModpack")
                            trailingGlyph: dialog.authorExpanded ? "chevron-up" : "chevron-down"
                            onClicked: dialog.authorExpanded = !dialog.authorExpanded
                        }
                        Collapse {
                            Layout.fillWidth: true
                            expanded: dialog.authorExpanded

                            ColumnLayout {
                                width: parent ? parent.width : 0
                                spacing: 12

                                readonly property bool author: !!dialog.channel && dialog.channel.role === "author"
                                                               && Values.isMap(dialog.channel.channel)

                                VynText {
                                    Layout.fillWidth: true
                                    text: dialog.store.t("interface.publishChangesUsingOneLinkFriendsCanReviewAnd")
                                    color: UiTheme.muted
                                    wrapMode: Text.Wrap
                                }
                                VynText {
                                    visible: parent.author
                                    text: parent.author ? dialog.store.t("interface.revision") + " " + String(dialog.channel.channel.revision) : ""
                                    color: UiTheme.muted
                                }
                                VynField {
                                    visible: parent.author
                                    Layout.fillWidth: true
                                    readOnly: true
                                    text: parent.author ? String(dialog.channel.channel.url || "") : ""
                                    Accessible.name: dialog.store.t("interface.sharedModpackLink")
                                    onActiveFocusChanged: if (activeFocus) selectAll()
                                }
                                VynButton {
                                    Layout.fillWidth: true
                                    glyph: "refresh"
                                    maximumTextWidth: 230
                                    text: dialog.store.t(parent.author ? "copy.dnaDialog.publishChanges" : "copy.dnaDialog.createSharedModpack")
                                    enabled: !dialog.configLimitExceeded && !dialog.busy && !dialog.storeBusy
                                    onClicked: dialog.publish(true)
                                }
                            }
                        }
                    }
                }
            }

            Rectangle {
                Layout.preferredWidth: 1
                Layout.fillHeight: true
                color: UiTheme.line
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumWidth: 0
                spacing: 14

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10

                    VynText {
                        Layout.fillWidth: true
                        text: dialog.store.t(dialog.panel === "configs" ? "ui.configs" : "ui.contents")
                        font.pixelSize: UiTheme.fontSize(20)
                        font.weight: UiTheme.pixelFont ? Font.Normal : 650
                    }
                    VynButton {
                        visible: dialog.panel === "configs"
                        glyph: "back"
                        text: dialog.store.t("ui.contents")
                        onClicked: dialog.panel = "contents"
                    }
                    VynButton {
                        objectName: "dna-inspect"
                        visible: dialog.panel === "contents"
                        glyph: dialog.manifest ? "refresh" : "search"
                        text: dialog.store.t(dialog.manifest ? "copy.dnaDialog.checkAgain" : "copy.dnaDialog.showContent")
                        enabled: !dialog.busy && !dialog.storeBusy
                                 && (dialog.mode === "share" ? !!dialog.instance : dialog.link.trim() !== "")
                        onClicked: dialog.inspect()
                    }
                }

                ContentTabs {
                    objectName: "dna-content-tabs"
                    store: dialog.store
                    visible: dialog.panel === "contents" && !!dialog.manifest
                    Layout.fillWidth: true
                    actionPrefix: "dna-kind-"
                    categories: [
                        { id: "all", nameKey: "ui.all", icon: "folder" },
                        { id: "mod", nameKey: "content.mods", icon: "mods" },
                        { id: "resourcepack", nameKey: "storage.resourcepacks", icon: "image" },
                        { id: "shader", nameKey: "storage.shaders", icon: "sun" }
                    ]
                    files: dialog.manifestFiles
                    value: dialog.fileKind
                    onChosen: kind => dialog.fileKind = kind
                }

                SearchBox {
                    objectName: "dna-content-search"
                    visible: dialog.panel === "contents" && !!dialog.manifest
                    Layout.fillWidth: true
                    placeholderText: dialog.store.t("dna.searchContent")
                    text: dialog.fileQuery
                    onTextEdited: dialog.fileQuery = text
                }

                DnaConfigs {
                    id: configPicker
                    visible: dialog.panel === "configs"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.minimumHeight: 0
                    store: dialog.store
                    files: dialog.configs
                    selected: dialog.selectedConfigs
                    busy: dialog.busy
                    viewportHeight: Math.max(140, (parent ? parent.height : 0) - 180)
                    onChosen: paths => { dialog.selectedConfigs = paths; dialog.shared = "" }
                }

                ListView {
                    id: contentList
                    objectName: "dna-content-list"
                    visible: dialog.panel === "contents"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    cacheBuffer: 132
                    model: dialog.contentRows
                    ScrollBar.vertical: ScrollBar {}

                    VynText {
                        objectName: "dna-content-empty"
                        anchors.centerIn: parent
                        width: parent.width - 32
                        visible: contentList.count === 0
                        // Before the first look the list is empty for want of asking, not of content.
                        text: dialog.manifest ? dialog.store.t("interface.nothingFound")
                                              : dialog.store.t("dna.contentEmpty")
                                                .replace("{action}", () => dialog.store.t("copy.dnaDialog.showContent"))
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        color: UiTheme.muted
                    }

                    delegate: Item {
                        id: contentRow
                        required property var modelData
                        readonly property var local: dialog.localFiles[String(modelData.kind) + "/" + String(modelData.projectId) + "/" + String(modelData.versionId)]
                        readonly property string icon: dialog.rowIcon(modelData)
                        width: contentList.width
                        height: 66

                        RowLayout {
                            anchors.fill: parent
                            anchors.topMargin: 8
                            anchors.bottomMargin: 8
                            anchors.rightMargin: 12
                            spacing: 12

                            ContentImage {
                                visible: contentRow.icon !== ""
                                Layout.preferredWidth: 36
                                Layout.preferredHeight: 36
                                store: dialog.store
                                source: contentRow.icon
                            }
                            Glyph {
                                visible: contentRow.icon === ""
                                Layout.preferredWidth: 36
                                name: contentRow.modelData.kind === "mod" ? "mods" : contentRow.modelData.kind === "shader" ? "sun" : "image"
                                color: UiTheme.muted
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2

                                VynText {
                                    Layout.fillWidth: true
                                    text: String(contentRow.modelData.title || "")
                                    font.weight: UiTheme.pixelFont ? Font.Normal : 600
                                    elide: Text.ElideRight
                                }
                                VynText {
                                    Layout.fillWidth: true
                                    visible: !!contentRow.local && !!contentRow.local.version
                                    text: contentRow.local && contentRow.local.version ? String(contentRow.local.version) : ""
                                    color: UiTheme.muted
                                    font.pixelSize: UiTheme.fontSize(15)
                                    elide: Text.ElideRight
                                }
                            }
                            VynText {
                                visible: contentRow.modelData.enabled === false
                                text: dialog.store.t("interface.disabled")
                                color: UiTheme.muted
                                font.pixelSize: UiTheme.fontSize(15)
                            }
                        }
                        Rectangle {
                            width: parent.width
                            height: 1
                            anchors.bottom: parent.bottom
                            color: UiTheme.line
                        }
                    }
                }

                RowLayout {
                    visible: dialog.busy
                    Layout.fillWidth: true
                    spacing: 10

                    PixelLoader { active: dialog.busy }
                    VynText {
                        Layout.fillWidth: true
                        text: dialog.operation
                        color: UiTheme.muted
                        wrapMode: Text.Wrap
                    }
                }

                VynButton {
                    visible: dialog.panel === "contents" && dialog.missingFiles.length > 0
                    Layout.fillWidth: true
                    danger: true
                    text: dialog.store.t("interface.noCatalogSource") + " " + dialog.missingFiles.length
                    trailingGlyph: dialog.missingExpanded ? "chevron-up" : "chevron-down"
                    onClicked: dialog.missingExpanded = !dialog.missingExpanded
                }
                Collapse {
                    visible: dialog.panel === "contents" && dialog.missingFiles.length > 0
                    Layout.fillWidth: true
                    expanded: dialog.missingExpanded

                    ScrollView {
                        width: parent ? parent.width : 0
                        height: Math.min(120, missingColumn.implicitHeight)
                        clip: true

                        ColumnLayout {
                            id: missingColumn
                            width: parent ? parent.width : 0
                            spacing: 8

                            Repeater {
                                model: dialog.missingFiles
                                VynText {
                                    required property var modelData
                                    Layout.fillWidth: true
                                    text: String(modelData && modelData.title ? modelData.title : "")
                                    color: UiTheme.muted
                                    wrapMode: Text.Wrap
                                }
                            }
                        }
                    }
                }
                SettingToggle {
                    visible: dialog.panel === "contents" && dialog.missingFiles.length > 0
                    Layout.fillWidth: true
                    label: dialog.store.t("interface.continueWithAvailableFiles")
                    value: dialog.acceptMissing
                    enabled: !dialog.busy
                    onRequested: value => dialog.acceptMissing = value
                }
            }
        }

        ScrollView {
            id: errorScroll
            objectName: "dna-error-scroll"
            visible: dialog.error !== "" || dialog.configLimitExceeded
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(80, errorText.implicitHeight)
            clip: true
            ScrollBar.vertical.policy: errorText.implicitHeight > 80 ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff

            VynText {
                id: errorText
                width: errorScroll.width - 12
                text: dialog.configLimitExceeded ? dialog.store.t("dna.configLimit").replace("{limit}", String(dialog.configLimit))
                                                 : dialog.error
                color: UiTheme.danger
                wrapMode: Text.Wrap
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: UiTheme.line
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 14

            VynField {
                visible: dialog.shared !== ""
                Layout.fillWidth: true
                readOnly: true
                text: dialog.shared
                Accessible.name: dialog.store.t("interface.dnaLinkReady")
                onActiveFocusChanged: if (activeFocus) selectAll()
            }
            VynButton {
                visible: dialog.shared !== ""
                glyph: dialog.copied ? "check" : "copy"
                text: dialog.store.t(dialog.copied ? "copy.dnaDialog.copied" : "copy.dnaDialog.copy")
                onClicked: {
                    if (dialog.store && dialog.store.hostEnv.bridge)
                        dialog.store.hostEnv.bridge.copyText(dialog.shared)
                    dialog.copied = true
                }
            }
            Item {
                visible: dialog.shared === ""
                Layout.fillWidth: true
            }
            VynButton {
                objectName: "dna-create-link"
                visible: dialog.mode === "share" && dialog.shared === ""
                primary: true
                glyph: "copy"
                text: dialog.store.t("ui.createLink")
                enabled: dialog.canTransfer && !dialog.busy && !dialog.storeBusy
                onClicked: dialog.publish(false)
            }
            VynButton {
                visible: dialog.mode === "import"
                primary: true
                glyph: "import"
                text: dialog.store.t("instances.create")
                enabled: dialog.canTransfer && !dialog.busy && !dialog.storeBusy
                onClicked: dialog.restore()
            }
        }
    }
}
