pragma ComponentBehavior: Bound

import QtQml

// Web pictures and skins come from the core; these caches sit in front of its
// commands. Concurrent asks for one key share a fetch, answers are kept first
// in, first out, and failures answer with a fallback. The maps and lists are
// changed in place: nothing binds to them.
QtObject {
    id: caches

    required property RequestRouter requests
    // The folder of the bundled pictures the fallbacks name.
    required property string assets

    readonly property int iconsKept: 80
    readonly property int iconsInFlight: 4
    readonly property int iconsWaiting: 128
    readonly property int avatarsKept: 64
    readonly property int avatarsInFlight: 4
    readonly property int skinsKept: 16

    property var contentIconCache: Object.create(null)
    property var contentIconOrder: []
    property var contentIconWaiting: Object.create(null)
    property var contentIconQueue: []
    property int contentIconActive: 0
    property var friendAvatarCache: Object.create(null)
    property var friendAvatarOrder: []
    property var friendAvatarWaiting: Object.create(null)
    property var friendAvatarQueue: []
    property int friendAvatarActive: 0
    property var skinCache: Object.create(null)
    property var skinOrder: []
    property var skinCallbacks: Object.create(null)

    function takeWaiters(waiting: var, key: string): var {
        const waiters = waiting[key] || []
        delete waiting[key]
        return waiters
    }

    function remember(cache: var, order: var, key: string, value: var, limit: int): void {
        if (!(key in cache))
            order.push(key)
        cache[key] = value
        while (order.length > limit)
            delete cache[order.shift()]
    }

    // Content icons: at most 4 fetches at once and 128 waiting for a slot.
    function loadContentIcon(url: string, done: var): void {
        const cached = contentIconCache[url]
        if (cached) {
            done(cached)
            return
        }
        const waiting = contentIconWaiting
        if (waiting[url]) {
            waiting[url].push(done)
            return
        }
        if (contentIconQueue.length >= iconsWaiting) {
            done(assets + "minecraft.svg")
            return
        }
        waiting[url] = [done]
        contentIconQueue.push(url)
        pumpContentIcons()
    }

    function pumpContentIcons(): void {
        while (contentIconActive < iconsInFlight && contentIconQueue.length > 0) {
            const url = contentIconQueue.shift()
            contentIconActive += 1
            const finish = function (value) {
                const waiters = caches.takeWaiters(caches.contentIconWaiting, url)
                caches.contentIconActive -= 1
                for (const waiter of waiters)
                    waiter(value)
                caches.pumpContentIcons()
            }
            requests.mc("icon", { url: url }, function (value) {
                caches.remember(caches.contentIconCache, caches.contentIconOrder, url, value, caches.iconsKept)
                finish(value)
            }, function () {
                finish(caches.assets + "minecraft.svg")
            })
        }
    }

    // Friends' avatars: only secure addresses go to the core, through the same
    // kind of queue as the icons, so a long friends list never floods the bridge.
    function loadFriendAvatar(url: var, done: var): void {
        const address = typeof url === "string" ? url : ""
        const cached = friendAvatarCache[address]
        if (cached) {
            done(cached)
            return
        }
        if (!address.startsWith("https://")) {
            done("")
            return
        }
        const waiting = friendAvatarWaiting
        if (waiting[address]) {
            waiting[address].push(done)
            return
        }
        waiting[address] = [done]
        friendAvatarQueue.push(address)
        pumpFriendAvatars()
    }

    function pumpFriendAvatars(): void {
        while (friendAvatarActive < avatarsInFlight && friendAvatarQueue.length > 0) {
            const url = friendAvatarQueue.shift()
            friendAvatarActive += 1
            const finish = function (value) {
                const source = typeof value === "string" ? value : ""
                const waiters = caches.takeWaiters(caches.friendAvatarWaiting, url)
                if (source)
                    caches.remember(caches.friendAvatarCache, caches.friendAvatarOrder, url, source, caches.avatarsKept)
                caches.friendAvatarActive -= 1
                for (const waiter of waiters)
                    waiter(source)
                caches.pumpFriendAvatars()
            }
            requests.request("social", { action: "avatar", args: { url: url } }, finish, function () {
                finish("")
            })
        }
    }

    // Player skins for the heads.
    function loadHead(name: var, done: var): void {
        const player = name === undefined || name === null ? "" : String(name)
        const cached = skinCache[player]
        if (cached) {
            done(cached)
            return
        }
        const waiting = skinCallbacks
        if (waiting[player]) {
            waiting[player].push(done)
            return
        }
        waiting[player] = [done]
        requests.request("skin", { name: player }, function (value) {
            // No data is the core's way of saying "the default skin".
            const data = value !== null && typeof value === "object" && value.data ? String(value.data) : ""
            if (data)
                caches.remember(caches.skinCache, caches.skinOrder, player, data, caches.skinsKept)
            const answer = data || caches.assets + "skin.png"
            for (const waiter of caches.takeWaiters(caches.skinCallbacks, player))
                waiter(answer)
        }, function () {
            const fallback = caches.assets + "skin.png"
            for (const waiter of caches.takeWaiters(caches.skinCallbacks, player))
                waiter(fallback)
        })
    }
}
