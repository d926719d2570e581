pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "StoreValues.js" as Values

// Two instances side by side: the settings and the files in which they differ.
// The core does the comparing; the dialog asks, waits, filters and cancels.
VynDialog {
    id: dialog

    property Main store
    property var pair: []
    property var result: null
    property bool loading: false
    property bool differencesOnly: true
    property string error: ""
    // Raised with every comparison and every cancel: the scope then drops
    // what was still on its way.
    property alias generation: requests.round
    property string requestToken: ""
    property int requestId: 0

    readonly property var rows: {
        if (!result)
            return []
        const files = Values.toList(result.files)
        return differencesOnly ? files.filter(row => !row || row.status !== "same") : files
    }
    readonly property var settingRows: {
        if (!result)
            return []
        const settings = Values.toList(result.settings)
        return differencesOnly ? settings.filter(row => !row || row.same !== true) : settings
    }

    function show(instances) {
        if (loading)
            return
        pair = Values.toList(instances).slice(0, 2)
        result = null
        error = ""
        differencesOnly = true
        open()
        refresh()
    }

    readonly property RequestScope requests: RequestScope {
        id: requests
        router: dialog.store && dialog.store.requests ? dialog.store.requests : null
        onSettled: {
            dialog.requestId = 0
            dialog.loading = false
        }
    }

    function refresh(): var {
        if (!store || pair.length !== 2 || requestId !== 0 || loading)
            return
        requests.next()
        loading = true
        error = ""
        result = null
        requestToken = Date.now().toString(36) + "-" + Math.random().toString(36).substring(2)
        requestId = requests.mc("library_compare", {
            left: String(pair[0].id), right: String(pair[1].id), token: requestToken
        }, function (value) {
            dialog.result = value || null
        }, function (message) {
            dialog.error = String(message)
        })
    }

    function cancel(): void {
        // Not through the scope: a failed cancel still reaches the banner, also
        // from a dialog that is gone.
        if ((loading || requestId !== 0) && store)
            store.mc("library_compare_cancel", { token: requestToken }, function () {})
        requests.next()
        requestId = 0
        loading = false
    }

    function setting(value: var, key: var): var {
        if (value === "" || value === undefined || value === null)
            return key === "library.javaOverride" ? store.t("library.inherited") : "—"
        return String(value) + (key === "instances.memory" ? " GiB" : "")
    }

    function fileLabel(value: var): string {
        if (!value)
            return "—"
        return String(value.filename || "") + (value.enabled === false ? " — " + store.t("interface.disabled") : "")
    }

    objectName: "instance-comparison"
    title: store.t("library.compare")
    titleGlyph: "mods"
    width: parent ? Math.min(1240, parent.width - 48) : 1240
    height: parent ? Math.min(840, parent.height - 48) : 840

    // A new result or filter starts at the top; the header, which grows with
    // the settings shown, keeps it there until the user scrolls.
    property bool keepAtTop: true
    onResultChanged: keepAtTop = true
    onDifferencesOnlyChanged: keepAtTop = true
    onClosed: cancel()
    Component.onDestruction: cancel()

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 18

        VynText {
            Layout.fillWidth: true
            text: dialog.store.t("library.comparisonScope")
            color: UiTheme.muted
            wrapMode: Text.Wrap
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 20

            Repeater {
                model: dialog.pair

                PanelSurface {
                    id: side
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: 96

                    RowLayout {
                        anchors.fill: parent
                        anchors.margins: 14
                        spacing: 14

                        InstanceArtwork {
                            Layout.preferredWidth: 68
                            Layout.preferredHeight: 68
                            store: dialog.store
                            source: dialog.store ? dialog.store.icon(side.modelData) : ""
                            scene: side.modelData && side.modelData.iconScene ? side.modelData.iconScene : null
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 7
                            VynText {
                                Layout.fillWidth: true
                                text: String(side.modelData.name || "")
                                font.pixelSize: 19
                                font.weight: 650
                                elide: Text.ElideRight
                            }
                            VynText {
                                Layout.fillWidth: true
                                text: String(side.modelData.gameVersion || "") + "  " + String(side.modelData.loader || "")
                                color: UiTheme.muted
                                elide: Text.ElideRight
                            }
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 14

            SettingToggle {
                Layout.fillWidth: true
                label: dialog.store.t("library.differencesOnly")
                value: dialog.differencesOnly
                onRequested: value => dialog.differencesOnly = value
            }
            VynButton {
                objectName: "comparison-refresh"
                glyph: "refresh"
                hint: dialog.store.t("interface.refreshList")
                enabled: !dialog.loading
                onClicked: dialog.refresh()
            }
        }

        VynError {
            objectName: "comparison-error"
            Layout.fillWidth: true
            message: dialog.error
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: dialog.loading

            Row {
                anchors.centerIn: parent
                spacing: 12
                PixelLoader {
                    width: 24
                    height: 24
                    anchors.verticalCenter: parent.verticalCenter
                }
                VynText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: dialog.store.t("common.loading")
                    color: UiTheme.muted
                }
            }
        }

        ListView {
            id: fileList
            objectName: "comparison-files"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !dialog.loading
            spacing: 12
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            reuseItems: true
            model: dialog.loading ? [] : dialog.rows
            ScrollBar.vertical: ScrollBar { policy: fileList.contentHeight > fileList.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }

            onMovementStarted: dialog.keepAtTop = false
            header: Column {
                width: fileList.width
                spacing: 12
                onHeightChanged: {
                    if (dialog.keepAtTop)
                        fileList.positionViewAtBeginning()
                }
                bottomPadding: dialog.result ? 12 : 0

                Repeater {
                    model: dialog.settingRows

                    ControlSurface {
                        id: settingRow
                        required property var modelData
                        width: parent.width
                        inset: true
                        height: settingGrid.implicitHeight + 24

                        GridLayout {
                            id: settingGrid
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.margins: 12
                            columns: 3
                            columnSpacing: 20

                            VynText {
                                Layout.preferredWidth: 180
                                Layout.maximumWidth: 180
                                text: dialog.store.t(String(settingRow.modelData.label || ""))
                                color: UiTheme.muted
                                wrapMode: Text.Wrap
                            }
                            VynText {
                                objectName: "comparison-setting-left"
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                text: dialog.setting(settingRow.modelData.left, settingRow.modelData.label)
                                wrapMode: Text.Wrap
                            }
                            VynText {
                                objectName: "comparison-setting-right"
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                text: dialog.setting(settingRow.modelData.right, settingRow.modelData.label)
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }

                VynText {
                    objectName: "comparison-file-count"
                    visible: dialog.result !== null
                    topPadding: 10
                    text: dialog.store.t("library.fileCount").replace("{count}", String(dialog.rows.length))
                    font.weight: 650
                }
            }

            delegate: PanelSurface {
                id: fileRow
                required property var modelData
                width: fileList.width
                height: fileColumn.implicitHeight + 28

                ColumnLayout {
                    id: fileColumn
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 14
                    spacing: 10

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        VynText {
                            Layout.fillWidth: true
                            text: String(fileRow.modelData.title || "")
                            font.weight: 650
                            wrapMode: Text.Wrap
                        }
                        VynText {
                            objectName: "comparison-file-status"
                            text: dialog.store.t("library.diff." + String(fileRow.modelData.status || ""))
                            color: fileRow.modelData.status === "same" ? UiTheme.muted : UiTheme.accent
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 20
                        VynText {
                            objectName: "comparison-file-left"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            text: dialog.fileLabel(fileRow.modelData.left)
                            color: UiTheme.muted
                            wrapMode: Text.Wrap
                        }
                        VynText {
                            objectName: "comparison-file-right"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            text: dialog.fileLabel(fileRow.modelData.right)
                            color: UiTheme.muted
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }

            footer: Item {
                width: fileList.width
                visible: dialog.result !== null && dialog.rows.length === 0
                height: visible ? noDifferences.implicitHeight : 0

                VynText {
                    id: noDifferences
                    objectName: "comparison-no-differences"
                    width: parent.width
                    text: dialog.store.t("library.noFileDifferences")
                    color: UiTheme.muted
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
