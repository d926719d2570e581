pragma ComponentBehavior: Bound

import QtQml

// The requests of one page or dialog: sent through the router, counted by
// round, and detached as a whole when the page closes, starts a new round or
// goes away, so a late answer never reaches a page that moved on.
QtObject {
    id: scope

    required property RequestRouter router
    // While false nothing is in flight: turning false detaches what was.
    property bool active: true
    // Raised by every new round and on closing; pages that keep a counter of
    // their own alias it here.
    property int round: 0
    // Raised by every answer that still reaches the page, success or failure,
    // before its handler runs (clearing a page's busy flag, say).
    signal settled()
    // Ids sent and not yet answered nor detached.
    property var pending: []
    readonly property bool waiting: pending.length > 0

    onActiveChanged: if (!active) next()

    // Before its page has a store there is no router: nothing is sent, as
    // when the router has no core.
    function request(command: string, args: var, callback: var, onError: var, onRetry: var): int {
        if (!router)
            return 0
        return router.send(command, args, callback, onError, onRetry, scope)
    }

    function mc(action: string, args: var, callback: var, onError: var, onRetry: var): int {
        return request("minecraft", { action: action, args: args || {} }, callback, onError, onRetry)
    }

    // Drops every answer still awaited and starts a new round; returns it.
    function next(): int {
        detachAll()
        round += 1
        return round
    }

    function detach(id: int): void {
        if (pending.indexOf(id) < 0)
            return
        pending = pending.filter(other => other !== id)
        router.detach(id)
    }

    function detachAll(): void {
        const ids = pending
        pending = []
        // At teardown the router may already be gone, and its answers with it.
        if (!router)
            return
        for (const id of ids)
            router.detach(id)
    }

    // Called by the router.
    function sent(id: int): void { pending = pending.concat([id]) }
    function take(id: int): void {
        pending = pending.filter(other => other !== id)
        settled()
    }

    Component.onDestruction: detachAll()
}
