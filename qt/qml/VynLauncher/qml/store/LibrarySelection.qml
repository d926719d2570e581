pragma ComponentBehavior: Bound

import QtQuick
import Vyn.Native
import "StoreValues.js" as Values

// The library selection: a capped list of instance ids, the selection mode and
// the anchor of range selection.
QtObject {
    id: selection

    // Busy refuses a toggle; the limit's message goes to the window's banner.
    required property RequestRouter requests
    // The rows the library's filters leave, in order.
    required property var visibleRows
    // The library as the core sent it, and the same rows, as models: ids are
    // looked up there, not walked for.
    required property InstanceRows listed
    property InstanceRows shown: null
    // The grid whose cards take focus, else the search field.
    property Item grid: null
    property Item search: null

    property bool selecting: false
    property var ids: []
    property string anchor: ""
    readonly property var selected: selectedInstances(ids, listed ? listed.revision : 0)
    readonly property int limit: 80

    // A plain click, outside selection mode: the instance becomes current.
    signal chosen(var instance)

    // The listed records of the ids, in list order, as of the list's
    // `revision` (passed so that a new list picks them anew).
    function selectedInstances(chosenIds: var, revision: int): var {
        const list = Values.toList(chosenIds)
        // Nothing selected: the list is not looked at.
        if (list.length === 0 || !listed)
            return []
        const places = []
        for (let i = 0; i < list.length; ++i) {
            const at = listed.indexOf(String(list[i]))
            if (at >= 0 && places.indexOf(at) < 0)
                places.push(at)
        }
        places.sort((a, b) => a - b)
        const records = []
        for (let i = 0; i < places.length; ++i)
            records.push(listed.recordAt(places[i]))
        return records
    }

    // A range widens the selection from the anchor to the instance. Without an
    // anchor the click counts as a single toggle and sets it, so the next
    // Shift-click has a fixed end.
    function toggle(instance: var, range: bool): void {
        if (!Values.isMap(instance) || requests.busy)
            return
        const id = String(instance.id)
        const next = Values.toList(ids)
        if (range && anchor !== "") {
            // Ids of the visible rows, in order, from the model when there is one.
            const visible = shown ? shown.ids : Values.toList(visibleRows).map(row => String(row.id))
            const from = shown ? shown.indexOf(anchor) : visible.indexOf(anchor)
            const to = shown ? shown.indexOf(id) : visible.indexOf(id)
            if (from >= 0 && to >= 0) {
                for (let i = Math.min(from, to); i <= Math.max(from, to); ++i) {
                    const rowId = String(visible[i])
                    if (next.indexOf(rowId) < 0)
                        next.push(rowId)
                }
            }
        } else {
            const at = next.indexOf(id)
            if (at >= 0)
                next.splice(at, 1)
            else
                next.push(id)
            anchor = id
        }
        if (next.length > limit) {
            requests.error = requests.t("library.selectionLimit")
            return
        }
        selecting = true
        ids = next
    }

    function choose(instance: var, modifiers: int): void {
        const shift = (modifiers & Qt.ShiftModifier) !== 0
        if (selecting || (modifiers & (Qt.ControlModifier | Qt.MetaModifier)) !== 0 || shift) {
            toggle(instance, shift)
            return
        }
        chosen(instance)
    }

    function selectVisible(): void {
        const count = shown ? shown.count : Values.toList(visibleRows).length
        if (count > limit) {
            requests.error = requests.t("library.selectionLimit")
            return
        }
        selecting = true
        ids = shown ? Values.toList(shown.ids) : Values.toList(visibleRows).map(instance => String(instance.id))
    }

    // The card of an instance among the grid's own children, or those of its
    // content item when it is a view.
    // Untyped: the cards are whatever the page placed there.
    function cardOf(id: string): var {
        if (!grid)
            return null
        const view = grid as Flickable
        const holder = view ? view.contentItem : grid
        for (const card of holder.children) {
            const instanceId = card ? card["instanceId"] : undefined
            if (instanceId !== undefined && instanceId === id)
                return card
        }
        return null
    }

    // Where a move between the grid and an instance page starts: the card's artwork.
    function cardArt(id: string): var {
        const card = cardOf(id)
        const anchor = card ? card["artAnchor"] : undefined
        return anchor ? anchor : null
    }

    function focusAnchor(): void {
        const card = anchor !== "" ? cardOf(anchor) : null
        if (card)
            card.forceActiveFocus()
        else if (search)
            search.forceActiveFocus()
    }
}
