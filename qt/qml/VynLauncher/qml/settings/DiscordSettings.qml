pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "StoreValues.js" as Values

// The Discord activity status: switches, the core's live preview, the two
// template lines of each presence context and a custom image. The section
// saves its own `discord` keys; typed text is kept as a draft until the save
// that carried exactly that text is confirmed, so overlapping saves never
// undo newer typing.
ColumnLayout {
    id: section
    objectName: "settings-discord"

    property Main store
    property bool active: false
    readonly property bool foreground: active && visible && Window.window !== null && Window.window.visible
                                       && Window.window.active
    property string context: "idle"
    property int selectedField: 0
    property bool advanced: false
    property var snapshot: ({ statusKey: "presence.waiting", activity: null, worldIcon: "" })
    property bool refreshing: false
    // Raised by every poll and when the section leaves: the poll then on its
    // way is dropped.
    property alias generation: requests.round
    // The time source, in milliseconds; tests hand in their own.
    property var now: () => Date.now()
    property real clock: now.call(null) / 1000
    property string error: ""
    property string imageError: ""
    property var drafts: ({})
    property var edits: ({})
    // Saves asked for and not yet answered; the settings page stays loaded meanwhile.
    property int pendingSaves: 0
    readonly property var options: {
        const stored = store && store.settings ? store.settings.discord : undefined
        if (Values.isMap(stored))
            return stored
        return { enabled: true, launcher: true, game: true, elapsed: true, server: true, motd: true,
                 artwork: true, avatar: true, buttons: true }
    }
    readonly property string detailsKey: context + "Details"
    readonly property string stateKey: context + "State"
    readonly property var activity: snapshot ? snapshot.activity : null
    readonly property bool settled: !refreshing && customImage.settled
    // Callbacks that arrive after destruction find this cleared and change nothing.
    readonly property var life: ({ alive: true })

    readonly property var contexts: [
        { value: "idle", key: "navigation.launcher", details: "{activity}", state: "{mode}" },
        { value: "game", key: "settings.game", details: "Minecraft {version}", state: "{instance}" },
        { value: "server", key: "copy.discordSettings.server", details: "{activity}", state: "{motd}" },
        { value: "world", key: "interface.world", details: "{activity}", state: "{instance}, {version}" }
    ]
    readonly property var variables: [
        { name: "activity", hint: "presence.activityVariable" },
        { name: "mode", hint: "copy.discordSettings.launcherModeVynHubOrMinecraft" },
        { name: "instance", hint: "copy.discordSettings.nameOfTheRunningInstance" },
        { name: "version", hint: "copy.discordSettings.minecraftVersion" },
        { name: "loader", hint: "copy.discordSettings.minecraftLoader" },
        { name: "server", hint: "copy.discordSettings.addressOfTheServerThePlayerIsConnected" },
        { name: "motd", hint: "copy.discordSettings.serverDescriptionMotd" },
        { name: "world", hint: "copy.discordSettings.singlePlayerWorldName" },
        { name: "player", hint: "copy.discordSettings.playerNickname" }
    ]
    readonly property var switches: [
        { key: "launcher", label: "interface.inLauncher" },
        { key: "game", label: "interface.whilePlaying" },
        { key: "elapsed", label: "interface.activityTimer" },
        { key: "server", label: "interface.serverNameAndAddress" },
        { key: "motd", label: "interface.serverDescriptionMotd", needs: "server" },
        { key: "artwork", label: "interface.activityImage" },
        { key: "avatar", label: "interface.playerAvatar", needs: "artwork" },
        { key: "buttons", label: "interface.linkToVynHub" }
    ]
    // Longer data addresses are not decoded for the preview.
    readonly property int largestDataAddress: 3145728

    signal editorCaptureReady()

    spacing: 22

    function automaticCapture(): var {
        return store ? store.hostEnv.captureName : ""
    }

    function copyWith(map, key, text) {
        const next = Object.assign({}, map)
        next[key] = text
        return next
    }

    function statusKey(): string {
        if (!options.enabled)
            return "presence.disabled"
        if (snapshot && snapshot.statusKey)
            return String(snapshot.statusKey)
        return "presence.waiting"
    }

    function value(key: var): var {
        if (Object.prototype.hasOwnProperty.call(drafts, key))
            return String(drafts[key])
        const stored = options[key]
        return stored === undefined || stored === null || stored === "" ? "" : String(stored)
    }

    function update(patch, done, fail) {
        if (!store)
            return
        error = ""
        pendingSaves += 1
        const life = section.life
        store.saveDiscord(patch, function () {
            if (!life.alive)
                return
            section.pendingSaves -= 1
            if (done)
                done()
            if (section.active)
                section.refresh()
        }, function (message) {
            if (!life.alive)
                return
            section.pendingSaves -= 1
            section.error = String(message)
            if (fail)
                fail()
        })
    }

    function edit(key: var, text: var): void {
        drafts = copyWith(drafts, key, text)
        edits = copyWith(edits, key, text)
        flush()
    }

    function flush(): var {
        const patch = edits
        const keys = Object.keys(patch)
        if (keys.length === 0)
            return
        edits = ({})
        update(patch, function () {
            const next = Object.assign({}, section.drafts)
            for (const key of keys) {
                if (next[key] === patch[key])
                    delete next[key]
            }
            section.drafts = next
        }, function () {
            const next = Object.assign({}, section.edits)
            for (const key of keys) {
                if (section.drafts[key] === patch[key])
                    next[key] = patch[key]
            }
            section.edits = next
        })
    }

    function contextRecord(): var {
        for (const row of contexts) {
            if (row.value === context)
                return row
        }
        return contexts[0]
    }

    function resetContext(): void {
        const row = contextRecord()
        edit(detailsKey, row.details)
        edit(stateKey, row.state)
    }

    function insertVariable(variable: var): var {
        const field = selectedField === 0 ? firstLine.field : secondLine.field
        const key = selectedField === 0 ? detailsKey : stateKey
        const token = "{" + variable + "}"
        const start = field.selectionStart
        const end = field.selectionEnd
        const text = field.text
        if (text.length - (end - start) + token.length > 256)
            return
        edit(key, text.substring(0, start) + token + text.substring(end))
        field.forceActiveFocus()
        const cursor = start + token.length
        Qt.callLater(() => {
            if (key === section.detailsKey || key === section.stateKey)
                field.cursorPosition = cursor
        })
    }

    function saveImage(): var {
        const text = value("image")
        if (text !== "" && !text.startsWith("https://") && !/^[A-Za-z0-9_-]{1,64}$/.test(text)) {
            imageError = (section.store ? section.store.t("copy.discordSettings.enterAnHttpsUrlOrADiscordAsset") : "")
            return
        }
        imageError = ""
        update({ image: text }, function () {
            if (section.drafts.image === text) {
                const next = Object.assign({}, section.drafts)
                delete next.image
                section.drafts = next
            }
        })
    }

    readonly property RequestScope requests: RequestScope {
        id: requests
        router: section.store && section.store.requests ? section.store.requests : null
        active: section.active
    }

    function refresh(): var {
        if (!active || refreshing || !store)
            return
        refreshing = true
        requests.next()
        requests.request("presence_status", {}, function (answer) {
            section.snapshot = answer && typeof answer === "object" ? answer : ({})
            section.refreshing = false
            section.capture()
        }, function () {
            section.refreshing = false
            section.snapshot = Object.assign({}, section.snapshot, { statusKey: "presence.error" })
            section.capture()
        })
    }

    function two(n: var): var {
        return n < 10 ? "0" + n : String(n)
    }

    function elapsed(): var {
        const started = activity && activity.timestamps ? Number(activity.timestamps.start) : clock
        const s = Math.max(0, Math.floor(clock - started))
        return two(Math.floor(s / 3600) % 24) + ":" + two(Math.floor(s / 60) % 60) + ":" + two(s % 60)
    }

    function tick(): void {
        clock = now.call(null) / 1000
    }

    function capture(): void {
        if (!active || !settled || !store)
            return
        const name = automaticCapture()
        if (name === "settings-discord-editor") {
            editorCaptureReady()
        } else if (name === "settings-discord") {
            store.capturePending = true
            store.update()
        }
    }

    // The preview's picture: the core's world icon unless it is an oversized
    // data address, else the mark of the launcher that applies.
    function artSource(): var {
        const icon = snapshot && snapshot.worldIcon ? String(snapshot.worldIcon) : ""
        if (icon !== "" && !(icon.startsWith("data:") && icon.length > largestDataAddress))
            return icon
        return snapshot && snapshot.minecraft === true ? "/assets/launchers/minecraft.png" : "/assets/logo-mark.png"
    }

    function firstPreviewLine(): var {
        if (!options.enabled)
            return section.store ? section.store.t("copy.discordSettings.activityDisabled") : ""
        if (activity && activity.details)
            return String(activity.details)
        return section.store ? section.store.t("interface.inLauncher") : ""
    }

    function secondPreviewLine(): string {
        if (!options.enabled || !activity || activity.state === undefined || activity.state === null)
            return ""
        return String(activity.state)
    }

    onActiveChanged: {
        if (active) {
            tick()
            if (automaticCapture() === "settings-discord-editor") {
                context = "server"
                advanced = true
            }
            refresh()
        } else {
            refreshing = false
            flush()
        }
    }
    onForegroundChanged: {
        if (foreground) {
            tick()
            refresh()
        }
    }
    onContextChanged: flush()
    onSettledChanged: {
        if (settled)
            capture()
    }
    Component.onDestruction: life.alive = false

    Timer {
        interval: 3000
        repeat: true
        running: section.foreground
        onTriggered: section.refresh()
    }

    Timer {
        interval: 1000
        repeat: true
        running: section.foreground && !!section.options.enabled && !!section.options.elapsed
        onTriggered: section.tick()
    }

    RowLayout {
        spacing: 10

        Glyph {
            name: "discord"
            color: UiTheme.muted
        }

        VynText {
            text: "Discord"
            textFormat: Text.PlainText
            font.family: UiTheme.fontFamily
            font.pixelSize: UiTheme.fontSize(23)
            font.weight: UiTheme.pixelFont ? Font.Normal : 650
        }
    }

    SettingToggle {
        objectName: "discord-enabled"
        Layout.fillWidth: true
        label: section.store ? section.store.t("interface.showActivity") : ""
        description: section.store ? section.store.t("interface.statusInTheDiscordDesktopApp") : ""
        value: section.options.enabled === true
        onRequested: wanted => section.update({ enabled: wanted })
    }

    DiscordOverview {
        Layout.fillWidth: true
        store: section.store
        options: section.options
        switches: section.switches
        artSource: section.artSource()
        detailsText: section.firstPreviewLine()
        stateText: section.secondPreviewLine()
        elapsedText: section.elapsed()
        statusKey: section.statusKey()
        onSwitchRequested: (key, wanted) => {
            const patch = {}
            patch[key] = wanted
            section.update(patch)
        }
    }

    VynError {
        objectName: "discord-error"
        Layout.fillWidth: true
        message: section.error
        maximumBodyHeight: 80
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: UiTheme.line
    }

    RowLayout {
        Layout.fillWidth: true

        Choice {
            objectName: "discord-context"
            Layout.preferredWidth: 180
            store: section.store
            label: section.store ? section.store.t("interface.activityContext") : ""
            options: section.contexts.map(row => ({ value: row.value, label: (section.store ? section.store.t(row.key) : "") }))
            value: section.context
            onChosen: picked => section.context = picked
        }

        Item { Layout.fillWidth: true }

        VynButton {
            objectName: "discord-defaults"
            glyph: "refresh"
            text: section.store ? section.store.t("presence.defaults") : ""
            onClicked: section.resetContext()
        }
    }

    GridLayout {
        Layout.fillWidth: true
        columns: width >= 560 ? 2 : 1
        columnSpacing: 16

        DiscordTemplateLine {
            id: firstLine
            Layout.fillWidth: true
            Layout.preferredWidth: 0
            Layout.minimumWidth: 0
            title: section.store ? section.store.t("interface.firstLine") : ""
            fieldName: "discord-first-line"
            accessibleName: section.store ? section.store.t("interface.firstActivityLine") : ""
            text: section.value(section.detailsKey)
            onFocused: section.selectedField = 0
            onEdited: typed => section.edit(section.detailsKey, typed)
            onFinished: section.flush()
        }

        DiscordTemplateLine {
            id: secondLine
            Layout.fillWidth: true
            Layout.preferredWidth: 0
            Layout.minimumWidth: 0
            title: section.store ? section.store.t("interface.secondLine") : ""
            fieldName: "discord-second-line"
            accessibleName: section.store ? section.store.t("interface.secondActivityLine") : ""
            text: section.value(section.stateKey)
            onFocused: section.selectedField = 1
            onEdited: typed => section.edit(section.stateKey, typed)
            onFinished: section.flush()
        }
    }

    DiscordVariables {
        Layout.fillWidth: true
        store: section.store
        names: section.variables
        onInserted: name => section.insertVariable(name)
    }

    VynButton {
        objectName: "discord-custom-image"
        glyph: "settings"
        trailingGlyph: "chevron-down"
        text: section.store ? section.store.t("interface.customImage") : ""
        selected: section.advanced
        Accessible.checkable: true
        Accessible.checked: section.advanced
        onClicked: section.advanced = !section.advanced
    }

    Collapse {
        id: customImage
        Layout.fillWidth: true
        expanded: section.advanced

        VynText {
            text: section.store ? section.store.t("interface.image") : ""
            textFormat: Text.PlainText
            font.pixelSize: UiTheme.fontSize(15)
        }

        VynField {
            id: imageField
            objectName: "discord-image"
            Layout.fillWidth: true
            maximumLength: 512
            placeholderText: section.store ? section.store.t("common.automatic") : ""
            text: section.value("image")
            Accessible.name: section.store ? section.store.t("interface.discordImage") : ""
            onTextEdited: section.drafts = section.copyWith(section.drafts, "image", text)
            onEditingFinished: section.saveImage()
        }
    }

    VynError {
        objectName: "discord-image-error"
        Layout.fillWidth: true
        message: section.imageError
        maximumBodyHeight: 80
    }
}
