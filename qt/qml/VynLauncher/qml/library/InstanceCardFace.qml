pragma ComponentBehavior: Bound

import QtQuick

// What the body of a library card and its parts read of their slot, and what
// they ask of it. The slot stays the one owner of this state.
Item {
    // The slot itself, for the drag's source and the focus chain.
    required property Item slot
    required property var store
    required property var instance
    required property string instanceId
    required property int ordinal
    required property real cover
    required property bool listMode
    required property bool composed
    required property string appearance
    required property color tint
    required property bool included
    required property bool selected
    required property bool containsFocus
    required property bool dragging
    required property bool carried
    required property var sharedPack

    signal dragToggled(bool active)
    signal entranceReleased()
    signal openRequested()
}
