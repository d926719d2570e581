pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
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

    property Main store
    property var plan: null
    property var selected: []
    property string filter: "all"
    property bool confirmation: false
    property bool allowMissing: false
    property bool busy: false
    property string error: ""
    property var finished: null

    signal migrated(var instance)

    // A new plan or its withdrawal lets go of what was on its way; the router
    // then gives back the window's busy flag an apply still held. Every answer
    // that reaches the review ends its own hold once nothing else is awaited.
    readonly property RequestScope requests: RequestScope {
        id: requests
        router: review.store ? review.store.requests : null
        onSettled: {
            if (review.busy && !requests.waiting)
                review.settle(false)
        }
    }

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

    function hasPlan(): bool {
        return plan !== null && plan !== undefined
    }

    function storeBusy(): bool {
        return !!store && store.busy === true
    }

    function blocked(): var {
        return busy || storeBusy()
    }

    function reset(): void {
        selected = hasPlan() ? Values.toList(plan.files)
            .filter(entry => Values.isMap(entry) && entry.status !== "missing" && entry.enabled === true)
            .map(entry => entry.key) : []
        filter = "all"
        confirmation = false
        allowMissing = false
        error = ""
        finished = null
    }

    function count(status: var): var {
        return Object.prototype.hasOwnProperty.call(statusCounts, status) ? statusCounts[status] : 0
    }

    function toggle(key: var): void {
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

    function confirmUpdate(): void {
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

    function loaderName(): var {
        return AssistantText.loaderName(Values.isMap(contentPlan) ? contentPlan.loader : "")
    }

    function settle(flag: var): void {
        busy = flag
        if (store)
            store.busy = flag
    }

    function current(expected: var): var {
        return hasPlan() && plan.planId === expected
    }

    function apply(mode: var): var {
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
        requests.mc("migration_apply", {
            planId: expected, mode: mode, selected: Values.toList(selected), allowMissingDependencies: allowMissing
        }, function (value) {
            if (!target.current(expected))
                return
            target.finished = value
            target.migrated(Values.isMap(value) ? value.instance : undefined)
        }, function (message) {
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

    function openBackups(): var {
        if (blocked())
            return
        error = ""
        const target = review
        requests.mc("migration_backups", {}, function () {}, function (message) {
            target.error = String(message)
        })
    }

    function detail(entry: var): var {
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

    function kindGlyph(kind: var): var {
        return kind === "resourcepack" ? "image" : kind === "shader" ? "sun" : kind === "datapack" ? "file" : "mods"
    }

    onPlanChanged: {
        requests.next()
        busy = false
        if (hasPlan())
            reset()
    }
    // The new rows start from the top, once the list has taken them in.
    function scrollToTop(): void {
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

            MigrationHeading {
                Layout.fillWidth: true
                store: review.store
                plan: review.contentPlan
                loaderName: review.loaderName()
                selectedCount: review.selected.length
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
                        readonly property string filterId: modelData.id
                        objectName: "migration-filter-" + filterId
                        implicitHeight: 38
                        leftPadding: 12
                        rightPadding: 12
                        font.pixelSize: 14
                        text: review.store.t(modelData.key)
                              + (filterId === "all" ? review.files.length : review.count(filterId))
                        selected: review.filter === filterId
                        enabled: !review.busy
                        onClicked: review.filter = filterId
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

                delegate: MigrationFileRow {
                    required property int index
                    store: review.store
                    entry: Values.isMap(review.filteredFiles[index]) ? review.filteredFiles[index] : ({})
                    chosen: review.selectedKeys[entry.key] === true
                    detail: review.detail(entry)
                    kindGlyph: review.kindGlyph(entry.kind)
                    width: fileList.width - (fileList.scrolling ? 10 : 0)
                    enabled: !review.busy && !review.storeBusy() && entry.status !== "missing"
                    onClicked: review.toggle(entry.key)
                }
            }

            MigrationNote {
                objectName: "migration-empty"
                visible: review.files.length === 0
                text: review.store.t("interface.thereAreNoModsOrPacksToMigrate")
            }
            MigrationNote { text: review.store.t("interface.worldsAndSettingsWillBeKeptCheckTheirFormat") }
            MigrationNote {
                objectName: "migration-missing-note"
                visible: review.count("missing") > 0
                text: review.store.t("interface.excludedFromContent") + " " + review.count("missing")
                      + review.store.t("interface.originalFilesRemainInTheSourceInstanceOrBackup")
            }

            MigrationError {
                message: review.error
                visible: review.error !== ""
            }

            MigrationConsent {
                objectName: "migration-partial-copy"
                Layout.fillWidth: true
                Layout.topMargin: 6
                Layout.bottomMargin: 6
                store: review.store
                chosen: review.allowMissing
                enabled: !review.busy && !review.storeBusy()
                onClicked: review.setPartial(!review.allowMissing)
            }

            PixelLoader {
                objectName: "migration-busy"
                Layout.topMargin: 14
                visible: review.busy
                active: review.busy
                text: review.store.t("interface.preparingSelectedContent")
            }

            MigrationConfirmation {
                objectName: "migration-confirmation"
                Layout.fillWidth: true
                Layout.topMargin: 4
                visible: review.confirmation && !review.busy
                store: review.store
                busy: review.busy
                storeBusy: review.storeBusy()
                onConfirmed: review.apply("update")
                onCancelled: review.confirmation = false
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

        MigrationFinished {
            objectName: "ai-migration-finished"
            Layout.fillWidth: true
            Layout.margins: 32
            visible: !!review.finished
            store: review.store
            finished: review.finished
            error: review.error
            onBackupsRequested: review.openBackups()
        }
    }
}
