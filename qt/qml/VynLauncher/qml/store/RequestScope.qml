pragma ComponentBehavior: Bound

import QtQml

// The requests of one page or dialog: sent through the router, counted by
// round, and detached as a whole when the page closes, starts a new round or
// goes away, so a late answer never reaches a page that moved on (a failure
// the page left to the window still reaches the banner).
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
    // The router the pending ids went through: a page handed another store
    // lets them go there, or the old router's answers would still reach it.
    property RequestRouter heldBy: null

    onActiveChanged: if (!active) next()
    onRouterChanged: if (heldBy !== null && heldBy !== router) detachAll()

    // Before its page has a store there is no router: nothing is sent, as
    // when the router has no core.
    function request(command: string, args: var, callback: var, onError: var, onRetry: var): int {
        return requestWith(command, args, callback, onError, onRetry, false)
    }

    // As request, with the request's flags (the router's sendWith).
    function requestWith(command: string, args: var, callback: var, onError: var, onRetry: var, keepAnswer: bool): int {
        if (!router)
            return 0
        return router.sendWith(command, args, callback, onError, onRetry, scope, keepAnswer)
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
        const from = heldBy !== null ? heldBy : router
        if (from)
            from.release(id)
    }

    function detachAll(): void {
        const ids = pending
        const from = heldBy !== null ? heldBy : router
        pending = []
        heldBy = null
        // At teardown the router may already be gone, and its answers with it.
        if (!from)
            return
        for (const id of ids)
            from.release(id)
    }

    // Called by the router.
    function sent(id: int): void {
        heldBy = router
        pending = pending.concat([id])
    }
    function take(id: int): void {
        pending = pending.filter(other => other !== id)
        settled()
    }

    Component.onDestruction: detachAll()
}
