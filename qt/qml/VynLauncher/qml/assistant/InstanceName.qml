pragma ComponentBehavior: Bound

import QtQml
import VynLauncher
import "StoreValues.js" as Values
import "AssistantRuns.js" as Runs

// Asks the assistant for a name for the instance being edited: it describes
// the draft in a short prompt, sends it, and when the service wants a CAPTCHA
// runs the browser verification once and retries. A cancel detaches what is
// still on its way, and every callback checks that its start is still current
// (round, account and draft), so a cancelled or stale naming never signals.
// The pass stays in memory only.
QtObject {
    id: generator

    property Main store
    property string contextKey: ""
    property bool busy: false
    property bool verifying: false
    property string pass: ""
    property real expires: 0
    readonly property RequestScope requests: RequestScope {
        id: requests
        router: generator.store && generator.store.requests ? generator.store.requests : null
    }
    readonly property string accountId: store && store.vyn && store.vyn.accountId ? String(store.vyn.accountId) : ""

    signal named(string name)
    signal failed(string message)

    readonly property var codes: ({
        "CAPTCHA_CANCELLED": "copy.captcha.verificationCancelled",
        "CAPTCHA_TIMEOUT": "captcha.timeout",
        "CAPTCHA_BROWSER": "captcha.browserError",
        "CAPTCHA_FAILED": "captcha.failed",
        "CAPTCHA_REQUIRED": "captcha.failed",
        "CAPTCHA_SERVICE": "captcha.serviceUnavailable"
    })
    // Library mods that say little about a pack: their names go last.
    readonly property var libraryNames: ["fabric api", "quilted fabric api", "mod menu", "architectury", "cloth config",
                                         "placeholder api"]

    function message(error: var): var {
        const value = error === undefined || error === null ? "" : String(error)
        return Object.prototype.hasOwnProperty.call(codes, value) ? generator.store.t(codes[value]) : value
    }

    function send(command, args, done, fail) {
        return requests.request(command, args, done, text => fail(String(text)))
    }

    // Names without line breaks or control characters, as they join the prompt.
    function clean(value) {
        return String(value === undefined || value === null ? "" : value).replace(/[\u0000-\u001f\u007f-\u009f\u2028\u2029]+/g, " ")
    }

    function describe(draft, files) {
        const names = []
        const seen = Object.create(null)
        for (const file of Values.toList(files)) {
            if (!Values.isMap(file) || file.kind !== "mod" || file.enabled !== true)
                continue
            const name = clean(String(file.title || "") !== "" ? file.title : file.filename).trim()
            if (name !== "" && seen[name] !== true) {
                seen[name] = true
                names.push(name)
            }
        }
        const isLibrary = name => libraryNames.indexOf(name.toLowerCase()) >= 0
        const ordered = names.filter(name => !isLibrary(name)).concat(names.filter(isLibrary))
        const prompt = "Minecraft " + clean(draft.gameVersion) + ", " + clean(draft.loader) + generator.store.t("copy.instanceName.namePrefix")
                       + Runs.cut(clean(draft.name), 64) + generator.store.t("copy.instanceName.modsPrefix")
                       + (ordered.length > 0 ? ordered.join(", ") : generator.store.t("copy.instanceName.notInstalled"))
        return Runs.cut(prompt, 400)
    }

    function start(draft) {
        if (busy || !store)
            return
        busy = true
        const mine = requests.next()
        const owner = accountId
        const key = contextKey
        let verified = false
        const current = () => mine === requests.round && owner === generator.accountId && key === generator.contextKey

        function fail(error) {
            if (!current())
                return
            generator.verifying = false
            generator.busy = false
            generator.failed(generator.message(error))
        }
        function ask(prompt) {
            const args = { prompt: prompt }
            if (generator.pass !== "" && generator.expires > Date.now())
                args.captchaPass = generator.pass
            generator.send("launcher_ai", { action: "name", args: args }, function (value) {
                if (!current())
                    return
                generator.busy = false
                generator.named(Values.isMap(value) ? String(value.name || "") : "")
            }, function (error) {
                if (!current())
                    return
                if (error.indexOf("CAPTCHA_REQUIRED") < 0 || verified) {
                    fail(error)
                    return
                }
                verified = true
                generator.pass = ""
                generator.expires = 0
                generator.verifying = true
                generator.send("captcha_browser", { action: "verify" }, function (answer) {
                    if (!current())
                        return
                    generator.verifying = false
                    generator.pass = Values.isMap(answer) ? String(answer.pass || "") : ""
                    generator.expires = Values.isMap(answer) ? Number(answer.expires) || 0 : 0
                    ask(prompt)
                }, fail)
            })
        }

        const target = Values.isMap(draft) ? draft : ({})
        if (String(target.id || "") !== "") {
            send("minecraft", { action: "files", args: { id: target.id } }, function (files) {
                if (current())
                    ask(generator.describe(target, files))
            }, fail)
        } else {
            ask(describe(target, []))
        }
    }

    function cancel(): void {
        requests.next()
        if (verifying && store)
            requests.request("captcha_browser", { action: "cancel" }, function () {}, function () {})
        verifying = false
        busy = false
    }

    onContextKeyChanged: {
        if (busy)
            cancel()
    }
    onAccountIdChanged: {
        cancel()
        pass = ""
        expires = 0
    }
    Component.onDestruction: cancel()
}
