pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic

// Each tab keeps its own scroll position. The tab's rows are laid out a frame
// or more after the switch: the position is put back once the content is tall
// enough to hold it.
QtObject {
    id: memory

    required property ScrollView view

    property var tabScrolls: ({})
    property real pendingScroll: -1

    function forget(): void {
        tabScrolls = ({})
        pendingScroll = -1
    }

    function leave(tab: var): void {
        const copy = Object.assign({}, tabScrolls)
        copy[tab] = (view.contentItem as Flickable).contentY
        tabScrolls = copy
    }

    function enter(tab: var): void {
        pendingScroll = tabScrolls[tab] === undefined ? 0 : tabScrolls[tab]
    }

    function restore(): void {
        if (pendingScroll < 0)
            return
        const flick = view.contentItem as Flickable
        const room = Math.max(0, view.contentHeight - view.height)
        flick.contentY = Math.min(pendingScroll, room)
        if (room >= pendingScroll)
            pendingScroll = -1
    }

    // Puts the item near the top of the view.
    function reveal(item: var, body: var): void {
        if (!item)
            return
        const flick = view.contentItem as Flickable
        const top = item.mapToItem(body, 0, 0).y - 200
        flick.contentY = Math.max(0, Math.min(top, view.contentHeight - view.height))
    }
}
