pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The source and target of a migration plan, and how many files are chosen.
RowLayout {
    id: heading

    required property Main store
    required property var plan
    required property string loaderName
    required property int selectedCount

    spacing: 16

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8

        VynText {
            objectName: "ai-migration-title"
            Layout.fillWidth: true
            text: heading.plan && heading.plan.sourceName ? String(heading.plan.sourceName) : ""
            font.pixelSize: 19
            font.weight: 650
            wrapMode: Text.Wrap
        }
        RowLayout {
            spacing: 8

            VynText {
                text: heading.plan && heading.plan.sourceVersion ? String(heading.plan.sourceVersion) : ""
                font.pixelSize: 15
                color: UiTheme.muted
            }
            Glyph { name: "arrow" }
            VynText {
                text: heading.plan && heading.plan.gameVersion ? String(heading.plan.gameVersion) : ""
                font.pixelSize: 15
                color: UiTheme.muted
            }
            Image {
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                source: heading.plan && heading.store ? heading.store.loaderIcon(heading.plan) : ""
                sourceSize: Qt.size(24, 24)
                fillMode: Image.PreserveAspectFit
                smooth: false
            }
            VynText {
                objectName: "ai-migration-loader"
                text: heading.loaderName
                font.pixelSize: 15
                color: UiTheme.muted
            }
        }
    }

    VynText {
        objectName: "ai-migration-count"
        Layout.alignment: Qt.AlignTop
        text: heading.store.t("interface.files") + " " + heading.selectedCount
        font.pixelSize: 19
        font.weight: 650
    }
}
