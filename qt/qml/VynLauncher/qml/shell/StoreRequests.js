.pragma library
.import "StoreValues.js" as Values
.import "Plurals.js" as Plurals

// The one road to the core: requests, the table of pending callbacks, the routing
// of replies by id and of pushed events. State lives on the store (the main
// window); these functions take it as their first argument.
//
// Payloads never reach the log here: account codes, keys and tokens pass through.

const manualPrefix = "VYN_MANUAL_DOWNLOAD "

function noop() {}

function translate(store, key) {
    const locale = store.hostEnv.translations
    if (!locale)
        return key
    // Reading the revision ties every binding that translates to language changes.
    void locale.revision
    return locale.text(key)
}

// The text of a key for a count: the language's plural form when the
// catalogue gives forms, with every "{count}" filled in. `shown` is the count
// as the page writes it ("1,234"); the form still comes from the number.
function translateCount(store, key, count, shown) {
    const locale = store.hostEnv.translations
    if (!locale)
        return key
    void locale.revision
    shown = shown === undefined || shown === null ? String(count) : String(shown)
    const message = Plurals.form(locale.message(key), locale.language, count)
    return (message === "" ? key : message).replace(/\{count\}/g, () => shown)
}

// Characters a text from the core keeps once it is ready to be shown (the
// bridge bounds the raw texts the same way; a translation may grow them).
const shownLimit = 400

// The text when it fits; else its whole lines that fit and a line "…", or the
// start of a first line that alone is too long.
function boundShown(value) {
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
function prepare(store, value) {
    return boundShown(store.kit.messages.text(value, store.t))
}

function translateProgress(store, payload) {
    const copy = {}
    if (!Values.isMap(payload))
        return copy
    for (const key in payload)
        copy[key] = payload[key]
    for (const field of ["stage", "detail", "error"]) {
        if (field in copy)
            copy[field] = prepare(store, copy[field])
    }
    return copy
}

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
function busyChanged(store) {
    if (store.busy) {
        store.busyFlow += 1
        store.busyClaim = store.busyFlow
        Qt.callLater(store.releaseBusyClaim)
    } else {
        store.busyClaim = 0
    }
}

function releaseBusyClaim(store) {
    store.busyClaim = 0
}

function claimOpen(store) {
    return store.busy && store.busyClaim === store.busyFlow
}

// Whether a request of the current flow is still waiting for its answer.
function flowInFlight(store) {
    for (const id in store.callbacks) {
        const entry = store.callbacks[id]
        if (typeof entry !== "function" && entry.flow === store.busyFlow)
            return true
    }
    return false
}

function flowOf(store, handled) {
    if (!store.busy)
        return 0
    if (claimOpen(store) || (!handled && !flowInFlight(store)))
        return store.busyFlow
    return 0
}

function ownsBusy(store, entry) {
    return store.busy && entry !== undefined && typeof entry !== "function"
        && entry.flow !== 0 && entry.flow === store.busyFlow
}

// A failure that reached the window: the flow's own ends it, and so does any
// other once the flow's opening turn is over and nothing of it is in flight.
function releaseBusy(store, entry) {
    if (ownsBusy(store, entry) || (store.busy && !claimOpen(store) && !flowInFlight(store)))
        store.busy = false
}

// Runs a handler of `entry` with its flow open, so requests it sends join the flow.
function runHandler(store, entry, handler, argument) {
    const claimed = ownsBusy(store, entry)
    const before = store.busyClaim
    if (claimed)
        store.busyClaim = entry.flow
    try {
        handler(argument)
    } finally {
        if (claimed && store.busyClaim === entry.flow)
            store.busyClaim = before
    }
}

function request(store, command, args, callback, onError, onRetry) {
    const bridge = store.hostEnv.bridge
    if (!bridge)
        return 0
    const id = bridge.invoke(command, args || {})
    const entry = {
        done: typeof callback === "function" ? callback : noop,
        flow: flowOf(store, typeof onError === "function"),
        retry: function () {
            if (typeof onRetry === "function" && onRetry() === false)
                return false
            request(store, command, args, callback, onError, onRetry)
            return true
        }
    }
    if (typeof onError === "function")
        entry.fail = onError
    store.callbacks[id] = entry
    return id
}

function mc(store, action, args, callback, onError, onRetry) {
    return request(store, "minecraft", { action: action, args: args || {} }, callback, onError, onRetry)
}

// A detached id keeps a record that does nothing and cannot be re-sent: its
// answer reaches no page, yet a manual-download plan still opens the dialog.
function detach(store, id) {
    if (store.callbacks[id] !== undefined)
        store.callbacks[id] = { done: noop, fail: noop, flow: 0 }
}

function parsePlan(text) {
    try {
        const plan = JSON.parse(text)
        return Values.isMap(plan) ? plan : null
    } catch (e) {
        return null
    }
}

function reply(store, id, value, error) {
    const entry = store.callbacks[id]
    // An id the store no longer holds (detached, answered already, or never ours)
    // is dropped, so no caller hears twice and nobody else's reply shows up here.
    if (entry === undefined)
        return
    delete store.callbacks[id]
    const isRecord = typeof entry !== "function"
    let message = error ? String(error) : ""

    if (message.startsWith(manualPrefix)) {
        const plan = parsePlan(message.slice(manualPrefix.length))
        if (plan) {
            const required = store.t("message.manual.required")
            if (isRecord && entry.fail) {
                runHandler(store, entry, entry.fail, required)
            } else {
                store.error = required
                releaseBusy(store, entry)
            }
            store.showManualDownloads(plan, isRecord && entry.retry ? entry.retry : null)
            return
        }
        message = store.t("message.failed")
    }

    message = prepare(store, message)
    if (message) {
        if (isRecord && entry.fail) {
            runHandler(store, entry, entry.fail, message)
        } else {
            store.error = String(message)
            releaseBusy(store, entry)
        }
        return
    }

    if (store.error !== "" && store.error === store.t("message.manual.required"))
        store.error = ""
    if (isRecord)
        runHandler(store, entry, entry.done, value)
    else
        entry(value)
}

function routeEvent(store, name, payload) {
    if (name === "progress" && payload !== undefined && payload !== null)
        payload = translateProgress(store, payload)
    else if (name === "core_error")
        payload = prepare(store, payload)

    if (store.friendNotifications)
        store.friendNotifications.event(name, payload)
    if (store.friendsDialog && Values.isMap(payload))
        store.friendsDialog.event(name, payload)

    if (name === "game") {
        store.refreshClients()
        store.followSession()
        const stopped = store.running && !payload
        store.running = !!payload
        if (stopped && store.launcherMode === "vyn" && store.vynMode) {
            store.vynMode.refreshContext()
            store.vynMode.refreshStats(true)
        }
    } else if (name === "progress") {
        store.progress = Values.isMap(payload) ? payload : {}
    } else if (name === "core_error") {
        if (typeof payload === "string" && payload !== "")
            store.error = payload
    }
}
