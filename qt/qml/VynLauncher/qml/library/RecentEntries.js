.pragma library
.import "StoreValues.js" as Values

// The quick-launch cards: instances played or created lately and servers joined
// lately, newest first, at most three. One pass over the instances keeps only
// the three best, so a large library costs no sort.
//
// Instance times are seconds since the epoch, server rows' times milliseconds;
// cards carry milliseconds.

const kept = 3

function number(value) {
    const n = Number(value)
    return Number.isFinite(n) && n > 0 ? n : 0
}

// Newest first; of two equal stamps the server card leads.
function before(a, b) {
    if (a.stamp !== b.stamp)
        return a.stamp > b.stamp
    return a.server !== null && b.server === null
}

function insert(top, card) {
    let at = top.length
    while (at > 0 && before(card, top[at - 1]))
        at -= 1
    if (at >= kept)
        return
    top.splice(at, 0, card)
    if (top.length > kept)
        top.pop()
}

function entries(instances, rows) {
    const list = Values.toList(instances)
    const byId = Object.create(null)
    for (const instance of list) {
        if (instance && instance.id !== undefined && instance.id !== null && !(String(instance.id) in byId))
            byId[String(instance.id)] = instance
    }

    // The newest row of each instance and address, and each instance's newest server stamp.
    const servers = Object.create(null)
    const newestServer = Object.create(null)
    for (const row of Values.toList(rows)) {
        if (!row || row.instanceId === undefined || row.instanceId === null)
            continue
        const id = String(row.instanceId)
        const instance = byId[id]
        if (!instance)
            continue
        const stamp = number(row.lastPlayed)
        const key = id + "|" + String(row.address)
        if (!servers[key] || stamp > servers[key].stamp)
            servers[key] = { instance: instance, stamp: stamp, server: row }
        if (!(id in newestServer) || stamp > newestServer[id])
            newestServer[id] = stamp
    }

    const top = []
    for (const key in servers)
        insert(top, servers[key])
    const seen = Object.create(null)
    for (const instance of list) {
        if (!instance || instance.id === undefined || instance.id === null)
            continue
        const id = String(instance.id)
        if (seen[id])
            continue
        seen[id] = true
        const stamp = Math.max(number(instance.lastPlayed), number(instance.createdAt)) * 1000
        if (stamp <= 0 || (id in newestServer && newestServer[id] >= stamp))
            continue
        insert(top, { instance: instance, stamp: stamp, server: null })
    }
    return top
}

function key(entry) {
    const id = String(entry.instance.id)
    return entry.server ? id + "|" + String(entry.server.address) : id
}
