pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import VynLauncher
import Vyn.Native

// The settings view: navigation with search and group headings beside a
// scrolling pane that shows the current section. Sections are created on their
// first visit and kept for the page's life; the launcher section lives inline.
// Sections only propose patches; the page queues them with the store, and the
// controls show the new state once the core has answered.
Item {
    id: page

    property var store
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

    function rowLabel(row) {
        return row.label !== undefined ? row.label : page.store.t(row.nameKey)
    }

    function findSectionComponents() {
        const found = {}
        for (const id in componentNames) {
            const component = Qt.createComponent("VynLauncher", componentNames[id])
            if (component.status === Component.Ready)
                found[id] = component
        }
        return found
    }

    function listable(id) {
        if (id === "nvidia" && platformOs !== "linux")
            return false
        return id === "launcher" || sectionComponents[id] !== undefined
    }

    function loaderOf(id) {
        void loaderRevision
        const loader = loaders[id]
        return loader === undefined ? null : loader
    }

    function sectionItem(id) {
        const loader = loaderOf(id)
        return loader !== null && loader.item ? loader.item : null
    }

    function busyItem(id) {
        const item = sectionItem(id)
        return item !== null && item.busy === true
    }

    function unfinishedWork() {
        if (busyItem("workspace") || busyItem("storage") || busyItem("nvidia") || busyItem("advanced"))
            return true
        // A studio request waits only while there is an appearance section to open it.
        if (studioRequested && loaderOf("appearance") !== null)
            return true
        const appearance = sectionItem("appearance")
        if (appearance !== null && appearance.studioActive === true)
            return true
        if (volumeCommit.running || volumeControl.saves > 0 || settingWrites > 0 || error !== "")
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

    function restingNow() {
        if (restoringScroll || paneEntrance.running || marker.running || markerHeight.running)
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

    function rememberSection() {
        if (loadedSections[section] === true)
            return
        const next = Object.assign({}, loadedSections)
        next[section] = true
        loadedSections = next
    }

    function restoreSectionScroll() {
        if (!restoringScroll)
            return
        const loader = currentLoader
        if (loader !== null && loader.status !== Loader.Ready)
            return
        const item = sectionItem(section)
        if (item !== null)
            item.ensurePolished()
        paneColumn.forceLayout()
        paneColumn.ensurePolished()
        // The marker stands at its place when the page opens; it slides only later.
        if (renderedSection === "") {
            marker.snap()
            markerHeight.snap()
        }
        const stored = scrollOffsets[section]
        const bottom = Math.max(0, content.contentHeight - content.height)
        content.contentY = Math.min(stored === undefined ? 0 : stored, bottom)
        renderedSection = section
        // The fade starts before the flag clears, so that `settled` never reads true in between.
        paneEntrance.restart()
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

    function showThemeStudio(code) {
        studioCode = code ? String(code) : ""
        studioRequested = true
        section = "appearance"
        tryOpenStudio()
    }

    function tryOpenStudio() {
        const loader = loaderOf("appearance")
        if (!studioRequested || loader === null || loader.status !== Loader.Ready || !loader.item)
            return
        studioRequested = false
        loader.item.openStudio(studioCode)
        studioCode = ""
    }

    function showJournal() {
        if (store && typeof store.showJournal === "function")
            store.showJournal()
    }

    function focusSearch() {
        searchBox.forceActiveFocus()
        searchBox.selectAll()
    }

    function scrollToBottom() {
        content.contentY = Math.max(0, content.contentHeight - content.height)
    }

    function storedVolume() {
        const stored = store && store.settings ? store.settings.uiVolume : undefined
        return stored === undefined || stored === null ? 20 : Number(stored)
    }

    function setting(key, fallback) {
        const stored = store && store.settings ? store.settings[key] : undefined
        return fallback ? stored !== false : stored === true
    }

    function registerLoader(id, loader) {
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

    function sectionLoaded(id) {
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

            width: paneColumn.width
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

            PanelSurface {
                id: navigationPanel
                Layout.preferredWidth: 245
                Layout.fillHeight: true
                color: UiTheme.surface
                border.color: UiTheme.line
                radius: UiTheme.radius(18)

                ColumnLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 18
                    anchors.rightMargin: 18
                    anchors.topMargin: 24
                    anchors.bottomMargin: 24
                    spacing: 18

                    SearchBox {
                        id: searchBox
                        Layout.fillWidth: true
                        placeholderWraps: true
                        placeholderText: page.store.t("settings.search")
                        onTextEdited: page.search = text
                    }

                    Flickable {
                        id: navigationList
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        contentWidth: width
                        contentHeight: rows.height
                        // Always in sight while rows are out of it; the rows and the
                        // marker stop short of it.
                        ScrollBar.vertical: ScrollBar {
                            id: navigationBar
                            policy: navigationList.overflows ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                        }

                        readonly property bool overflows: contentHeight > height + 0.5
                        readonly property real rowWidth: width - (overflows ? navigationBar.width + 6 : 0)

                        ControlSurface {
                            id: selectionMarker
                            objectName: "settings-navigation-selection"
                            readonly property int selectedIndex: {
                                const list = page.navigation
                                for (let i = 0; i < list.length; ++i) {
                                    if (list[i].id === page.section)
                                        return i
                                }
                                return 0
                            }
                            // The current row's delegate; its own heading and button heights place the marker.
                            readonly property var slot: {
                                void rowRepeater.revision
                                return rowRepeater.count > 0 ? rowRepeater.itemAt(selectedIndex) : null
                            }
                            width: navigationList.rowWidth
                            y: marker.value
                            height: markerHeight.value
                            chosen: true
                            radius: UiTheme.radius(10)
                            visible: page.navigation.some(row => row.id === page.section)

                            Rectangle {
                                x: 0
                                y: 12
                                width: 3
                                height: Math.max(0, selectionMarker.height - 24)
                                radius: 1.5
                                color: UiTheme.accent
                            }
                        }

                        SelectionSpring {
                            id: marker
                            enabled: UiMotion.enabled
                            target: selectionMarker.slot ? selectionMarker.slot.y + selectionMarker.slot.headingHeight : 0
                        }

                        SelectionSpring {
                            id: markerHeight
                            enabled: UiMotion.enabled
                            target: selectionMarker.slot ? selectionMarker.slot.buttonHeight : 48
                        }

                        VynText {
                            objectName: "settings-search-empty"
                            x: 12
                            y: 8
                            width: Math.max(0, navigationList.rowWidth - 24)
                            visible: page.navigation.length === 0
                            text: page.store.t("settings.searchNoMatch").replace("{query}", () => page.search)
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: UiTheme.muted
                        }

                        Column {
                            id: rows
                            width: navigationList.rowWidth
                            spacing: 5

                            Repeater {
                                id: rowRepeater
                                // Rows are rebuilt with every change of the list; the
                                // marker's targets follow this count of changes.
                                property int revision: 0
                                model: page.navigation
                                onItemAdded: revision += 1
                                onItemRemoved: revision += 1

                                delegate: Column {
                                    id: slot
                                    required property var modelData
                                    readonly property bool current: modelData.id === page.section
                                    readonly property string headingKey: page.groupHeadings[modelData.id] || ""
                                    readonly property real headingHeight: heading.height
                                    readonly property real buttonHeight: tab.height
                                    width: rows.width

                                    Item {
                                        id: heading
                                        width: parent.width
                                        height: visible ? 36 : 0
                                        visible: slot.headingKey !== "" && page.search === ""

                                        VynText {
                                            x: 12
                                            y: 8
                                            text: slot.headingKey !== "" ? page.store.t(slot.headingKey) : ""
                                            textFormat: Text.PlainText
                                            color: UiTheme.muted
                                            font.pixelSize: 16
                                            font.weight: 600
                                        }
                                    }

                                    T.AbstractButton {
                                        id: tab
                                        objectName: "settings-tab-" + slot.modelData.id
                                        width: parent.width
                                        height: Math.max(44, label.implicitHeight + 20)
                                        hoverEnabled: true
                                        focusPolicy: Qt.StrongFocus
                                        Accessible.role: Accessible.PageTab
                                        Accessible.name: label.text
                                        Accessible.selected: slot.current
                                        onClicked: page.section = slot.modelData.id

                                        contentItem: Item {}

                                        background: Rectangle {
                                            radius: UiTheme.radius(10)
                                            color: tab.pressed || (tab.hovered && !slot.current) ? UiTheme.hover : "transparent"
                                            border.width: 1
                                            border.color: tab.visualFocus ? UiTheme.accent : "transparent"

                                            Behavior on color {
                                                enabled: UiMotion.enabled
                                                ColorAnimation { duration: UiMotion.duration(130) }
                                            }
                                        }

                                        RowLayout {
                                            anchors.fill: parent
                                            anchors.margins: 12
                                            spacing: 11

                                            Glyph {
                                                visible: slot.modelData.icon !== "ai"
                                                name: slot.modelData.icon !== "ai" ? slot.modelData.icon : "settings"
                                                color: slot.current ? UiTheme.accent : UiTheme.muted
                                            }

                                            FeatureIcon {
                                                visible: slot.modelData.icon === "ai"
                                                Layout.preferredWidth: 24
                                                Layout.preferredHeight: 24
                                                kind: "assistant"
                                                framed: false
                                                active: visible && page.active && UiMotion.enabled && page.windowActive
                                            }

                                            VynText {
                                                id: label
                                                Layout.fillWidth: true
                                                text: page.rowLabel(slot.modelData)
                                                textFormat: Text.PlainText
                                                wrapMode: Text.Wrap
                                                color: slot.current ? UiTheme.text : UiTheme.muted
                                                font.family: UiTheme.fontFamily
                                                font.pixelSize: UiTheme.fontSize(15)
                                                font.weight: slot.current ? 650 : 500
                                            }
                                        }

                                        HoverHandler {
                                            cursorShape: tab.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }

            Flickable {
                id: content
                objectName: "settings-content-scroll"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                contentWidth: width
                contentHeight: paneColumn.height + 56
                ScrollBar.vertical: ScrollBar {
                    policy: content.contentHeight > content.height + 0.5 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                }

                onContentYChanged: {
                    // Written into the existing object: nothing binds to the offsets.
                    if (!page.restoringScroll && page.active && page.renderedSection === page.section)
                        page.scrollOffsets[page.section] = contentY
                }

                Column {
                    id: paneColumn
                    // Where the entrance starts, so that the first frame does not flash the content.
                    property real entranceOffset: 5
                    opacity: 0
                    x: 24
                    y: 24 + entranceOffset
                    width: Math.max(0, content.width - 48)
                    spacing: 22

                    VynError {
                        objectName: "settings-save-error"
                        width: parent.width
                        message: page.error
                        maximumBodyHeight: 80
                    }

                    Repeater {
                        model: page.upperSections
                        delegate: sectionLoader
                    }

                    Item {
                        id: loadingIndicator
                        width: parent.width
                        height: 80
                        visible: page.currentLoader !== null && page.currentLoader.status === Loader.Loading

                        PixelLoader {
                            anchors.centerIn: parent
                            width: 28
                            height: 28
                            dotSize: 8
                            active: loadingIndicator.visible
                        }
                    }

                    Repeater {
                        model: page.sectionComponents.advanced !== undefined ? ["advanced"] : []
                        delegate: sectionLoader
                    }

                    ColumnLayout {
                        id: launcherSection
                        width: parent.width
                        visible: page.section === "launcher"
                        spacing: 22

                        VynText {
                            Layout.fillWidth: true
                            text: page.store.t("navigation.launcher")
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: UiTheme.text
                            font.family: UiTheme.fontFamily
                            font.pixelSize: UiTheme.fontSize(26)
                            font.weight: UiTheme.pixelFont ? Font.Normal : 650
                        }

                        PanelSurface {
                            Layout.fillWidth: true
                            implicitHeight: soundColumn.implicitHeight + 40
                            color: UiTheme.surface
                            border.color: UiTheme.line
                            radius: UiTheme.radius(18)

                            ColumnLayout {
                                id: soundColumn
                                anchors.fill: parent
                                anchors.margins: 20
                                spacing: 18

                                SettingToggle {
                                    objectName: "settings-ui-sounds"
                                    Layout.fillWidth: true
                                    glyph: "sound"
                                    gap: 16
                                    label: page.store.t("settings.uiSounds")
                                    description: page.store.t("settings.uiSoundsHint")
                                    value: page.setting("uiSounds", true)
                                    onRequested: wanted => page.update({ uiSounds: wanted })
                                }

                                Rectangle {
                                    Layout.fillWidth: true
                                    implicitHeight: 1
                                    color: UiTheme.line
                                }

                                RowLayout {
                                    Layout.fillWidth: true
                                    spacing: 12

                                    VynText {
                                        Layout.fillWidth: true
                                        text: page.store.t("settings.uiVolume")
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                    }

                                    ControlSurface {
                                        objectName: "settings-volume-badge"
                                        inset: true
                                        radius: UiTheme.radius(8)
                                        implicitHeight: 32
                                        implicitWidth: badgeText.implicitWidth + 20

                                        VynText {
                                            id: badgeText
                                            anchors.centerIn: parent
                                            text: Math.round(volumeControl.value) + "%"
                                            textFormat: Text.PlainText
                                            font.weight: UiTheme.pixelFont ? Font.Normal : 650
                                            horizontalAlignment: Text.AlignHCenter
                                        }
                                    }
                                }

                                RowLayout {
                                    Layout.fillWidth: true
                                    spacing: 18

                                    VynSlider {
                                        id: volumeControl
                                        objectName: "settings-volume"
                                        // Follows the store until the user moves the slider;
                                        // then holds the user's value until nothing of theirs
                                        // is pending, and is re-synchronised by assignment.
                                        property real draft: page.storedVolume()
                                        property int saves: 0
                                        Layout.fillWidth: true
                                        from: 0
                                        to: 100
                                        stepSize: 1
                                        value: draft
                                        enabled: page.setting("uiSounds", true)

                                        function resynchronise() {
                                            if (!pressed && !volumeCommit.running && saves === 0)
                                                draft = page.storedVolume()
                                        }

                                        onMoved: {
                                            draft = value
                                            if (!pressed)
                                                volumeCommit.restart()
                                        }
                                        onPressedChanged: {
                                            if (!pressed) {
                                                draft = value
                                                volumeCommit.restart()
                                            }
                                        }
                                    }

                                    VynButton {
                                        objectName: "settings-sound-preview"
                                        glyph: "play"
                                        text: page.store.t("settings.testSound")
                                        uiSoundCue: "complete"
                                        enabled: page.setting("uiSounds", true) && page.storedVolume() > 0
                                    }
                                }
                            }
                        }

                        PanelSurface {
                            Layout.fillWidth: true
                            implicitHeight: windowColumn.implicitHeight + 12
                            color: UiTheme.surface
                            border.color: UiTheme.line
                            radius: UiTheme.radius(14)

                            ColumnLayout {
                                id: windowColumn
                                anchors.fill: parent
                                anchors.leftMargin: 18
                                anchors.rightMargin: 18
                                anchors.topMargin: 6
                                anchors.bottomMargin: 6
                                spacing: 0

                                Repeater {
                                    model: [
                                        { key: "hideDuringGame", fallback: true, glyph: "monitor", label: "settings.hideDuringGame",
                                          description: "settings.restoreDescription", separator: true },
                                        { key: "startWithSystem", fallback: false, glyph: "play", label: "ui.startWithSystem",
                                          description: "settings.systemStartupDescription", separator: true },
                                        { key: "startInTray", fallback: false, glyph: "download", label: "ui.startInTray",
                                          description: "settings.systemTrayStartupDescription", separator: true },
                                        { key: "closeToTray", fallback: true, glyph: "close", label: "ui.closeToTray",
                                          description: "settings.trayCloseDescription", separator: false }
                                    ]

                                    delegate: SettingToggle {
                                        required property var modelData
                                        objectName: "settings-" + modelData.key
                                        Layout.fillWidth: true
                                        minimumRowHeight: 76
                                        topPadding: 14
                                        bottomPadding: 14
                                        flatIcon: true
                                        gap: 14
                                        glyph: modelData.glyph
                                        label: page.store.t(modelData.label)
                                        description: page.store.t(modelData.description)
                                        separator: modelData.separator
                                        value: page.setting(modelData.key, modelData.fallback)
                                        enabled: {
                                            const tray = page.trayAvailable
                                            if (modelData.key === "startInTray")
                                                return page.setting("startWithSystem", false) && tray
                                            if (modelData.key === "closeToTray")
                                                return tray
                                            return true
                                        }
                                        onRequested: wanted => {
                                            const patch = {}
                                            patch[modelData.key] = wanted
                                            page.update(patch)
                                        }
                                    }
                                }
                            }
                        }
                    }

                    // The one section whose heading the page draws.
                    Column {
                        width: parent.width
                        spacing: 22
                        visible: page.section === "connection" && page.sectionComponents.connection !== undefined

                        VynText {
                            width: parent.width
                            visible: page.sectionComponents.connection !== undefined
                            text: page.store.t("settings.connection")
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: 26
                            font.weight: UiTheme.pixelFont ? Font.Normal : 650
                        }

                        Repeater {
                            model: page.sectionComponents.connection !== undefined ? ["connection"] : []
                            delegate: sectionLoader
                        }
                    }
                }

                ParallelAnimation {
                    id: paneEntrance
                    NumberAnimation {
                        target: paneColumn
                        property: "opacity"
                        from: 0
                        to: 1
                        duration: UiMotion.duration(200)
                        easing.type: Easing.OutCubic
                    }
                    NumberAnimation {
                        target: paneColumn
                        property: "entranceOffset"
                        from: 5
                        to: 0
                        duration: UiMotion.duration(200)
                        easing.type: Easing.OutCubic
                    }
                }
            }
        }
    }

    Timer {
        id: volumeCommit
        interval: 180
        repeat: false
        onTriggered: {
            volumeControl.saves += 1
            page.settingWrites += 1
            page.store.saveSettings({ uiVolume: Math.floor(volumeControl.draft + 0.5) }, function () {
                volumeControl.saves -= 1
                page.settingWrites -= 1
                volumeControl.resynchronise()
            }, function (message) {
                volumeControl.saves -= 1
                page.settingWrites -= 1
                page.error = String(message)
            })
        }
    }

    Connections {
        target: page.store
        ignoreUnknownSignals: true
        function onSettingsChanged() { volumeControl.resynchronise() }
    }
}
