pragma ComponentBehavior: Bound

import QtQml
import Vyn.Native
import "StoreValues.js" as Values

// Order, pins, groups and deletions of the library, and the one level of undo.
// The core carries out every change; the list on screen changes only with its
// answer, which leaves as a signal for the library to take.
QtObject {
    id: order

    required property RequestRouter requests
    // The library as the core sent it, keyed by id.
    required property InstanceRows listed
    // Patches without ids of their own apply to the selection.
    required property LibrarySelection selection

    // The last change that can be undone, or null.
    property var undoState: null
    property bool undoBusy: false
    property string undoError: ""

    // A whole new list in the core's order (a move).
    signal listArrived(var rows)
    // Changed rows of the list (a patch, an undone patch or move).
    signal rowsArrived(var rows)
    // An instance went to the recovery bin.
    signal removed(string id)
    // An undone deletion brought this instance back.
    signal restored(var instance)
    // An undone group move: the list is read again with this instance current.
    signal regrouped(var id)

    // The undo command of each kind of record. A kind not listed here is not
    // sent anywhere: nobody knows what would undo it.
    readonly property var undoActions: ({
        deleted: "recovery_restore",
        group: "recovery_group",
        metadata: "library_undo",
        order: "reorder"
    })

    function pinned(instance: var): bool {
        return Values.isMap(instance) && instance.pinned === true
    }

    function groupOf(instance: var): string {
        return Values.isMap(instance) && instance.group ? String(instance.group) : ""
    }

    function rememberUndo(value: var): void {
        undoState = value
        undoError = ""
    }

    function failed(message: string): void {
        requests.busy = false
        requests.error = message
    }

    function patchLibrary(field: string, value: var, ids: var): void {
        if (requests.busy || requests.running)
            return
        const targets = ids !== undefined && ids !== null ? Values.toList(ids) : Values.toList(selection.ids)
        if (targets.length === 0)
            return
        requests.busy = true
        requests.mc("library_patch", { ids: targets, field: field, value: value }, function (answer) {
            order.requests.busy = false
            const result = Values.isMap(answer) ? answer : {}
            order.rowsArrived(result.instances)
            if (Number(result.count) > 0)
                order.rememberUndo({ kind: result.kind, field: result.field, changes: result.changes, count: result.count })
        }, message => order.failed(message))
    }

    // The place of an id in the whole list, -1 when it is not listed.
    function indexOfId(id: var): int {
        return typeof id === "string" && listed ? listed.indexOf(id) : -1
    }

    // The instance with this id and the one `direction` places further in the
    // whole list (filters do not count), or null when either is missing.
    function pair(id: var, direction: real): var {
        const at = indexOfId(id)
        const other = at + (direction < 0 ? -1 : 1)
        if (at < 0 || other < 0 || other >= listed.count)
            return null
        return { instance: listed.recordAt(at), neighbour: listed.recordAt(other) }
    }

    function canMoveRelative(id: var, direction: real): bool {
        const found = pair(id, direction)
        return found !== null && pinned(found.instance) === pinned(found.neighbour)
    }

    function moveRelative(id: var, direction: real): void {
        if (canMoveRelative(id, direction))
            moveInstance(id, pair(id, direction).neighbour.id)
    }

    function moveInstance(source: var, target: var): void {
        if (requests.busy || source === target)
            return
        const from = indexOfId(source)
        const to = indexOfId(target)
        // Pinned and unpinned instances never change places.
        if (from < 0 || to < 0 || pinned(listed.recordAt(from)) !== pinned(listed.recordAt(to)))
            return
        const before = Values.toList(listed.ids)
        const ids = before.slice()
        const moved = listed.recordAt(from)
        ids.splice(from, 1)
        ids.splice(to, 0, String(source))
        requests.busy = true
        requests.mc("reorder", { ids: ids }, function (answer) {
            order.listArrived(answer)
            order.requests.busy = false
            order.rememberUndo({ kind: "order", ids: before, name: String(moved.name || "") })
        }, message => order.failed(message))
    }

    function rememberGroupMove(instance: var, group: var): void {
        if (!Values.isMap(instance))
            return
        const saved = groupOf(instance)
        const previous = group ? String(group) : ""
        if (saved === previous)
            return
        rememberUndo({ kind: "group", id: String(instance.id), name: String(instance.name || ""),
                       group: previous, expected: saved })
    }

    function removeInstance(instance: var): void {
        if (!Values.isMap(instance) || requests.busy || requests.running)
            return
        const id = String(instance.id)
        requests.busy = true
        requests.mc("delete_with_undo", { id: id }, function (receipt) {
            order.requests.busy = false
            order.rememberUndo(receipt)
            order.removed(id)
        }, message => order.failed(message))
    }

    function undoLast(): void {
        const record = undoState
        if (!Values.isMap(record) || undoBusy || requests.busy || requests.running)
            return
        const kind = String(record.kind)
        if (!Object.prototype.hasOwnProperty.call(undoActions, kind)) {
            undoError = requests.t("message.failed")
            return
        }
        undoBusy = true
        requests.busy = true
        undoError = ""
        requests.mc(undoActions[kind], record, function (answer) {
            order.requests.busy = false
            order.undoBusy = false
            if (order.undoState === record)
                order.undoState = null
            if (kind === "deleted")
                order.restored(answer)
            else if (kind === "group")
                order.regrouped(Values.isMap(answer) ? String(answer.id) : undefined)
            else
                order.rowsArrived(answer)
        }, function (message) {
            order.requests.busy = false
            order.undoBusy = false
            order.undoError = String(message)
        })
    }
}
