pragma ComponentBehavior: Bound

import QtQuick

// Sends frame() after each frame's animations of `window` while one is set, so
// that an open popup follows what it hangs from. Connected by hand: a
// Connections whose target binding fails (its component going while it is
// made) falls back on its parent as the target and warns of a handler with no
// signal.
QtObject {
    id: frames

    property var window: null
    property var followed: null

    signal frame()

    function follow(next: var): void {
        if (followed === next)
            return
        if (followed && followed.afterAnimating)
            followed.afterAnimating.disconnect(frames.frame)
        followed = next && next.afterAnimating ? next : null
        if (followed)
            followed.afterAnimating.connect(frames.frame)
    }

    onWindowChanged: follow(window)
    Component.onDestruction: follow(null)
}
