pragma ComponentBehavior: Bound

import QtQuick

// A page of the account menu, padded like the other popups; the account rows
// span the menu.
Column {
    x: 12
    width: parent ? parent.width - 24 : 0
    topPadding: 8
    bottomPadding: 8
}
