pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VynLauncher
import "AssistantText.js" as AssistantText
import "StoreValues.js" as Values

// The review of a migration plan: which files carry over to the target and how,
// the player's choice of files, the consent to a copy without unavailable
// dependencies, and the apply as a copy or, after a confirmation, in place.
// The last plan stays on screen, inert, while it fades out; all state is
// cleared once it has gone.
Item {
    id: review

    objectName: "ai-migration-review"

    property var store
    property var plan: null
    property var selected: []
    property string filter: "all"
    property bool confirmation: false
    property bool allowMissing: false
    property bool busy: false
    property string error: ""
    property var finished: null

    signal migrated(var instance)

    readonly property bool retained: presence.retained
    readonly property bool settled: presence.settled
    readonly property var contentPlan: presence.retained ? presence.displayed : null
    readonly property var files: Values.isMap(contentPlan) ? Values.toList(contentPlan.files) : []
    readonly property var filteredFiles: filter === "all" ? files
                                         : files.filter(entry => Values.isMap(entry) && entry.status === filter)
    readonly property var statusCounts: {
        const counts = {}
        for (const entry of files) {
            if (!Values.isMap(entry))
                continue
            const status = String(entry.status)
            counts[status] = (Object.prototype.hasOwnProperty.call(counts, status) ? counts[status] : 0) + 1
        }
        return counts
    }
    // Looked up by every visible row, so a set rather than a scan of `selected`.
    readonly property var selectedKeys: {
        const keys = Object.create(null)
        for (const key of Values.toList(selected))
            keys[key] = true
        return keys
    }

    function hasPlan() {
        return plan !== null && plan !== undefined
    }

    function storeBusy() {
        return !!store && store.busy === true
    }

    function blocked() {
        return busy || storeBusy()
    }

    function reset() {
        selected = hasPlan() ? Values.toList(plan.files)
            .filter(entry => Values.isMap(entry) && entry.status !== "missing" && entry.enabled === true)
            .map(entry => entry.key) : []
        filter = "all"
        confirmation = false
        allowMissing = false
        error = ""
        finished = null
    }

    function count(status) {
        return Object.prototype.hasOwnProperty.call(statusCounts, status) ? statusCounts[status] : 0
    }

    function toggle(key) {
        if (!hasPlan() || blocked())
            return
        if (!files.some(entry => Values.isMap(entry) && entry.key === key && entry.status !== "missing"))
            return
        const list = Values.toList(selected)
        const at = list.indexOf(key)
        if (at < 0)
            list.push(key)
        else
            list.splice(at, 1)
        selected = list
    }

    function confirmUpdate() {
        if (blocked() || allowMissing || !hasPlan())
            return
        confirmation = true
    }

    function setPartial(value) {
        if (!hasPlan() || blocked())
            return
        allowMissing = value
        confirmation = false
    }

    function loaderName() {
        return AssistantText.loaderName(Values.isMap(contentPlan) ? contentPlan.loader : "")
    }

    function settle(flag) {
        busy = flag
        if (store)
            store.busy = flag
    }

    function current(expected) {
        return hasPlan() && plan.planId === expected
    }

    function apply(mode) {
        if (blocked() || !hasPlan())
            return
        if (mode !== "copy" && mode !== "update")
            return
        if (mode === "update" && (!confirmation || allowMissing))
            return
        const expected = plan.planId
        const target = review
        settle(true)
        error = ""
        store.mc("migration_apply", {
            planId: expected, mode: mode, selected: Values.toList(selected), allowMissingDependencies: allowMissing
        }, function (value) {
            target.settle(false)
            if (!target.current(expected))
                return
            target.finished = value
            target.migrated(Values.isMap(value) ? value.instance : undefined)
        }, function (message) {
            target.settle(false)
            if (target.current(expected))
                target.error = String(message)
        }, function () {
            // A retry from the manual-download dialog is an apply of its own:
            // it waits for any other and holds both flags until it is answered.
            if (target.blocked())
                return false
            target.settle(true)
            if (target.current(expected))
                target.error = ""
            return true
        })
    }

    function openBackups() {
        if (blocked())
            return
        error = ""
        const target = review
        store.mc("migration_backups", {}, function () {}, function (message) {
            target.error = String(message)
        })
    }

    function detail(entry) {
        let text
        if (entry.status === "missing")
            text = review.store.t("copy.migrationReview.noCompatibleVersionFound")
        else if (entry.status === "alternative")
            text = review.store.t(entry.sameAuthor === true ? "copy.migrationReview.anotherProjectByTheSameAuthor"
                                                : "copy.migrationReview.suggestedAlternative")
        else
            text = review.store.t("copy.migrationReview.versionPrefix")
        if (entry.status === "exact")
            text += entry.version ? String(entry.version) : review.store.t("copy.migrationReview.available")
        if (entry.enabled === false)
            text += review.store.t("copy.migrationReview.disabledSuffix")
        return text
    }

    function kindGlyph(kind) {
        return kind === "resourcepack" ? "image" : kind === "shader" ? "sun" : kind === "datapack" ? "file" : "mods"
    }

    onPlanChanged: {
        if (hasPlan())
            reset()
    }
    // The new rows start from the top, once the list has taken them in.
    function scrollToTop() {
        fileList.positionViewAtBeginning()
    }

    onFilterChanged: Qt.callLater(scrollToTop)

    implicitHeight: column.implicitHeight
    enabled: hasPlan()
    opacity: presence.alpha
    transform: Translate { y: presence.offset }

    ResultPresence {
        id: presence
        value: review.plan
        onRetainedChanged: {
            if (!retained)
                review.reset()
        }
    }

    ColumnLayout {
        id: column
        width: review.width
        spacing: 16

        ColumnLayout {
            id: body
            objectName: "ai-migration-body"
            Layout.fillWidth: true
            spacing: 14
            visible: review.contentPlan !== null && !review.finished

            RowLayout {
                Layout.fillWidth: true
                spacing: 16

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    VynText {
                        objectName: "ai-migration-title"
                        Layout.fillWidth: true
                        text: review.contentPlan && review.contentPlan.sourceName ? String(review.contentPlan.sourceName) : ""
                        font.pixelSize: 19
                        font.weight: 650
                        wrapMode: Text.Wrap
                    }
                    RowLayout {
                        spacing: 8

                        VynText {
                            text: review.contentPlan && review.contentPlan.sourceVersion ? String(review.contentPlan.sourceVersion) : ""
                            font.pixelSize: 15
                            color: UiTheme.muted
                        }
                        Glyph { name: "arrow" }
                        VynText {
                            text: review.contentPlan && review.contentPlan.gameVersion ? String(review.contentPlan.gameVersion) : ""
                            font.pixelSize: 15
                            color: UiTheme.muted
                        }
                        Image {
                            Layout.preferredWidth: 24
                            Layout.preferredHeight: 24
                            source: review.contentPlan && review.store && typeof review.store.loaderIcon === "function"
                                    ? review.store.loaderIcon(review.contentPlan) : ""
                            sourceSize: Qt.size(24, 24)
                            fillMode: Image.PreserveAspectFit
                            smooth: false
                        }
                        VynText {
                            objectName: "ai-migration-loader"
                            text: review.loaderName()
                            font.pixelSize: 15
                            color: UiTheme.muted
                        }
                    }
                }

                VynText {
                    objectName: "ai-migration-count"
                    Layout.alignment: Qt.AlignTop
                    text: review.store.t("interface.files") + " " + review.selected.length
                    font.pixelSize: 19
                    font.weight: 650
                }
            }

            Flow {
                Layout.fillWidth: true
                Layout.topMargin: 2
                spacing: 6

                Repeater {
                    model: [
                        { id: "all", key: "copy.migrationReview.allPrefix" },
                        { id: "alternative", key: "copy.migrationReview.alternativesPrefix" },
                        { id: "missing", key: "copy.migrationReview.missingPrefix" }
                    ]

                    VynButton {
                        required property var modelData
                        objectName: "migration-filter-" + modelData.id
                        implicitHeight: 38
                        leftPadding: 12
                        rightPadding: 12
                        font.pixelSize: 14
                        text: review.store.t(modelData.key)
                              + (modelData.id === "all" ? review.files.length : review.count(modelData.id))
                        selected: review.filter === modelData.id
                        enabled: !review.busy
                        onClicked: review.filter = modelData.id
                    }
                }
            }

            ListView {
                id: fileList
                objectName: "migration-file-list"
                readonly property bool scrolling: contentHeight > height
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(265, Math.max(count > 0 ? 78 : 0, contentHeight))
                spacing: 6
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                // A count, not the list: the rows read their entry, so no model
                // copy of a long plan is made.
                model: review.filteredFiles.length
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                delegate: AbstractButton {
                    id: row

                    required property int index
                    readonly property var entry: Values.isMap(review.filteredFiles[index]) ? review.filteredFiles[index] : ({})
                    readonly property bool chosen: review.selectedKeys[entry.key] === true
                    readonly property string picture: AssistantText.iconSource(entry.icon)
                    readonly property string name: entry.originalTitle ? String(entry.originalTitle)
                                                   : entry.title ? String(entry.title) : ""

                    objectName: "migration-file-" + entry.key
                    width: fileList.width - (fileList.scrolling ? 10 : 0)
                    padding: 13
                    implicitHeight: rowBody.implicitHeight + 26
                    hoverEnabled: true
                    enabled: !review.busy && !review.storeBusy() && entry.status !== "missing"
                    opacity: enabled ? 1 : 0.7
                    Accessible.role: Accessible.CheckBox
                    Accessible.checkable: true
                    Accessible.checked: chosen
                    Accessible.name: name
                    onClicked: review.toggle(entry.key)

                    HoverHandler { cursorShape: row.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }

                    background: Rectangle {
                        radius: UiTheme.radius(11)
                        color: row.hovered ? UiTheme.hover : UiTheme.base
                        border.width: 1
                        border.color: row.chosen ? UiTheme.mix(UiTheme.line, UiTheme.accent, 0.5) : UiTheme.line
                        Behavior on color {
                            enabled: UiMotion.enabled
                            ColorAnimation { duration: UiMotion.duration(120) }
                        }
                    }

                    contentItem: RowLayout {
                        id: rowBody
                        spacing: 12

                        Item {
                            Layout.preferredWidth: 32
                            Layout.preferredHeight: 32
                            Layout.alignment: Qt.AlignTop

                            ContentImage {
                                anchors.fill: parent
                                visible: row.picture !== ""
                                store: review.store
                                source: row.picture
                            }
                            Rectangle {
                                anchors.fill: parent
                                visible: row.picture === ""
                                radius: UiTheme.radius(8)
                                color: UiTheme.raised

                                Glyph {
                                    objectName: "migration-kind-glyph"
                                    anchors.centerIn: parent
                                    name: review.kindGlyph(row.entry.kind)
                                }
                            }
                        }

                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 5

                            ReviewText {
                                Layout.fillWidth: true
                                text: row.name
                                font.pixelSize: 16
                                font.weight: 650
                                lineHeight: 24
                            }
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 7
                                visible: row.entry.status === "alternative"

                                // The sand of the dark themes reads too pale on white.
                                Glyph { name: "arrow"; color: UiTheme.light ? "#805b10" : "#e4c58b" }
                                ReviewText {
                                    Layout.fillWidth: true
                                    text: row.entry.title ? String(row.entry.title) : ""
                                    color: UiTheme.light ? "#805b10" : "#e4c58b"
                                    font.pixelSize: 15
                                    lineHeight: 22.5
                                }
                            }
                            ReviewText {
                                objectName: "migration-file-detail"
                                Layout.fillWidth: true
                                text: review.detail(row.entry)
                                color: UiTheme.muted
                                font.pixelSize: 14
                                lineHeight: 21
                            }
                        }

                        Glyph {
                            objectName: "migration-file-mark"
                            name: row.chosen ? "check" : row.entry.status === "missing" ? "alert" : "plus"
                            color: row.chosen ? UiTheme.accent : UiTheme.muted
                        }
                    }
                }
            }

            Note {
                objectName: "migration-empty"
                visible: review.files.length === 0
                text: review.store.t("interface.thereAreNoModsOrPacksToMigrate")
            }
            Note { text: review.store.t("interface.worldsAndSettingsWillBeKeptCheckTheirFormat") }
            Note {
                objectName: "migration-missing-note"
                visible: review.count("missing") > 0
                text: review.store.t("interface.excludedFromContent") + " " + review.count("missing")
                      + review.store.t("interface.originalFilesRemainInTheSourceInstanceOrBackup")
            }

            ErrorLine { visible: review.error !== "" }

            AbstractButton {
                id: consent
                objectName: "migration-partial-copy"
                Layout.fillWidth: true
                Layout.topMargin: 6
                Layout.bottomMargin: 6
                padding: 16
                enabled: !review.busy && !review.storeBusy()
                Accessible.role: Accessible.CheckBox
                Accessible.checkable: true
                Accessible.checked: review.allowMissing
                Accessible.name: review.store.t("interface.saveCopyWithoutUnavailableDependencies")
                onClicked: review.setPartial(!review.allowMissing)

                HoverHandler { cursorShape: consent.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }

                background: Rectangle {
                    radius: UiTheme.radius(11)
                    color: Qt.rgba(0.68, 0.51, 0.2, 0.035)
                    border.width: 1
                    border.color: Qt.rgba(0.66, 0.5, 0.23, 0.33)
                }

                contentItem: RowLayout {
                    spacing: 12

                    Rectangle {
                        Layout.preferredWidth: 20
                        Layout.preferredHeight: 20
                        Layout.alignment: Qt.AlignTop
                        radius: 3
                        color: review.allowMissing ? UiTheme.accent : UiTheme.raised
                        border.width: 1
                        border.color: review.allowMissing ? UiTheme.accent : UiTheme.muted

                        Glyph {
                            anchors.centerIn: parent
                            visible: review.allowMissing
                            name: "check"
                            color: UiTheme.accentInk
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 7

                        VynText {
                            Layout.fillWidth: true
                            text: review.store.t("interface.saveCopyWithoutUnavailableDependencies")
                            font.pixelSize: 16
                            font.weight: 650
                            wrapMode: Text.Wrap
                        }
                        ReviewText {
                            Layout.fillWidth: true
                            text: review.store.t("interface.thisCopyMayNotLaunchMissingFilesWillBe")
                            color: UiTheme.muted
                            font.pixelSize: 14
                            lineHeight: 21
                        }
                    }
                }
            }

            PixelLoader {
                objectName: "migration-busy"
                Layout.topMargin: 14
                visible: review.busy
                active: review.busy
                text: review.store.t("interface.preparingSelectedContent")
            }

            Rectangle {
                objectName: "migration-confirmation"
                Layout.fillWidth: true
                Layout.topMargin: 4
                visible: review.confirmation && !review.busy
                implicitHeight: confirmColumn.implicitHeight + 32
                color: "transparent"
                radius: UiTheme.radius(14)
                border.width: 1
                border.color: Qt.rgba(0.89, 0.73, 0.42, 0.31)

                ColumnLayout {
                    id: confirmColumn
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 12

                    VynText {
                        Layout.fillWidth: true
                        text: review.store.t("interface.updateCurrentModpack")
                        font.weight: 650
                        wrapMode: Text.Wrap
                    }
                    Note { text: review.store.t("interface.selectedFilesWillDownloadFirstTheWholeSourceInstance") }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 10

                        VynButton {
                            objectName: "migration-update-confirm"
                            primary: true
                            text: review.store.t("interface.updateWithBackup")
                            enabled: !review.busy && !review.storeBusy()
                            onClicked: review.apply("update")
                        }
                        VynButton {
                            objectName: "migration-update-cancel"
                            text: review.store.t("common.cancel")
                            enabled: !review.busy
                            onClicked: review.confirmation = false
                        }
                    }
                }
            }

            ColumnLayout {
                objectName: "migration-actions"
                Layout.fillWidth: true
                Layout.topMargin: 4
                spacing: 14
                visible: !review.confirmation && !review.busy

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: UiTheme.line
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 10

                    VynButton {
                        objectName: "migration-save-copy"
                        primary: true
                        glyph: "copy"
                        text: review.store.t("interface.saveCopy")
                        enabled: !review.busy && !review.storeBusy()
                        onClicked: review.apply("copy")
                    }
                    VynButton {
                        objectName: "migration-update"
                        glyph: "refresh"
                        text: review.store.t("interface.updateCurrentInstance")
                        enabled: !review.busy && !review.storeBusy() && !review.allowMissing
                        onClicked: review.confirmUpdate()
                    }
                }
            }
        }

        ColumnLayout {
            objectName: "ai-migration-finished"
            readonly property var instance: Values.isMap(review.finished) && Values.isMap(review.finished.instance)
                                            ? review.finished.instance : ({})
            readonly property var warnings: Values.isMap(review.finished) ? Values.toList(review.finished.warnings) : []
            Layout.fillWidth: true
            Layout.margins: 32
            spacing: 14
            visible: !!review.finished

            Glyph {
                Layout.alignment: Qt.AlignHCenter
                name: "check"
                size: 48
                color: "#80d4b3"
            }
            VynText {
                objectName: "migration-finished-name"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: parent.instance.name ? String(parent.instance.name) : ""
                font.pixelSize: 23
                font.weight: 650
                wrapMode: Text.Wrap
            }
            VynText {
                objectName: "migration-finished-subtitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: review.store.t("interface.modpackSavedForMinecraft") + " "
                      + (parent.instance.gameVersion ? String(parent.instance.gameVersion) : "") + "."
                font.pixelSize: 14
                color: UiTheme.muted
                wrapMode: Text.Wrap
            }
            Rectangle {
                id: warningBox
                objectName: "migration-warnings"
                readonly property var warnings: parent.warnings
                Layout.fillWidth: true
                Layout.topMargin: 6
                Layout.bottomMargin: 6
                visible: warnings.length > 0
                implicitHeight: warningColumn.implicitHeight + 36
                color: "transparent"
                radius: UiTheme.radius(12)
                border.width: 1
                border.color: Qt.rgba(0.66, 0.5, 0.23, 0.33)

                ColumnLayout {
                    id: warningColumn
                    x: 18
                    y: 18
                    width: parent.width - 36
                    spacing: 12

                    VynText {
                        Layout.fillWidth: true
                        text: review.store.t("interface.manualReviewNeeded")
                        font.weight: 650
                        wrapMode: Text.Wrap
                    }
                    Repeater {
                        model: warningBox.warnings

                        RowLayout {
                            required property var modelData
                            Layout.fillWidth: true
                            spacing: 10

                            VynText {
                                Layout.alignment: Qt.AlignTop
                                text: "\u2022"
                                color: UiTheme.muted
                                font.pixelSize: 15
                            }
                            ReviewText {
                                objectName: "migration-warning"
                                Layout.fillWidth: true
                                text: parent.modelData === undefined || parent.modelData === null ? "" : String(parent.modelData)
                                color: UiTheme.muted
                                font.pixelSize: 15
                                lineHeight: 24
                            }
                        }
                    }
                    ReviewText {
                        Layout.fillWidth: true
                        text: review.store.t("interface.addCompatibleDependenciesUnderModsAndPacksBeforeLaunching")
                        color: UiTheme.muted
                        font.pixelSize: 15
                        lineHeight: 22.5
                    }
                }
            }
            VynButton {
                objectName: "migration-backups"
                Layout.alignment: Qt.AlignHCenter
                visible: Values.isMap(review.finished) && !!review.finished.backup
                glyph: "folder"
                text: review.store.t("interface.backups")
                onClicked: review.openBackups()
            }
            ErrorLine { visible: review.error !== "" }
        }
    }

    component Note: ReviewText {
        Layout.fillWidth: true
        color: UiTheme.muted
        font.pixelSize: 14
        lineHeight: 21.7
    }

    component ErrorLine: VynText {
        objectName: "migration-error"
        Layout.fillWidth: true
        text: review.error
        color: UiTheme.danger
        font.pixelSize: 16
        wrapMode: Text.Wrap
    }
}
