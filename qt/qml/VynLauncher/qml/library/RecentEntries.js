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

// `model`, the library's InstanceRows when there is one, names the newest
// instances without a pass over the list in script. With the model and no
// list (null), the cards hold the model's own records, made only for them.
function entries(instances, rows, model) {
    const own = instances === null && !!model
    const list = Values.isList(instances) ? instances : (own ? null : [])
    const rowList = Values.isList(rows) ? rows : []

    // The servers first: a handful of rows, keyed by instance and address.
    const servers = Object.create(null)
    const newestServer = Object.create(null)
    for (let i = 0; i < rowList.length; ++i) {
        const row = rowList[i]
        if (!row || row.instanceId === undefined || row.instanceId === null)
            continue
        const id = String(row.instanceId)
        const stamp = number(row.lastPlayed)
        const key = id + "|" + String(row.address)
        if (!servers[key] || stamp > servers[key].stamp)
            servers[key] = { id: id, stamp: stamp, server: row }
        if (!(id in newestServer) || stamp > newestServer[id])
            newestServer[id] = stamp
    }

    const top = []
    const named = Object.create(null)
    if (!fromModel(model, list, newestServer, top, named)) {
        // One pass over the library: the instances the rows name, and the three
        // newest instance cards. Ids are unique in the list.
        walk(list !== null ? list : Values.toList(model.records), newestServer, top, named)
    }
    for (const key in servers) {
        const card = servers[key]
        const instance = named[card.id]
        if (instance)
            insert(top, { instance: instance, stamp: card.stamp, server: card.server })
    }
    return top
}

// The instance card of a record, or null when it has none of its own: no
// stamp, or a server of it played as late or later.
function instanceCard(instance, newestServer) {
    const played = number(instance.lastPlayed)
    const created = number(instance.createdAt)
    const stamp = (played > created ? played : created) * 1000
    const id = String(instance.id)
    if (id in newestServer && newestServer[id] >= stamp)
        return null
    return stamp > 0 ? { instance: instance, stamp: stamp, server: null } : null
}

function walk(list, newestServer, top, named) {
    for (let i = 0; i < list.length; ++i) {
        const instance = list[i]
        if (!instance || instance.id === undefined || instance.id === null)
            continue
        const played = number(instance.lastPlayed)
        const created = number(instance.createdAt)
        const stamp = (played > created ? played : created) * 1000
        const id = String(instance.id)
        if (id in newestServer) {
            if (!(id in named))
                named[id] = instance
            if (newestServer[id] >= stamp)
                continue
        }
        if (stamp <= 0)
            continue
        // Most instances are older than the third card: no card is made for them.
        if (top.length === kept && top[kept - 1].stamp >= stamp)
            continue
        insert(top, { instance: instance, stamp: stamp, server: null })
    }
}

// The same from the model, whose rows are the list's records in its order
// (or, with no list, its own records): false when it cannot tell (no model,
// another list, a stamp script must read).
function fromModel(model, list, newestServer, top, named) {
    // Read for the caller's binding: a new list of the model asks again.
    if (!model || model.revision === undefined || (list !== null && list.length !== model.count))
        return false
    const recordAt = at => list !== null ? list[at] : model.recordAt(at)
    const record = id => {
        const at = model.indexOf(id)
        const instance = at >= 0 ? recordAt(at) : null
        return instance && String(instance.id) === id ? instance : null
    }
    let serverIds = 0
    for (const id in newestServer) {
        serverIds += 1
        const instance = record(id)
        if (instance)
            named[id] = instance
    }
    // An instance whose server card stands for it gives up its place: as many
    // more as there are such instances still leave the newest three.
    const places = model.newest(kept + serverIds)
    if (!Values.isList(places))
        return false
    for (let i = 0; i < places.length && top.length < kept; ++i) {
        const instance = recordAt(places[i])
        if (!instance || instance.id === undefined || instance.id === null
                || model.indexOf(String(instance.id)) !== places[i])
            return resetTo(top, named)
        const card = instanceCard(instance, newestServer)
        if (card)
            insert(top, card)
    }
    return true
}

function resetTo(top, named) {
    top.length = 0
    for (const id in named)
        delete named[id]
    return false
}

function key(entry) {
    const id = String(entry.instance.id)
    return entry.server ? id + "|" + String(entry.server.address) : id
}
