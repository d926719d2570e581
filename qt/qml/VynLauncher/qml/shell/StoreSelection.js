.pragma library
.import "StoreValues.js" as Values
.import "StoreLibrary.js" as Library

// The library selection: a capped list of instance ids, the selection mode and
// the anchor of range selection.

const limit = 80

function selectedInstances(instances, selection) {
    const ids = Values.toList(selection)
    // Nothing selected: no pass over the library.
    if (ids.length === 0)
        return []
    const chosen = Object.create(null)
    for (const id of ids)
        chosen[id] = true
    return Values.toList(instances).filter(function (instance) {
        return Values.isMap(instance) && chosen[instance.id] === true
    })
}

function indexOfId(rows, id) {
    for (let i = 0; i < rows.length; ++i) {
        if (rows[i].id === id)
            return i
    }
    return -1
}

// A range widens the selection from the anchor to the instance. Without an
// anchor the click counts as a single toggle and sets it, so the next Shift-click
// has a fixed end.
function toggle(store, instance, range) {
    if (!Values.isMap(instance) || store.busy)
        return
    const id = String(instance.id)
    const visible = store.visibleInstances()
    const next = Values.toList(store.librarySelection)
    const anchor = store.librarySelectionAnchor
    if (range && anchor !== "") {
        const from = indexOfId(visible, anchor)
        const to = indexOfId(visible, id)
        if (from >= 0 && to >= 0) {
            for (let i = Math.min(from, to); i <= Math.max(from, to); ++i) {
                const rowId = String(visible[i].id)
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
        store.librarySelectionAnchor = id
    }
    if (next.length > limit) {
        store.error = store.t("library.selectionLimit")
        return
    }
    store.librarySelecting = true
    store.librarySelection = next
}

function choose(store, instance, modifiers) {
    const held = Number(modifiers) || 0
    const shift = (held & Qt.ShiftModifier) !== 0
    if (store.librarySelecting || (held & (Qt.ControlModifier | Qt.MetaModifier)) !== 0 || shift) {
        store.toggleLibraryInstance(instance, shift)
        return
    }
    Library.choose(store, instance)
}

function selectVisible(store) {
    const visible = store.visibleInstances()
    if (visible.length > limit) {
        store.error = store.t("library.selectionLimit")
        return
    }
    store.librarySelecting = true
    store.librarySelection = visible.map(function (instance) { return String(instance.id) })
}

// The cards of the library grid: its own children, or those of its content item
// when it is a view.
function gridCards(store) {
    const grid = store.libraryGrid
    if (!grid)
        return []
    const holder = grid.contentItem ? grid.contentItem : grid
    return Array.prototype.slice.call(holder.children || [])
}

function cardOf(store, id) {
    for (const card of gridCards(store)) {
        if (card && card.instanceId !== undefined && card.instanceId === id)
            return card
    }
    return null
}

function focusAnchor(store) {
    const anchor = store.librarySelectionAnchor
    const card = anchor !== "" ? cardOf(store, anchor) : null
    if (card)
        card.forceActiveFocus()
    else if (store.librarySearch)
        store.librarySearch.forceActiveFocus()
}
