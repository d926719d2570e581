.pragma library

// Web pictures and skins come from the core; these caches sit in front of its
// commands. Concurrent asks for one key share a fetch, answers are kept first in,
// first out, and failures answer with a fallback. The maps and lists are changed
// in place: nothing binds to them.

const iconsKept = 80
const iconsInFlight = 4
const iconsWaiting = 128
const avatarsKept = 64
const avatarsInFlight = 4
const skinsKept = 16

function asset(store, name) {
    const bridge = store.hostEnv.bridge
    return (bridge && bridge.assets ? String(bridge.assets) : "") + name
}

function takeWaiters(waiting, key) {
    const waiters = waiting[key] || []
    delete waiting[key]
    return waiters
}

function remember(cache, order, key, value, limit) {
    if (!(key in cache))
        order.push(key)
    cache[key] = value
    while (order.length > limit)
        delete cache[order.shift()]
}

// Content icons: at most 4 fetches at once and 128 waiting for a slot.
function loadContentIcon(store, url, done) {
    const cached = store.contentIconCache[url]
    if (cached) {
        done(cached)
        return
    }
    const waiting = store.contentIconWaiting
    if (waiting[url]) {
        waiting[url].push(done)
        return
    }
    if (store.contentIconQueue.length >= iconsWaiting) {
        done(asset(store, "minecraft.svg"))
        return
    }
    waiting[url] = [done]
    store.contentIconQueue.push(url)
    pumpContentIcons(store)
}

function pumpContentIcons(store) {
    while (store.contentIconActive < iconsInFlight && store.contentIconQueue.length > 0) {
        const url = store.contentIconQueue.shift()
        store.contentIconActive += 1
        const finish = function (value) {
            const waiters = takeWaiters(store.contentIconWaiting, url)
            store.contentIconActive -= 1
            for (const waiter of waiters)
                waiter(value)
            pumpContentIcons(store)
        }
        store.mc("icon", { url: url }, function (value) {
            remember(store.contentIconCache, store.contentIconOrder, url, value, iconsKept)
            finish(value)
        }, function () {
            finish(asset(store, "minecraft.svg"))
        })
    }
}

// Friends' avatars: only secure addresses go to the core, through the same kind
// of queue as the icons, so a long friends list never floods the bridge.
function loadFriendAvatar(store, url, done) {
    const address = typeof url === "string" ? url : ""
    const cached = store.friendAvatarCache[address]
    if (cached) {
        done(cached)
        return
    }
    if (!address.startsWith("https://")) {
        done("")
        return
    }
    const waiting = store.friendAvatarWaiting
    if (waiting[address]) {
        waiting[address].push(done)
        return
    }
    waiting[address] = [done]
    store.friendAvatarQueue.push(address)
    pumpFriendAvatars(store)
}

function pumpFriendAvatars(store) {
    while (store.friendAvatarActive < avatarsInFlight && store.friendAvatarQueue.length > 0) {
        const url = store.friendAvatarQueue.shift()
        store.friendAvatarActive += 1
        const finish = function (value) {
            const source = typeof value === "string" ? value : ""
            const waiters = takeWaiters(store.friendAvatarWaiting, url)
            if (source)
                remember(store.friendAvatarCache, store.friendAvatarOrder, url, source, avatarsKept)
            store.friendAvatarActive -= 1
            for (const waiter of waiters)
                waiter(source)
            pumpFriendAvatars(store)
        }
        store.request("social", { action: "avatar", args: { url: url } }, finish, function () {
            finish("")
        })
    }
}

// Player skins for the heads.
function loadHead(store, name, done) {
    const player = name === undefined || name === null ? "" : String(name)
    const cached = store.skinCache[player]
    if (cached) {
        done(cached)
        return
    }
    const waiting = store.skinCallbacks
    if (waiting[player]) {
        waiting[player].push(done)
        return
    }
    waiting[player] = [done]
    store.request("skin", { name: player }, function (value) {
        // No data is the core's way of saying "the default skin".
        const data = value !== null && typeof value === "object" && value.data ? String(value.data) : ""
        if (data)
            remember(store.skinCache, store.skinOrder, player, data, skinsKept)
        const answer = data || asset(store, "skin.png")
        for (const waiter of takeWaiters(store.skinCallbacks, player))
            waiter(answer)
    }, function () {
        const fallback = asset(store, "skin.png")
        for (const waiter of takeWaiters(store.skinCallbacks, player))
            waiter(fallback)
    })
}
