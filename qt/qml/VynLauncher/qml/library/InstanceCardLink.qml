pragma ComponentBehavior: Bound

import QtQuick

// What the loaded body of a library card tells its slot: whether the focus is
// inside it, its card surface and its icon place.
QtObject {
    property bool bodyFocus: false
    property Item surface: null
    property Item anchor: null
}
