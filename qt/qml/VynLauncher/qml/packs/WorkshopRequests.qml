pragma ComponentBehavior: Bound

import QtQuick
import "StoreValues.js" as Values
import "Workshop.js" as Rules

// The workshop's calls to the core. `epoch` moves whenever the view is another
// (pack, account, closing), `requestRevision` with every newer call; each is
// the round of a scope that detaches what was asked before, so a late answer
// changes nothing.
QtObject {
    id: requests

    // The window's router: the dialog's requests, and its busy flag.
    required property RequestRouter router
    required property string accountId
    // The dialog is shown.
    required property bool active
    required property bool reviewing
    required property bool busy
    required property var pack
    required property var selected
    readonly property bool storeBusy: !!router && router.busy

    property alias epoch: views.round
    property alias requestRevision: polls.round
    readonly property RequestScope views: RequestScope {
        id: views
        router: requests.router
    }
    // The list and pack reads: one at a time, and every answer ends the poll.
    readonly property RequestScope polls: RequestScope {
        id: polls
        router: requests.router
        onSettled: requests.polling = false
    }
    property bool polling: false
    property string operation: ""
    property string error: ""

    signal listed(var rows)
    signal friendsKnown(var friends)
    signal packFetched(var value)
    signal actionDone(string action, var value)
    // Another account: nothing asked for the one before is answered, nothing of it is shown.
    signal accountSwitched()

    // Here rather than on the dialog: a handler there can run before this
    // object's binding has the new account, and the refresh would ask for none.
    onAccountIdChanged: {
        stop()
        accountSwitched()
    }

    // A new generation: whatever is in flight is answered to no one.
    function forget(): void {
        views.next()
        polls.next()
        polling = false
    }

    // The same, and no call is shown running any more.
    function stop(): void {
        forget()
        operation = ""
    }

    function refreshList(): var {
        if (reviewing || !active || busy || accountId === "" || polling || !router)
            return
        const account = accountId
        polls.next()
        polling = true
        polls.mc("workshop_list", {}, function (value) {
            requests.listed(Values.isMap(value) ? Values.toList(value.packs).filter(Values.isMap).map(Rules.rowFrom) : [])
            requests.error = ""
        }, function (text) {
            requests.error = String(text)
        })
        // Friends are the account's own: an answer for someone else is not ours.
        views.request("social", { action: "status", args: {} }, function (value) {
            if (!Values.isMap(value) || !Values.isMap(value.profile) || Rules.text(value.profile.id) !== account)
                return
            requests.friendsKnown(Values.toList(value.friends))
        }, function () {})
    }

    function refreshPack(): var {
        if (reviewing || !pack || !active || busy || polling || !router)
            return
        polls.next()
        polling = true
        polls.mc("workshop_get", { packId: Rules.text(pack.id) }, function (value) {
            requests.error = ""
            requests.packFetched(value)
        }, function (text) {
            requests.error = String(text)
        })
    }

    // The action's own conditions are the caller's; these hold for every action.
    // It belongs to the view: another one detaches it, and the router gives
    // back the busy flag when its answer comes.
    function run(action: var, args: var): void {
        if (reviewing || busy || storeBusy || accountId === "" || !active || !router)
            return
        const expectedEpoch = epoch
        const account = accountId
        const target = router
        polls.next()
        polling = false
        operation = action
        target.busy = true
        error = ""
        const sent = Object.assign({}, selected ? { packId: Rules.text(selected.id) } : {}, args || {})
        const current = function () { return !!requests && requests.epoch === expectedEpoch && requests.accountId === account }
        // A continuation from the manual downloads dialog comes after the
        // answer, so it runs only for the view that asked.
        const retry = function () {
            if (!current() || requests.reviewing || !requests.active || requests.busy || target.busy)
                return false
            requests.operation = action
            target.busy = true
            return true
        }
        views.mc("workshop_" + action, sent, function (value) {
            target.busy = false
            requests.operation = ""
            requests.actionDone(action, value)
        }, function (text) {
            target.busy = false
            requests.operation = ""
            requests.error = String(text)
        }, retry)
    }
}
