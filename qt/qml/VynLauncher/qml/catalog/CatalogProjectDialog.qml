pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import VynLauncher
import "CatalogProject.js" as Project
import "CatalogGrid.js" as Results

// One catalogue project with the versions that fit the target. The body
// exists only while the dialog is open; its state lives on the page.
VynDialog {
    id: projectDialog
    objectName: "catalog-project-review"

    // The catalogue page, untyped: its own type is made of these parts. The
    // parts read most are handed over typed beside it.
    property var page
    property Main store
    property string projectKind: "mod"
    property bool loadingVersions: false
    property string chosenVersion: ""
    property string error: ""
    property bool bodyActive: false
    readonly property bool working: !!page.projectInstallation && page.projectInstallation.status === "downloading"
                                    && page.projectInstallation.dialogGeneration === page.projectGeneration

    title: page.project ? String(page.project.title || "") : ""
    inlineHeading: true
    headerSeparator: false
    closeButtonVisible: false
    busy: working
    width: parent ? Math.min(832, parent.width - 48) : 832
    height: Math.min(parent ? parent.height - 48 : 760, content.item ? (content.item as Item).implicitHeight + 2 : 760)

    onClosed: {
        if (bodyActive)
            page.closeProject()
    }
    onRenderSettled: {
        if (!loadingVersions)
            page.projectReadyForCapture()
    }

    Loader {
        id: content
        objectName: "catalog-project-content"
        anchors.fill: parent
        active: projectDialog.bodyActive
        sourceComponent: ScrollView {
            id: scroll
            readonly property real implicitBody: column.implicitHeight
            implicitHeight: column.implicitHeight
            clip: true
            contentWidth: availableWidth

            ColumnLayout {
                id: column
                width: scroll.availableWidth
                spacing: 0
                readonly property var page: projectDialog.page
                readonly property var project: page.project || ({})
                readonly property var chosen: (page.projectVersions, page.chosenVersion, Project.chosen(page))

                VynText {
                    Layout.fillWidth: true
                    Layout.leftMargin: 27.2
                    Layout.topMargin: 27.2
                    Layout.rightMargin: 65.2
                    Layout.bottomMargin: 25
                    text: projectDialog.title
                    font.pixelSize: 22
                    font.weight: 650
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 30.24
                    wrapMode: Text.Wrap
                }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 27.2
                    Layout.rightMargin: 27.2
                    Layout.bottomMargin: 25
                    spacing: 22

                    ContentImage {
                        Layout.preferredWidth: 80
                        Layout.preferredHeight: 80
                        Layout.alignment: Qt.AlignTop
                        store: projectDialog.store
                        source: Results.iconAddress(column.project)
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        VynText {
                            Layout.fillWidth: true
                            text: String(column.project.author || "")
                            font.pixelSize: 14
                            color: UiTheme.muted
                        }
                        VynText {
                            Layout.fillWidth: true
                            text: String(column.project.description || "")
                            font.pixelSize: 15
                            color: UiTheme.muted
                            wrapMode: Text.Wrap
                        }
                        Flow {
                            Layout.fillWidth: true
                            Layout.topMargin: 16
                            spacing: 6
                            visible: Array.isArray(column.project.categories) && column.project.categories.length > 0
                            Repeater {
                                model: Array.isArray(column.project.categories) ? column.project.categories : []
                                Rectangle {
                                    required property var modelData
                                    readonly property var option: column.page.categoryChoices.find(entry => entry.value === modelData)
                                    width: chip.implicitWidth + 16
                                    height: 28
                                    radius: 5
                                    color: Qt.rgba(1, 1, 1, 0.024)
                                    VynText {
                                        id: chip
                                        anchors.centerIn: parent
                                        text: parent.option ? parent.option.label : String(parent.modelData)
                                        font.pixelSize: 14
                                        color: UiTheme.muted
                                    }
                                }
                            }
                        }
                    }
                }

                RowLayout {
                    id: targetRow
                    Layout.fillWidth: true
                    Layout.leftMargin: 27.2
                    Layout.rightMargin: 27.2
                    Layout.bottomMargin: 20
                    spacing: 12
                    visible: projectDialog.projectKind !== "modpack" && !!column.page.projectTarget
                    readonly property var target: column.page.projectTarget

                    Image {
                        Layout.preferredWidth: 40
                        Layout.preferredHeight: 40
                        source: targetRow.target && projectDialog.store ? projectDialog.store.icon(targetRow.target) : ""
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        VynText {
                            Layout.fillWidth: true
                            text: targetRow.target ? String(targetRow.target.name || "") : ""
                            font.pixelSize: 16
                            font.weight: 600
                            elide: Text.ElideRight
                        }
                        VynText {
                            Layout.fillWidth: true
                            text: targetRow.target ? "Minecraft " + String(targetRow.target.gameVersion || "")
                                                         + " — " + String(targetRow.target.loader || "") : ""
                            font.pixelSize: 15
                            color: UiTheme.muted
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 27.2
                    Layout.rightMargin: 27.2
                    Layout.bottomMargin: 20
                    spacing: 8
                    visible: projectDialog.loadingVersions || projectDialog.error === "" || column.page.projectVersions.length > 0

                    VynText {
                        text: projectDialog.store.t("interface.projectVersion")
                        font.pixelSize: 14
                        color: UiTheme.muted
                    }
                    Choice {
                        objectName: "catalog-project-version"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 48
                        store: projectDialog.store
                        searchable: true
                        label: projectDialog.store.t("interface.projectVersion")
                        value: projectDialog.chosenVersion
                        enabled: !projectDialog.working && !projectDialog.loadingVersions
                        placeholder: projectDialog.loadingVersions ? projectDialog.store.t("interface.searching")
                                                                 : projectDialog.store.t("copy.minecraftLauncher.noCompatibleVersions")
                        options: Project.versionOptions(column.page, column.page.language)
                        onChosen: (value) => column.page.chosenVersion = value
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 27.2
                    Layout.rightMargin: 27.2
                    Layout.topMargin: 20
                    spacing: 8
                    visible: projectDialog.projectKind === "datapack"

                    VynText {
                        text: projectDialog.store.t("interface.installDestination")
                        font.pixelSize: 14
                        color: UiTheme.muted
                    }
                    Choice {
                        objectName: "catalog-project-world"
                        Layout.fillWidth: true
                        store: projectDialog.store
                        label: projectDialog.store.t("interface.targetWorld")
                        value: column.page.world
                        enabled: !projectDialog.working
                        options: [{ value: "", label: projectDialog.store.t("copy.minecraftLauncher.dataPackLibrary") }]
                                 .concat(column.page.worlds.map(name => ({ value: name, label: name })))
                        onChosen: (value) => column.page.world = value
                    }
                }

                VynText {
                    objectName: "catalog-project-summary"
                    Layout.fillWidth: true
                    Layout.leftMargin: 27.2
                    Layout.rightMargin: 27.2
                    Layout.topMargin: 16
                    Layout.bottomMargin: 16
                    visible: projectDialog.projectKind === "modpack" && !!column.chosen
                    text: Project.versionSummary(column.chosen)
                    font.pixelSize: 15
                    color: UiTheme.muted
                    wrapMode: Text.Wrap
                }

                // Unreachable while every listed version counts as downloadable.
                VynText {
                    Layout.fillWidth: true
                    Layout.leftMargin: 27.2
                    Layout.rightMargin: 27.2
                    visible: !projectDialog.loadingVersions && projectDialog.chosenVersion !== ""
                             && !Project.selectedDownloadable(column.page)
                    text: projectDialog.store.t("catalog.authorRestriction")
                    font.pixelSize: 16
                    color: UiTheme.muted
                    wrapMode: Text.Wrap
                }

                VynText {
                    objectName: "catalog-project-empty"
                    Layout.fillWidth: true
                    Layout.leftMargin: 27.2
                    Layout.rightMargin: 27.2
                    Layout.topMargin: 16
                    Layout.bottomMargin: 16
                    visible: !projectDialog.loadingVersions && projectDialog.error === "" && column.page.projectVersions.length === 0
                    text: projectDialog.store.t("interface.noCompatibleVersionsFoundYet")
                    font.pixelSize: 15
                    color: UiTheme.muted
                    wrapMode: Text.Wrap
                }

                VynError {
                    objectName: "catalog-project-error"
                    Layout.fillWidth: true
                    Layout.leftMargin: 27.2
                    Layout.rightMargin: 27.2
                    Layout.bottomMargin: visible ? 16 : 0
                    maximumBodyHeight: 96
                    message: projectDialog.error
                }

                TransferProgress {
                    objectName: "catalog-project-progress"
                    Layout.fillWidth: true
                    Layout.leftMargin: 27.2
                    Layout.rightMargin: 27.2
                    Layout.bottomMargin: 16
                    visible: projectDialog.working
                    value: projectDialog.store && projectDialog.store.progress ? projectDialog.store.progress : ({})
                    cancellable: true
                    enabled: !column.page.projectCancelling
                    onCancelled: column.page.cancelTask()
                }

                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 1
                    color: UiTheme.line
                }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 27.2
                    Layout.rightMargin: 27.2
                    Layout.topMargin: 16
                    Layout.bottomMargin: 16
                    spacing: 11.2

                    Item { Layout.fillWidth: true }

                    VynButton {
                        objectName: "catalog-project-close"
                        Layout.preferredHeight: 48
                        text: projectDialog.store.t("common.close")
                        onClicked: column.page.closeProject()
                    }
                    VynButton {
                        objectName: "catalog-project-queue"
                        Layout.preferredHeight: 48
                        visible: projectDialog.projectKind !== "modpack"
                        glyph: "plus"
                        text: projectDialog.store.t("interface.addToQueue")
                        enabled: (column.page.installed, column.page.queueRows.revision, Project.canQueueProject(column.page))
                        onClicked: Project.queueProject(column.page)
                    }
                    VynButton {
                        objectName: "catalog-project-website"
                        visible: column.project.provider === "curseforge"
                        glyph: "arrow"
                        text: projectDialog.store.t("catalog.authorPage")
                        onClicked: Project.openWebsite(column.project)
                    }
                    VynButton {
                        objectName: "catalog-project-install"
                        readonly property bool installed: (column.page.installed, Project.projectInstalled(column.page))
                        Layout.preferredHeight: 48
                        primary: true
                        glyph: "download"
                        text: installed ? projectDialog.store.t("copy.minecraftLauncher.installed")
                            : projectDialog.working ? projectDialog.store.t("copy.minecraftLauncher.installingPending")
                            : projectDialog.projectKind === "modpack" ? projectDialog.store.t("instances.create")
                            : projectDialog.store.t("ui.install")
                        enabled: (column.page.installed, column.page.projectInstallation, Project.canInstallProject(column.page))
                        onClicked: column.page.installProject()
                    }
                }
            }

            VynButton {
                parent: scroll
                x: scroll.width - width - 14
                y: 14
                width: 36
                height: 36
                glyph: "close"
                hint: projectDialog.store.t("common.close")
                onClicked: projectDialog.page.closeProject()
            }
        }
    }
}
