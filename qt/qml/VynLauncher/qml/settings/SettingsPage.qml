pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The settings view: navigation with search and group headings beside a
// scrolling pane that shows the current section. Sections are created on their
// first visit and kept for the page's life; the launcher section lives inline.
// Sections only propose patches; the page queues them with the store, and the
// controls show the new state once the core has answered.
Item {
    id: page

    property Main store
    property bool active: false
    property string section: "appearance"
    property string search: ""
    property string error: ""
    property int settingWrites: 0
    property var loadedSections: ({})
    property var scrollOffsets: ({})
    property string renderedSection: ""
    property bool restoringScroll: true
    property bool studioRequested: false
    property string studioCode: ""
    // Which system the platform rules follow (the NVIDIA section is Linux-only).
    property string platformOs: Qt.platform.os

    // The section components the module ships, by id. A section without one is
    // neither listed nor given a loader. Fixed for the page's life.
    property var sectionComponents: findSectionComponents()

    readonly property var currentLoader: loaderOf(section)
    readonly property var aiProvider: sectionItem("ai")
    readonly property var discord: sectionItem("discord")
    readonly property var connectionPage: sectionItem("connection")
    readonly property bool keepAlive: unfinishedWork()
    readonly property bool settled: restingNow()
    readonly property bool studioSettled: {
        const appearance = sectionItem("appearance")
        return appearance !== null && appearance.studioSettled === true
    }
    readonly property var sections: [
        { id: "appearance", nameKey: "settings.appearance", icon: "image" },
        { id: "workspace", nameKey: "workspace.title", icon: "folder" },
        { id: "language", nameKey: "settings.language", icon: "globe" },
        { id: "game", nameKey: "settings.game", icon: "mods" },
        { id: "nvidia", label: "NVIDIA", icon: "monitor" },
        { id: "launcher", nameKey: "navigation.launcher", icon: "monitor" },
        { id: "storage", nameKey: "settings.storage", icon: "folder" },
        { id: "connection", nameKey: "settings.connection", icon: "globe" },
        { id: "discord", label: "Discord", icon: "discord" },
        { id: "ai", nameKey: "settings.aiProviders", icon: "ai" },
        { id: "advanced", nameKey: "settings.advanced", icon: "settings" }
    ]
    readonly property var navigation: {
        const needle = search.toLowerCase()
        return sections.filter(row => {
            if (!listable(row.id))
                return false
            return needle === "" || rowLabel(row).toLowerCase().indexOf(needle) >= 0
        })
    }

    readonly property var groupHeadings: ({
        appearance: "settings.group.interface",
        game: "settings.group.minecraft",
        launcher: "settings.group.application"
    })
    readonly property var componentNames: ({
        appearance: "Appearance",
        workspace: "WorkspaceSettings",
        language: "LanguageSettings",
        game: "GameSettings",
        nvidia: "NvidiaSettings",
        storage: "StorageSettings",
        connection: "ConnectionSettings",
        discord: "DiscordSettings",
        ai: "AiProviderSettings",
        advanced: "AdvancedSettings"
    })
    // The loaders in the pane's order; "advanced" and "connection" sit apart.
    readonly property var upperSections: ["workspace", "appearance", "storage", "language", "game", "nvidia",
                                          "ai", "discord"].filter(id => sectionComponents[id] !== undefined)
    readonly property var patchingSections: ["appearance", "language", "game", "nvidia", "connection", "advanced"]
    readonly property bool windowActive: Window.window !== null && Window.window.visible && Window.window.active
    readonly property bool trayAvailable: !!store && store.hostEnv.windowHost !== null && store.hostEnv.windowHost.trayAvailable === true

    property var loaders: ({})
    property int loaderRevision: 0

    function rowLabel(row: var): var {
        return row.label !== undefined ? row.label : page.store.t(row.nameKey)
    }

    function findSectionComponents(): var {
        const found = {}
        for (const id in componentNames) {
            const component = Qt.createComponent("VynLauncher", componentNames[id])
            if (component.status === Component.Ready)
                found[id] = component
        }
        return found
    }

    function listable(id: var): bool {
        if (id === "nvidia" && platformOs !== "linux")
            return false
        return id === "launcher" || sectionComponents[id] !== undefined
    }

    function loaderOf(id: var): var {
        void loaderRevision
        const loader = loaders[id]
        return loader === undefined ? null : loader
    }

    function sectionItem(id: var): var {
        const loader = loaderOf(id)
        return loader !== null && loader.item ? loader.item : null
    }

    function busyItem(id: var): bool {
        const item = sectionItem(id)
        return item !== null && item.busy === true
    }

    function unfinishedWork(): bool {
        if (busyItem("workspace") || busyItem("storage") || busyItem("nvidia") || busyItem("advanced"))
            return true
        // A studio request waits only while there is an appearance section to open it.
        if (studioRequested && loaderOf("appearance") !== null)
            return true
        const appearance = sectionItem("appearance")
        if (appearance !== null && appearance.studioActive === true)
            return true
        if (volumeCommit.running || content.launcher.saves > 0 || settingWrites > 0 || error !== "")
            return true
        const ai = sectionItem("ai")
        if (ai !== null && (ai.busy === true || ai.loading === true || ai.unsavedChanges === true
                            || (ai.error !== undefined && String(ai.error) !== "")))
            return true
        const presence = sectionItem("discord")
        if (presence !== null && (presence.refreshing === true || Object.keys(presence.drafts || {}).length > 0
                                  || Number(presence.pendingSaves || 0) > 0))
            return true
        const connection = sectionItem("connection")
        return connection !== null && connection.checking === true
    }

    function restingNow(): bool {
        if (restoringScroll || content.entering || navigationPanel.markerMoving)
            return false
        const loader = currentLoader
        // A section without a loader (inline, or not shipped) has nothing to wait for.
        if (loader === null)
            return true
        if (loader.status !== Loader.Ready)
            return false
        const item = sectionItem(section)
        if (section === "nvidia" || section === "discord")
            return item !== null && item.settled === true
        if (section === "advanced")
            return item !== null && item.busy !== true && item.settled === true
        if (section === "storage")
            return item !== null && item.busy !== true
                   && ((item.report !== null && item.report !== undefined) || (item.error !== undefined && String(item.error) !== ""))
        return true
    }

    function rememberSection(): void {
        if (loadedSections[section] === true)
            return
        const next = Object.assign({}, loadedSections)
        next[section] = true
        loadedSections = next
    }

    function restoreSectionScroll(): void {
        if (!restoringScroll)
            return
        const loader = currentLoader
        if (loader !== null && loader.status !== Loader.Ready)
            return
        const item = sectionItem(section)
        if (item !== null)
            item.ensurePolished()
        content.settleLayout()
        // The marker stands at its place when the page opens; it slides only later.
        if (renderedSection === "")
            navigationPanel.snapMarker()
        const stored = scrollOffsets[section]
        const bottom = Math.max(0, content.contentHeight - content.height)
        content.contentY = Math.min(stored === undefined ? 0 : stored, bottom)
        renderedSection = section
        // The fade starts before the flag clears, so that `settled` never reads true in between.
        content.enter()
        restoringScroll = false
    }

    function update(patch) {
        error = ""
        settingWrites += 1
        store.saveSettings(patch, function () {
            page.settingWrites -= 1
        }, function (message) {
            page.error = String(message)
            page.settingWrites -= 1
        })
    }

    function showThemeStudio(code: var): void {
        studioCode = code ? String(code) : ""
        studioRequested = true
        section = "appearance"
        tryOpenStudio()
    }

    function tryOpenStudio(): void {
        const loader = loaderOf("appearance")
        if (!studioRequested || loader === null || loader.status !== Loader.Ready || !loader.item)
            return
        studioRequested = false
        loader.item.openStudio(studioCode)
        studioCode = ""
    }

    function showJournal(): void {
        if (store && typeof store.showJournal === "function")
            store.showJournal()
    }

    function focusSearch(): void {
        navigationPanel.focusSearch()
    }

    function scrollToBottom(): void {
        content.contentY = Math.max(0, content.contentHeight - content.height)
    }

    function registerLoader(id: var, loader: var): void {
        const next = Object.assign({}, loaders)
        next[id] = loader
        loaders = next
        loaderRevision += 1
    }

    // Wires a created section to the page: the store, whether it is on screen,
    // the saving flag where it shows one, and its patches.
    function attachSection(id, item) {
        item.store = Qt.binding(() => page.store)
        if ("active" in item) {
            item.active = Qt.binding(() => page.active && page.section === id
                                     && (id !== "discord" || page.windowActive))
        }
        if ((id === "language" || id === "connection") && "saving" in item)
            item.saving = Qt.binding(() => page.store ? page.store.settingsSaving === true : false)
        if ("platformOs" in item)
            item.platformOs = Qt.binding(() => page.platformOs)
        if (patchingSections.indexOf(id) >= 0 && item.changed)
            item.changed.connect(patch => page.update(patch))
        if (id === "discord" && item.editorCaptureReady) {
            item.editorCaptureReady.connect(() => {
                page.scrollToBottom()
                if (page.store) {
                    page.store.capturePending = true
                    page.store.update()
                }
            })
        }
    }

    function sectionLoaded(id: var): void {
        Qt.callLater(page.restoreSectionScroll)
        if (id === "appearance")
            tryOpenStudio()
    }

    onSectionChanged: {
        // Another name of the section that holds the journal link.
        if (section === "diagnostics") {
            section = "advanced"
            return
        }
        restoringScroll = true
        rememberSection()
        Qt.callLater(page.restoreSectionScroll)
    }

    Component.onCompleted: {
        rememberSection()
        Qt.callLater(page.restoreSectionScroll)
    }

    // One section's loader: active from the section's first visit for the rest
    // of the page's life, shown only while the section is current.
    Component {
        id: sectionLoader

        Loader {
            id: holder
            required property string modelData

            width: content.columnWidth
            height: item ? (item as Item).implicitHeight : 0
            active: page.loadedSections[modelData] === true
            asynchronous: true
            sourceComponent: page.sectionComponents[modelData]
            visible: page.section === modelData
            onLoaded: {
                page.attachSection(modelData, item)
                page.sectionLoaded(modelData)
            }
            Component.onCompleted: page.registerLoader(modelData, holder)
        }
    }

    VynText {
        id: title
        text: page.store.t("navigation.settings")
        textFormat: Text.PlainText
        color: UiTheme.text
        font.family: UiTheme.fontFamily
        font.pixelSize: UiTheme.fontSize(32)
        font.weight: UiTheme.pixelFont ? Font.Normal : 650
    }

    PanelSurface {
        id: frame
        y: title.height + 24
        width: Math.min(1460, page.width)
        height: Math.max(0, page.height - y)
        color: UiTheme.surface
        radius: UiTheme.radius(20)

        RowLayout {
            anchors.fill: parent
            anchors.margins: 1
            spacing: 18

            SettingsNavigation {
                id: navigationPanel
                Layout.preferredWidth: 245
                Layout.fillHeight: true
                store: page.store
                entries: page.navigation
                section: page.section
                search: page.search
                groupHeadings: page.groupHeadings
                animated: page.active && page.windowActive
                onSectionChosen: chosen => page.section = chosen
                onSearchEdited: text => page.search = text
            }

            SettingsPane {
                id: content
                objectName: "settings-content-scroll"
                Layout.fillWidth: true
                Layout.fillHeight: true
                store: page.store
                section: page.section
                error: page.error
                upperSections: page.upperSections
                sectionComponents: page.sectionComponents
                sectionLoader: sectionLoader
                loading: page.currentLoader !== null && page.currentLoader.status === Loader.Loading
                trayAvailable: page.trayAvailable
                commitPending: volumeCommit.running
                onPatchProposed: patch => page.update(patch)
                onVolumeMoved: volumeCommit.restart()

                onContentYChanged: {
                    // Written into the existing object: nothing binds to the offsets.
                    if (!page.restoringScroll && page.active && page.renderedSection === page.section)
                        page.scrollOffsets[page.section] = contentY
                }
            }
        }
    }

    Timer {
        id: volumeCommit
        interval: 180
        repeat: false
        onTriggered: {
            const launcher = content.launcher
            launcher.saves += 1
            page.settingWrites += 1
            page.store.saveSettings({ uiVolume: Math.floor(launcher.draft + 0.5) }, function () {
                launcher.saves -= 1
                page.settingWrites -= 1
                launcher.resynchronise()
            }, function (message) {
                launcher.saves -= 1
                page.settingWrites -= 1
                page.error = String(message)
            })
        }
    }

    Connections {
        target: page.store
        ignoreUnknownSignals: true
        function onSettingsChanged() { content.launcher.resynchronise() }
    }
}
