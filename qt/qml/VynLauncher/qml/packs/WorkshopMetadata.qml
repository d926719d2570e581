pragma ComponentBehavior: Bound

import QtQuick
import "StoreValues.js" as Values
import "Workshop.js" as Rules

// Details of the pack's files, asked of the core four at a time. A request
// belongs to the view's generation it was queued in: one queued or answered
// for an older generation is dropped.
QtObject {
    id: details

    required property RequestRouter router
    required property int epoch
    required property bool reviewing

    property var metadata: ({})
    property var metadataPending: ({})
    property var metadataQueue: []
    property int metadataActive: 0
    // Never a new round: an answer in flight frees its slot whatever the
    // generation. The scope only drops them with the dialog.
    readonly property RequestScope requests: RequestScope {
        router: details.router
    }

    // Queued and pending requests are forgotten; those in flight still count.
    function drop(): void {
        metadataQueue = []
        metadataPending = ({})
    }

    function clear(): void {
        metadata = ({})
        drop()
    }

    function load(list: var): void {
        if (reviewing)
            return
        // Read once: a property read per file costs more than the loop itself.
        const queue = metadataQueue.slice()
        const known = metadata
        const pending = metadataPending
        const current = epoch
        for (const file of Values.toList(list)) {
            if (!Values.isMap(file))
                continue
            const key = Rules.fileKey(file)
            if (known[key] !== undefined || pending[key] !== undefined)
                continue
            pending[key] = current
            queue.push({ file: file, key: key, epoch: current })
        }
        metadataQueue = queue
        pump()
    }

    function pump(): var {
        if (!requests.router)
            return
        // The queue is cut once per turn, not once per request: it can hold a whole pack.
        const queue = metadataQueue
        const sent = []
        let taken = 0
        while (metadataActive + sent.length < 4 && taken < queue.length) {
            const item = queue[taken++]
            if (item.epoch === epoch)
                sent.push(item)
        }
        if (taken === 0)
            return
        metadataQueue = queue.slice(taken)
        // Counted before sending, so an answer given at once cannot let a fifth in.
        metadataActive += sent.length
        for (const item of sent) {
            const finish = function (value) { details.finish(item, value) }
            requests.mc("workshop_file_info", { projectId: Rules.text(item.file.projectId), versionId: Rules.text(item.file.versionId) },
                     finish, function () { finish(null) })
        }
    }

    function finish(item: var, value: var): void {
        --metadataActive
        if (metadataPending[item.key] === item.epoch)
            delete metadataPending[item.key]
        if (item.epoch === epoch && value) {
            const copy = Object.assign({}, metadata)
            copy[item.key] = value
            const keys = Object.keys(copy)
            if (keys.length > 256)
                delete copy[keys[0]]
            metadata = copy
        }
        pump()
    }

    function info(file: var): var {
        const found = metadata[Rules.fileKey(file)]
        return Values.isMap(found) ? found : ({})
    }
}
