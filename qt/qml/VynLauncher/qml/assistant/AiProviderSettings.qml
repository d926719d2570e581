pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher
import "StoreValues.js" as Values

// The "ai" settings section: the player's own provider, key, model and request
// order. Keys are kept by the core; the typed key lives only in its masked
// field and leaves it only as an argument of "credential" or "save".
ColumnLayout {
    id: section

    objectName: "ai-provider-settings"

    property Main store
    property bool active: false
    property var config: null
    property string provider: "xai"
    property string mode: "launcher"
    property string model: ""
    property string baseUrl: ""
    property var models: []
    property bool busy: false
    property bool loading: false
    property string error: ""
    // Every raise detaches the answers still awaited, so a stale one changes nothing.
    property alias generation: requests.round
    property bool mounted: false

    readonly property RequestScope requests: RequestScope {
        id: requests
        router: section.store && section.store.requests ? section.store.requests : null
        onSettled: section.loading = false
    }

    readonly property var providers: [
        { id: "xai", name: "xAI" },
        { id: "openai", name: "OpenAI" },
        { id: "gemini", name: "Gemini" },
        { id: "anthropic", name: "Anthropic" },
        { id: "deepseek", name: "DeepSeek" },
        { id: "openrouter", name: "OpenRouter" },
        { id: "groq", name: "Groq" },
        { id: "mistral", name: "Mistral" },
        { id: "custom", name: "" }
    ]
    readonly property var orders: [
        { value: "launcher", labelKey: "copy.aiProviderSettings.launcherKeyOnly" },
        { value: "own", labelKey: "copy.aiProviderSettings.ownKeyOnly" },
        { value: "fallback", labelKey: "copy.aiProviderSettings.launcherThenOwnKey" }
    ]
    readonly property var row: entryOf(config, provider)
    readonly property string accountId: store && store.vyn && store.vyn.accountId ? String(store.vyn.accountId) : ""
    readonly property bool keyTyped: keyBox.field.length > 0
    readonly property bool unsavedChanges: config !== null && (provider !== config.selected || mode !== config.mode
                                                               || model !== rowText("model") || baseUrl !== rowText("baseUrl")
                                                               || keyTyped)
    readonly property string statusText: !config ? ""
        : (config.mode === "fallback" ? (section.store?.t("copy.aiProviderSettings.orderXaiPrefix") ?? "") : (section.store?.t("copy.aiProviderSettings.usingPrefix") ?? ""))
          + (config.mode === "launcher" ? name("xai") : name(config.selected))

    spacing: 0

    function name(id: var): var {
        if (id === "custom")
            return section.store?.t("assistant.customProvider") ?? ""
        const found = providers.find(entry => entry.id === id)
        return found ? found.name : String(id)
    }

    function entryOf(record: var, id: var): var {
        if (!record || !Values.isList(record.providers))
            return null
        const found = Values.toList(record.providers).find(entry => entry && entry.id === id)
        return found === undefined ? null : found
    }

    function rowText(field: var): var {
        return row && typeof row[field] === "string" ? row[field] : ""
    }

    function clearKey(): void {
        keyBox.field.clear()
        keyBox.revealed = false
    }

    // A copyable error never shows the key the player typed.
    function redact(message: var, key: var): var {
        const text = String(message)
        return key === "" ? text : text.split(key).join("•••")
    }

    // https with a host, or plain http to this machine only; never user info.
    function baseUrlAllowed(text: var): var {
        const value = String(text)
        if (value.length === 0 || value.length > 2048 || /[\s\u0000-\u001f\u007f]/.test(value))
            return false
        const match = /^([A-Za-z][A-Za-z0-9+.-]*):\/\/([^/?#]*)/.exec(value)
        if (!match)
            return false
        const scheme = match[1].toLowerCase()
        const authority = match[2]
        if (authority.indexOf("@") >= 0)
            return false
        let host = authority
        let port = ""
        if (host.startsWith("[")) {
            const end = host.indexOf("]")
            if (end < 0)
                return false
            port = host.slice(end + 1)
            host = host.slice(0, end + 1)
        } else {
            const colon = host.indexOf(":")
            if (colon >= 0) {
                port = host.slice(colon)
                host = host.slice(0, colon)
            }
        }
        if (port !== "" && !/^:[0-9]{1,5}$/.test(port))
            return false
        if (host === "")
            return false
        if (scheme === "https")
            return true
        if (scheme !== "http")
            return false
        const lower = host.toLowerCase()
        if (lower === "localhost" || lower === "[::1]")
            return true
        const octets = /^127\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})$/.exec(lower)
        return !!octets && octets.slice(1).every(part => Number(part) <= 255)
    }

    function finish(expected: var): bool {
        if (expected !== generation)
            return false
        busy = false
        return true
    }

    function fail(expected: var, message: var): void {
        if (finish(expected))
            error = String(message)
    }

    function load(): var {
        if (!mounted || !active || busy || loading || config !== null || accountId === "" || !store)
            return
        loading = true
        requests.next()
        // A new store brings its account along, maybe before the scope hears
        // of the store's router: the load goes to the store's own, for the scope.
        store.requests.send("ai_keys", { action: "get", args: {} }, value => {
            section.config = value
            section.mode = value && value.mode ? String(value.mode) : "launcher"
            section.pick(value && value.selected ? String(value.selected) : "xai")
        }, message => {
            section.error = String(message)
        }, null, requests)
    }

    function pick(id: var): void {
        requests.next()
        provider = String(id)
        clearKey()
        models = []
        error = ""
        model = rowText("model")
        baseUrl = rowText("baseUrl")
    }

    function check(): var {
        if (busy || loading || accountId === "" || !store)
            return
        error = ""
        busy = true
        const expected = requests.next()
        const chosen = provider
        const owner = accountId
        const listModels = () => {
            requests.request("launcher_ai", { action: "models", args: { provider: chosen, accountId: owner } }, value => {
                if (!section.finish(expected))
                    return
                const list = value ? Values.toList(value.models) : []
                section.models = list
                if (section.model === "" && list.length > 0)
                    section.model = String(list[0].id)
                if (list.length === 0)
                    section.error = (section.store?.t("copy.aiProviderSettings.noTextModelsWereFoundForThisKey") ?? "")
            }, message => section.fail(expected, message))
        }
        if (keyTyped || chosen === "custom") {
            if (chosen === "custom" && !baseUrlAllowed(baseUrl)) {
                fail(expected, (section.store?.t("copy.aiProviderSettings.baseUrlNotAllowed") ?? ""))
                return
            }
            const key = keyBox.field.text
            requests.request("ai_keys", { action: "credential", args: { provider: chosen, key: key, model: model, baseUrl: baseUrl } },
                          value => {
                section.clearKey()
                section.config = value
                section.announce()
                listModels()
            }, message => section.fail(expected, section.redact(message, key)))
        } else {
            listModels()
        }
    }

    function save(): var {
        if (busy || loading || accountId === "" || !store)
            return
        busy = true
        error = ""
        const expected = requests.next()
        if (provider === "custom" && baseUrl !== "" && !baseUrlAllowed(baseUrl)) {
            fail(expected, (section.store?.t("copy.aiProviderSettings.baseUrlNotAllowed") ?? ""))
            return
        }
        const key = keyBox.field.text
        requests.request("ai_keys", { action: "save", args: { provider: provider, key: key, model: model, baseUrl: baseUrl, mode: mode } },
                      value => {
            if (!section.finish(expected))
                return
            section.clearKey()
            section.config = value
            section.announce()
        }, message => section.fail(expected, section.redact(message, key)))
    }

    function remove(): var {
        if (busy || loading || accountId === "" || !store)
            return
        busy = true
        error = ""
        const expected = requests.next()
        requests.request("ai_keys", { action: "remove", args: { provider: provider } }, value => {
            if (!section.finish(expected))
                return
            section.config = value
            section.mode = value && value.mode ? String(value.mode) : "launcher"
            section.pick(section.provider)
            section.announce()
        }, message => section.fail(expected, message))
    }

    function announce(): void {
        if (store)
            store.aiKeysChanged()
    }

    function invalidate(): void {
        requests.next()
        busy = false
        loading = false
        clearKey()
        error = ""
        models = []
        config = null
        provider = "xai"
        mode = "launcher"
        model = ""
        baseUrl = ""
        load()
    }

    function modelOptions(): var {
        const list = models.length > 0 ? models : model !== "" ? [{ id: model, name: model }] : []
        return list.map(entry => {
            const id = String(entry.id)
            const label = entry.name !== undefined && entry.name !== null && entry.name !== "" ? String(entry.name) : id
            return { value: id, label: label, detail: label !== id ? id : "" }
        })
    }

    Component.onCompleted: {
        mounted = true
        load()
    }
    Component.onDestruction: clearKey()
    onActiveChanged: {
        if (!mounted)
            return
        if (active)
            load()
        else
            clearKey()
    }
    onAccountIdChanged: if (mounted) invalidate()

    RowLayout {
        spacing: 10.4
        Layout.bottomMargin: 24

        Glyph {
            name: "lock"
            color: UiTheme.muted
        }
        VynText {
            text: section.store?.t("settings.aiProviders") ?? ""
            textFormat: Text.PlainText
            font.family: UiTheme.fontFamily
            font.pixelSize: UiTheme.fontSize(23)
            lineHeightMode: Text.FixedHeight
            lineHeight: 32.2
            font.weight: UiTheme.pixelFont ? Font.Normal : 650
        }
    }

    ColumnLayout {
        objectName: "ai-provider-signin"
        visible: section.accountId === ""
        Layout.fillWidth: true
        spacing: 14

        VynText {
            Layout.fillWidth: true
            text: section.store?.t("interface.signInToVynToUseYourApiKey") ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: UiTheme.muted
            font.pixelSize: UiTheme.fontSize(16)
        }
        VynButton {
            objectName: "ai-provider-signin-button"
            glyph: "user"
            text: section.store?.t("interface.signInToVyn") ?? ""
            onClicked: if (section.store) section.store.openVynAccount()
        }
    }

    ColumnLayout {
        id: editor
        visible: section.accountId !== ""
        Layout.fillWidth: true
        spacing: 0

        VynText {
            objectName: "ai-provider-status"
            Layout.fillWidth: true
            Layout.bottomMargin: 24
            visible: section.config !== null
            text: section.statusText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: UiTheme.muted
            font.pixelSize: UiTheme.fontSize(14)
            lineHeightMode: Text.FixedHeight
            lineHeight: 23.1
        }

        AiProviderGrid {
            objectName: "ai-provider-panel"
            Layout.fillWidth: true
            Layout.bottomMargin: 24
            providers: section.providers
            names: section.providers.map(entry => section.name(entry.id))
            configured: section.providers.map(entry => {
                const found = section.entryOf(section.config, entry.id)
                return found !== null && found.configured === true
            })
            current: section.provider
            locked: section.busy || section.loading
            onPicked: chosen => section.pick(chosen)
        }

        AiProviderLabelled {
            visible: section.provider === "custom"
            Layout.fillWidth: true
            Layout.bottomMargin: 18
            title: "Base URL"

            VynField {
                objectName: "ai-provider-base-url"
                Layout.fillWidth: true
                implicitHeight: 52
                maximumLength: 2048
                placeholderText: "https://example.com/v1"
                inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoPredictiveText
                Accessible.name: "Base URL"
                enabled: !section.busy
                text: section.baseUrl
                onTextEdited: {
                    section.baseUrl = text
                    section.models = []
                }
            }
        }

        AiProviderLabelled {
            Layout.fillWidth: true
            Layout.bottomMargin: 18
            title: section.provider === "custom" ? (section.store?.t("copy.aiProviderSettings.apiKeyIfRequired") ?? "") : (section.store?.t("ai.apiKey") ?? "")

            AiProviderKey {
                id: keyBox
                Layout.fillWidth: true
                store: section.store
                locked: section.busy || section.loading
                saved: section.row !== null && section.row.configured === true
            }
        }

        AiProviderModel {
            Layout.fillWidth: true
            Layout.bottomMargin: 20
            store: section.store
            custom: section.provider === "custom"
            model: section.model
            options: section.modelOptions()
            models: section.models
            busy: section.busy
            canCheck: !section.busy && !section.loading
                      && (section.provider === "custom" ? section.baseUrl !== ""
                                                         : section.keyTyped || (section.row !== null && section.row.configured === true))
            onModelChosen: picked => section.model = picked
            onCheckRequested: section.check()
        }

        AiProviderLabelled {
            Layout.fillWidth: true
            Layout.bottomMargin: 18
            title: section.store?.t("interface.requestOrder") ?? ""

            Choice {
                objectName: "api-key-priority"
                Layout.fillWidth: true
                implicitHeight: 50.8
                store: section.store
                label: section.store?.t("interface.apiKeyPriority") ?? ""
                value: section.mode
                options: section.orders.map(order => ({ value: order.value, label: (section.store?.t(order.labelKey) ?? "") }))
                enabled: !section.busy
                onChosen: picked => section.mode = picked
            }
        }

        VynText {
            Layout.fillWidth: true
            Layout.bottomMargin: 18
            text: section.store?.t("interface.requestsUsingYourKeyAreBilledByYourProvider") ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: UiTheme.muted
            font.pixelSize: UiTheme.fontSize(14)
            lineHeightMode: Text.FixedHeight
            lineHeight: 23.1
        }

        AiProviderActions {
            store: section.store
            saveText: section.mode === "own"
                      ? (section.provider === "custom" ? (section.store?.t("copy.aiProviderSettings.useCustomServer") ?? "")
                                                       : (section.store?.t("copy.aiProviderSettings.usePrefix") ?? "") + section.name(section.provider))
                      : (section.store?.t("common.save") ?? "")
            canSave: !section.busy && !section.loading && (section.mode === "launcher" || section.model !== "")
            keySaved: section.row !== null && section.row.configured === true
            busy: section.busy
            onSaveRequested: section.save()
            onRemoveRequested: section.remove()
        }
    }

    VynError {
        objectName: "ai-provider-error"
        Layout.fillWidth: true
        Layout.topMargin: 18
        message: section.error
        maximumBodyHeight: 80
    }
}
