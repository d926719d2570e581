.pragma library

// The search pipeline of the catalogue page: the arguments, the debounce, one
// shared request per key in flight, the result cache and the generation guard
// that keeps late answers off the screen. Every function takes the page first.

const pageSize = 24
const cacheLimit = 24
const freshFor = 600000

// Core lists come as sequence wrappers; the page keeps plain arrays.
function list(value) {
    if (value === undefined || value === null || typeof value === "string")
        return []
    if (Array.isArray(value))
        return value
    return typeof value.length === "number" ? Array.prototype.slice.call(value) : []
}

function args(page) {
    const target = page.target
    const modpack = page.kind === "modpack"
    return {
        source: page.source,
        kind: page.kind,
        query: page.query,
        offset: page.page * pageSize,
        gameVersion: modpack || !target ? "" : String(target.gameVersion || ""),
        loader: modpack || !target ? "" : String(target.loader || ""),
        categories: page.category === "all" ? [] : [page.category],
        sort: page.sort,
        environment: page.environment === "all" ? "" : page.environment,
        openSource: page.openSource
    }
}

function keyOf(record) {
    return JSON.stringify(record)
}

function schedule(page) {
    if (!page.initialized || !page.active)
        return
    page.searchGeneration += 1
    page.debounce.restart()
}

function filtersChanged(page) {
    page.page = 0
    page.resultsScroll = 0
    schedule(page)
}

function resetFilters(page) {
    page.query = ""
    page.category = "all"
    page.environment = "all"
    page.openSource = false
    page.page = 0
    page.resultsScroll = 0
    schedule(page)
}

function searchFor(page, value) {
    page.kind = "mod"
    page.category = "all"
    page.environment = "all"
    page.openSource = false
    page.query = value === undefined || value === null ? "" : String(value)
    page.page = 0
    page.resultsScroll = 0
    schedule(page)
}

function remember(page, key, value) {
    page.cache[key] = { value: value, at: Date.now() }
    const order = page.cacheOrder
    const at = order.indexOf(key)
    if (at >= 0)
        order.splice(at, 1)
    order.push(key)
    while (order.length > cacheLimit)
        delete page.cache[order.shift()]
}

function putOnDisplay(page, value) {
    page.hits = list(value ? value.hits : undefined)
    page.total = value && Number(value.total_hits) > 0 ? Number(value.total_hits) : 0
}

function show(page, expected, key, refresh, value) {
    if (expected !== page.searchGeneration || !page.active)
        return
    putOnDisplay(page, value)
    page.searching = false
    if (refresh || key !== page.displayedSearchKey) {
        page.resultsScroll = 0
        if (page.resultsGrid)
            page.resultsGrid.contentY = 0
    }
    page.displayedSearchKey = key
    page.readyForCapture()
}

function failed(page, expected, message) {
    if (expected !== page.searchGeneration)
        return
    page.searching = false
    page.error = message === undefined || message === null ? "" : String(message)
}

function searchNow(page, refresh) {
    if (!page.active)
        return
    const fresh = refresh === true
    page.debounce.stop()
    const record = args(page)
    const key = keyOf(record)
    page.searchGeneration += 1
    const expected = page.searchGeneration
    page.error = ""
    const entry = page.cache[key]
    if (entry && !fresh) {
        putOnDisplay(page, entry.value)
        if (Date.now() - entry.at < freshFor) {
            show(page, expected, key, false, entry.value)
            return
        }
    }
    if (!entry) {
        page.hits = []
        page.total = 0
    }
    page.searching = true
    const waiter = {
        done: function (value) { show(page, expected, key, fresh, value) },
        fail: function (message) { failed(page, expected, message) }
    }
    const pending = page.pendingSearches
    if (pending[key]) {
        pending[key].push(waiter)
        return
    }
    pending[key] = [waiter]
    if (!page.router) {
        delete pending[key]
        page.searching = false
        return
    }
    const request = Object.assign({}, record, { refresh: fresh })
    page.searchRequests.mc("search", request, function (value) {
        remember(page, key, value)
        const waiters = page.pendingSearches[key] || []
        delete page.pendingSearches[key]
        for (const w of waiters)
            w.done(value)
    }, function (message) {
        const waiters = page.pendingSearches[key] || []
        delete page.pendingSearches[key]
        for (const w of waiters)
            w.fail(message)
    })
}

// Leaving the page: nothing under way may reach the screen (it still fills the
// cache), and the hidden page gives its memory back.
function deactivate(page) {
    page.searchGeneration += 1
    page.searching = false
    page.debounce.stop()
}
