pragma ComponentBehavior: Bound

import QtQuick.Layouts
import VynLauncher

// A muted paragraph of the migration review.
ReviewText {
    Layout.fillWidth: true
    color: UiTheme.muted
    font.pixelSize: 14
    lineHeight: 21.7
}
