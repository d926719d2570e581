pragma ComponentBehavior: Bound

import QtQml
import "StoreValues.js" as Values
import "Plurals.js" as Plurals
import "Messages.js" as Messages

// The one road to the core: requests, the table of pending handlers, the
// routing of replies by id and of pushed events, and the window-wide state
// they change. It knows nothing of the window: a manual-download plan and
// every pushed event leave as signals.
//
// Payloads never reach the log here: account codes, keys and tokens pass through.
QtObject {
    id: router

    // The host's bridge and locale (or the tests' fakes, of other types); a
    // bare engine may lack either.
    required property var bridge
    required property var translations

    property string error: ""
    property bool busy: false
    property bool running: false
    property bool launching: false
    property var progress: ({})
    // Id to handler record, or to a bare function a caller registered itself.
    // Changed in place: nothing binds to it.
    property var callbacks: Object.create(null)

    // A reply carried a plan of files to fetch by hand; `retry` re-sends, or is null.
    signal manualDownloadsNeeded(var plan, var retry)
    // A pushed event, its texts prepared, before the router keeps what it changes.
    signal delivered(string name, var payload)

    readonly property string manualPrefix: "VYN_MANUAL_DOWNLOAD "
    // Characters a text from the core keeps once it is ready to be shown (the
    // bridge bounds the raw texts the same way; a translation may grow them).
    readonly property int shownLimit: 400

    // Busy ownership. `busy` is one window-wide flag that pages set and clear
    // themselves; a failure without a handler clears it for the flow that set it.
    // A flow begins when `busy` turns true; it owns the requests sent in that same
    // turn, those sent from the handlers of its own requests, and one without a
    // failure handler sent later while it has nothing in flight (a page that set
    // `busy` and sends after a picker's own event loop, say). Everything else (a
    // refresh already under way, a timer, another page) is background and leaves
    // the flag alone while the flow waits for a request of its own; once the flow
    // has nothing in flight, no answer of its own would ever clear it, so any
    // failure that reaches the window does.
    property int busyFlow: 0
    property int busyClaim: 0

    onBusyChanged: {
        if (busy) {
            busyFlow += 1
            busyClaim = busyFlow
            Qt.callLater(releaseBusyClaim)
        } else {
            busyClaim = 0
        }
    }

    function releaseBusyClaim(): void { busyClaim = 0 }

    function noop(): void {}

    function t(key: string): string {
        const locale = translations
        if (!locale)
            return key
        // Reading the revision ties every binding that translates to language changes.
        void locale.revision
        return locale.text(key)
    }

    // The text of a key for a count: the language's plural form when the
    // catalogue gives forms, with every "{count}" filled in. `shown` is the count
    // as the page writes it ("1,234"); the form still comes from the number.
    function plural(key: string, count: real, shown: var): string {
        const locale = translations
        if (!locale)
            return key
        void locale.revision
        const written = shown === undefined || shown === null ? String(count) : String(shown)
        const message = Plurals.form(locale.message(key), locale.language, count)
        return (message === "" ? key : message).replace(/\{count\}/g, () => written)
    }

    // The text when it fits; else its whole lines that fit and a line "…", or the
    // start of a first line that alone is too long.
    function boundShown(value: var): var {
        if (typeof value !== "string" || value.length <= shownLimit)
            return value
        const newline = value.lastIndexOf("\n", shownLimit - 2)
        if (newline > 0)
            return value.substring(0, newline) + "\n\u2026"
        let cut = shownLimit - 1
        const code = value.charCodeAt(cut - 1)
        if (code >= 0xD800 && code <= 0xDBFF)
            cut -= 1
        return value.substring(0, cut) + "\u2026"
    }

    // A coded core message becomes its translated text; anything else passes
    // through. Either way it is bounded before anything keeps it.
    function prepare(value: var): var {
        return boundShown(Messages.text(value, key => router.t(key)))
    }

    function translateProgress(payload: var): var {
        const copy = {}
        if (!Values.isMap(payload))
            return copy
        for (const key in payload)
            copy[key] = payload[key]
        for (const field of ["stage", "detail", "error"]) {
            if (field in copy)
                copy[field] = prepare(copy[field])
        }
        return copy
    }

    function claimOpen(): bool {
        return busy && busyClaim === busyFlow
    }

    // Whether a request of the current flow is still waiting for its answer.
    function flowInFlight(): bool {
        for (const id in callbacks) {
            const entry = callbacks[id]
            if (typeof entry !== "function" && entry.flow === busyFlow)
                return true
        }
        return false
    }

    function flowOf(handled: bool): int {
        if (!busy)
            return 0
        if (claimOpen() || (!handled && !flowInFlight()))
            return busyFlow
        return 0
    }

    function ownsBusy(entry: var): bool {
        return busy && entry !== undefined && typeof entry !== "function"
            && entry.flow !== 0 && entry.flow === busyFlow
    }

    // A failure that reached the window: the flow's own ends it, and so does any
    // other once the flow's opening turn is over and nothing of it is in flight.
    function releaseBusy(entry: var): void {
        if (ownsBusy(entry) || (busy && !claimOpen() && !flowInFlight()))
            busy = false
    }

    // Runs a handler of `entry` with its flow open, so requests it sends join the flow.
    // Untyped: an exception a page's handler throws travels on as it is, to the log.
    function runHandler(entry, handler, argument) {
        const claimed = ownsBusy(entry)
        const before = busyClaim
        if (claimed)
            busyClaim = entry.flow
        try {
            handler(argument)
        } finally {
            if (claimed && busyClaim === entry.flow)
                busyClaim = before
        }
    }

    function request(command: string, args: var, callback: var, onError: var, onRetry: var): int {
        return send(command, args, callback, onError, onRetry, null)
    }

    function mc(action: string, args: var, callback: var, onError: var, onRetry: var): int {
        return request("minecraft", { action: action, args: args || {} }, callback, onError, onRetry)
    }

    // `owner` (a request scope, or null) hears of every id sent for it, a
    // re-send's too, and of every answer before the handlers run.
    function send(command: string, args: var, callback: var, onError: var, onRetry: var, owner: var): int {
        return sendWith(command, args, callback, onError, onRetry, owner, false)
    }

    // As send, with the request's flags. `keepAnswer`: an object or list answer
    // reaches the callback as the bridge's C++ value, for a caller that hands
    // it on unread (to a model's reader), so no script object is made of it;
    // a null, a single value or a failure come as usual. The core reads the
    // same request either way.
    function sendWith(command: string, args: var, callback: var, onError: var, onRetry: var, owner: var,
                      keepAnswer: bool): int {
        if (!bridge)
            return 0
        // Bridges that know no flags (the tests' fakes) see the call they always did.
        const id = keepAnswer ? bridge.invoke(command, args || {}, true) : bridge.invoke(command, args || {})
        const entry = {
            done: typeof callback === "function" ? callback : noop,
            flow: flowOf(typeof onError === "function"),
            owner: owner,
            retry: function () {
                if (typeof onRetry === "function" && onRetry() === false)
                    return false
                router.sendWith(command, args, callback, onError, onRetry, owner, keepAnswer)
                return true
            }
        }
        if (typeof onError === "function")
            entry.fail = onError
        callbacks[id] = entry
        if (owner)
            owner.sent(id)
        return id
    }

    // A detached id keeps a record that does nothing and cannot be re-sent: its
    // answer reaches no page, yet a manual-download plan still opens the dialog,
    // and the busy flag its flow set is cleared, since the page that would have
    // cleared it no longer hears the answer.
    function detach(id: int): void {
        const entry = callbacks[id]
        if (entry !== undefined)
            callbacks[id] = { done: noop, fail: noop, flow: typeof entry === "function" ? 0 : entry.flow, detached: true }
    }

    // A scope letting go: the page hears nothing more, but a request sent with
    // no failure handler of its own ("open_link", a cancel) still shows its
    // failure in the banner, as it would have had the page stayed.
    // Scopes hold only ids sent for them, whose entries are records.
    function release(id: int): void {
        const entry = callbacks[id]
        if (entry === undefined)
            return
        if (entry.fail !== undefined)
            detach(id)
        else
            callbacks[id] = { done: noop, flow: entry.flow, detached: true }
    }

    function parsePlan(text: string): var {
        try {
            const plan = JSON.parse(text)
            return Values.isMap(plan) ? plan : null
        } catch (e) {
            return null
        }
    }

    function reply(id, value, failure) {
        const entry = callbacks[id]
        // An id the table no longer holds (answered already, or never ours) is
        // dropped, so no caller hears twice and nobody else's reply shows up here.
        if (entry === undefined)
            return
        delete callbacks[id]
        const isRecord = typeof entry !== "function"
        if (isRecord && entry.owner)
            entry.owner.take(id)
        if (isRecord && entry.detached === true && ownsBusy(entry))
            busy = false
        let message = failure ? String(failure) : ""

        if (message.startsWith(manualPrefix)) {
            const plan = parsePlan(message.slice(manualPrefix.length))
            if (plan) {
                const required = t("message.manual.required")
                if (isRecord && entry.fail) {
                    runHandler(entry, entry.fail, required)
                } else {
                    error = required
                    releaseBusy(entry)
                }
                manualDownloadsNeeded(plan, isRecord && entry.retry ? entry.retry : null)
                return
            }
            message = t("message.failed")
        }

        message = prepare(message)
        if (message) {
            if (isRecord && entry.fail) {
                runHandler(entry, entry.fail, message)
            } else {
                error = String(message)
                releaseBusy(entry)
            }
            return
        }

        if (error !== "" && error === t("message.manual.required"))
            error = ""
        if (isRecord)
            runHandler(entry, entry.done, value)
        else
            entry(value)
    }

    function routeEvent(name, payload) {
        let shown = payload
        if (name === "progress" && shown !== undefined && shown !== null)
            shown = translateProgress(shown)
        else if (name === "core_error")
            shown = prepare(shown)

        delivered(name, shown)

        if (name === "progress") {
            progress = Values.isMap(shown) ? shown : {}
        } else if (name === "core_error") {
            if (typeof shown === "string" && shown !== "")
                error = shown
        }
    }

    readonly property Connections bridgeAnswers: Connections {
        target: router.bridge
        function onResponse(id, value, failure) { router.reply(id, value, failure) }
        function onEvent(name, payload) { router.routeEvent(name, payload) }
    }
}
