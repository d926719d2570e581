pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "StoreValues.js" as Values
import "DnaFiles.js" as DnaFiles

// An instance handed on as one link, or a link turned into a new instance.
// The core identifies versions, makes links and builds instances; the dialog
// holds the state, shows contents, missing entries and errors, and drops
// answers that come too late. It also works when created on its own with a
// store and a manifest and opened without show().
VynDialog {
    id: dialog

    property Main store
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
    // Operations and icons belong to a showing, reset or close; the instance's
    // configs and channel to a showing only, so switching modes keeps them.
    property alias generation: requests.round
    property alias sourceEpoch: sources.round
    readonly property int configLimit: 100
    readonly property RequestScope requests: RequestScope {
        id: requests
        router: dialog.store && dialog.store.requests ? dialog.store.requests : null
        // The router ends the store's flag for a detached operation; the
        // dialog's own is ended here.
        onRoundChanged: dialog.operation = ""
    }
    readonly property RequestScope sources: RequestScope {
        id: sources
        router: dialog.store && dialog.store.requests ? dialog.store.requests : null
    }

    // A continuation from the manual downloads dialog tests this: it can come
    // after the dialog is gone.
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
            map[DnaFiles.fileKey(file)] = file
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
        requests.next()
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
        contents.configPicker.expanded = []
        contents.configPicker.query = ""
        fileQuery = ""
        fileKind = "all"
        authorExpanded = false
        missingExpanded = false
        open()
        sources.next()
        if (instance && store) {
            const id = String(instance.id)
            sources.mc("dna_configs", { id: id }, function (value) {
                dialog.configs = Values.toList(value).map(record => Values.isMap(record) ? Object.assign({}, record) : ({}))
            }, function (message) {
                dialog.error = String(message)
            })
            sources.mc("pack_channel_info", { id: id }, function (value) {
                dialog.channel = Values.isMap(value) ? value : null
            }, function (message) {
                dialog.error = String(message)
            })
        }
        if (link !== "")
            inspect()
    }

    function reset(): void {
        requests.next()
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

    function start(label: var): bool {
        if (operation !== "" || storeBusy || !store)
            return false
        operation = dialog.store.t(label)
        error = ""
        store.busy = true
        return true
    }

    function finish(): void {
        operation = ""
        if (store)
            store.busy = false
    }

    function isChannelLink(text: var): bool {
        return text.startsWith(linkBase + "c/")
    }

    // An operation belongs to the showing and reset it started in: a newer
    // round detaches it, and the router gives back the busy flag when its
    // answer comes.
    function run(action, args, success, onRetry) {
        requests.mc(action, args, function (value) {
            dialog.finish()
            success(value)
        }, function (message) {
            dialog.finish()
            dialog.error = String(message)
        }, onRetry)
    }

    function inspect(): var {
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

    function restore(): var {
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

    function loadIcons(): var {
        catalogueIcons = ({})
        if (!manifest || !store)
            return
        const asked = manifest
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
        requests.mc("dna_icons", { projects: projects }, function (value) {
            if (dialog.manifest === asked)
                dialog.catalogueIcons = Values.isMap(value) ? value : ({})
        }, function () {})
    }

    function rowIcon(entry) {
        return DnaFiles.rowIcon(localFiles, catalogueIcons, entry)
    }

    function headerVersion(record: var): string {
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
        requests.next()
        sources.next()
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

            DnaOptions {
                Layout.preferredWidth: 320
                Layout.maximumWidth: 320
                Layout.minimumWidth: 0
                Layout.fillHeight: true
                store: dialog.store
                mode: dialog.mode
                instance: dialog.instance
                manifest: dialog.manifest
                versionSource: dialog.versionSource
                channelImport: dialog.channelImport
                channel: dialog.channel
                link: dialog.link
                linkBase: dialog.linkBase
                instanceVersion: dialog.headerVersion(dialog.instance)
                manifestVersion: dialog.headerVersion(dialog.manifest) + " — " + String(dialog.manifest ? dialog.manifest.loader || "" : "")
                busy: dialog.busy
                includeIcon: dialog.includeIcon
                includeSettings: dialog.includeSettings
                includePortable: dialog.includePortable
                configCount: dialog.configs.length
                selectedCount: dialog.selectedConfigs.length
                configsShown: dialog.panel === "configs"
                authorExpanded: dialog.authorExpanded
                canPublish: !dialog.configLimitExceeded && !dialog.busy && !dialog.storeBusy
                onLinkEdited: text => dialog.editLink(text)
                onInspectRequested: dialog.inspect()
                onIconRequested: value => { dialog.includeIcon = value; dialog.shared = "" }
                onSettingsRequested: value => { dialog.includeSettings = value; dialog.shared = "" }
                onPortableRequested: value => dialog.includePortable = value
                onConfigsToggled: dialog.panel = dialog.panel === "configs" ? "contents" : "configs"
                onAuthorToggled: dialog.authorExpanded = !dialog.authorExpanded
                onPublishRequested: dialog.publish(true)
            }

            Rectangle {
                Layout.preferredWidth: 1
                Layout.fillHeight: true
                color: UiTheme.line
            }

            DnaContents {
                id: contents
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumWidth: 0
                store: dialog.store
                manifest: dialog.manifest
                panel: dialog.panel
                busy: dialog.busy
                canInspect: !dialog.busy && !dialog.storeBusy
                            && (dialog.mode === "share" ? !!dialog.instance : dialog.link.trim() !== "")
                operation: dialog.operation
                manifestFiles: dialog.manifestFiles
                contentRows: dialog.contentRows
                missingFiles: dialog.missingFiles
                localFiles: dialog.localFiles
                catalogueIcons: dialog.catalogueIcons
                configs: dialog.configs
                selectedConfigs: dialog.selectedConfigs
                fileKind: dialog.fileKind
                fileQuery: dialog.fileQuery
                missingExpanded: dialog.missingExpanded
                acceptMissing: dialog.acceptMissing
                onPanelRequested: value => dialog.panel = value
                onInspectRequested: dialog.inspect()
                onKindChosen: kind => dialog.fileKind = kind
                onQueryEdited: text => dialog.fileQuery = text
                onConfigsChosen: paths => { dialog.selectedConfigs = paths; dialog.shared = "" }
                onMissingToggled: dialog.missingExpanded = !dialog.missingExpanded
                onAcceptMissingRequested: value => dialog.acceptMissing = value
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

        DnaFooter {
            Layout.fillWidth: true
            store: dialog.store
            mode: dialog.mode
            shared: dialog.shared
            copied: dialog.copied
            canAct: dialog.canTransfer && !dialog.busy && !dialog.storeBusy
            onCopyRequested: {
                if (dialog.store && dialog.store.hostEnv.bridge)
                    dialog.store.hostEnv.bridge.copyText(dialog.shared)
                dialog.copied = true
            }
            onLinkRequested: dialog.publish(false)
            onImportRequested: dialog.restore()
        }
    }
}
