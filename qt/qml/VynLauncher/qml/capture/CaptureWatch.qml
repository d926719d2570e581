pragma ComponentBehavior: Bound

import QtQuick
import QtQml.Models

// What a capture run listens to: the presented frames, the intro's end and
// each surface's word that it has rendered, while the run is active.
Item {
    id: watch

    required property var store
    required property string page
    required property bool active

    signal framePresented()
    signal introEnded()
    // The surface of this rule has rendered; the director pends its pages.
    signal surfaceReady(string rule)
    signal catalogResults()
    signal pageReady()

    // Surfaces whose renderSettled alone makes their pages ready.
    readonly property var renderSettledRules: [
        { surface: "fileDetails", rule: "fileDetails" },
        { surface: "launchInspector", rule: "inspector" },
        { surface: "minecraftNews", rule: "news" },
        { surface: "friendsDialog", rule: "friends" },
        { surface: "packWorkshop", rule: "workshop" },
        { surface: "lanPlay", rule: "lan" },
        { surface: "localServer", rule: "localServer" },
        { surface: "organizer", rule: "organizer" },
        { surface: "vynAccountDialog", rule: "vynAccount" },
        { surface: "communityStats", rule: "community" }
    ]

    visible: false

    // Only a capture run listens; an ordinary start makes none of it.
    Loader {
        active: watch.active
        sourceComponent: Item {
            visible: false

            Instantiator {
                model: watch.renderSettledRules

                Connections {
                    required property var modelData
                    // A surface under its name among the lazy ones, else on the window.
                    readonly property var surface: !watch.active ? null
                        : modelData.surface in watch.store.surfaces ? watch.store.surfaces[modelData.surface]
                        : watch.store[modelData.surface]

                    target: surface ? surface : null
                    ignoreUnknownSignals: true
                    function onRenderSettled() { watch.surfaceReady(modelData.rule) }
                }
            }

            Timer {
                interval: 250
                running: watch.page === "intro-live-skip" && watch.store.launcherIntro.visible && !watch.store.launcherIntro.waiting
                onTriggered: watch.store.launcherIntro.finish()
            }

            Connections {
                target: watch.active ? watch.store : null
                function onFrameSwapped() { watch.framePresented() }
            }
            Connections {
                target: watch.active ? watch.store.launcherIntro : null
                function onFinished() { watch.introEnded() }
            }

            Connections {
                target: watch.active ? watch.store.instanceEditor : null
                ignoreUnknownSignals: true
                function onRenderSettled() {
                    if (watch.page === "icons")
                        watch.store.instanceEditor.showIcons()
                    else
                        watch.surfaceReady("editor")
                }
                function onIconsSettled() {
                    if (watch.page === "icons")
                        watch.surfaceReady("editor")
                }
            }

            Connections {
                target: watch.active ? watch.store.surfaces.importDialog : null
                ignoreUnknownSignals: true
                function onCandidatesChanged() {
                    const dialog = watch.store.surfaces.importDialog
                    if (dialog && dialog.candidates && dialog.candidates.length > 0)
                        watch.surfaceReady("import")
                }
            }
            Connections {
                target: watch.active ? watch.store.surfaces.firstRun : null
                ignoreUnknownSignals: true
                function onRenderSettled() { watch.surfaceReady("firstRun") }
                function onOpened() {
                    if (watch.page === "first-run-language" || !watch.page.startsWith("first-run-"))
                        return
                    Qt.callLater(function () {
                        const dialog = watch.store.surfaces.firstRun
                        if (dialog)
                            dialog.move(watch.page === "first-run-import" ? 1 : 2)
                    })
                }
            }

            Connections {
                target: watch.active ? watch.store.surfaces.assistant : null
                ignoreUnknownSignals: true
                function onRenderSettled() {
                    const assistant = watch.store.surfaces.assistant
                    if (watch.page === "assistant-pack-result" || watch.page === "assistant-pack-changes")
                        assistant.scrollPackResult()
                    else if (watch.page === "assistant-pack-refinement" || watch.page === "ai-logs-evidence")
                        assistant.scrollLogEvidence()
                    watch.surfaceReady(watch.page.startsWith("ai-logs") ? "aiLogs" : "assistant")
                }
            }
            Connections {
                target: watch.active ? watch.store.surfaces.dnaDialog : null
                ignoreUnknownSignals: true
                function onRenderSettled() {
                    watch.store.surfaces.dnaDialog.inspect()
                    watch.surfaceReady("dna")
                }
            }

            Connections {
                target: watch.active ? watch.store.catalog : null
                ignoreUnknownSignals: true
                function onReadyForCapture() { watch.catalogResults() }
                function onSearchingChanged() {
                    if (watch.page === "catalog-loading" && watch.store.catalog.searching === true)
                        watch.pageReady()
                }
                function onQueueChanged() {
                    const queue = watch.store.catalog.queue
                    if (watch.page === "catalog-queue" && queue && queue.length > 0)
                        watch.pageReady()
                }
                function onProjectReadyForCapture() {
                    if (watch.page === "catalog-project")
                        watch.pageReady()
                }
            }
        }
    }
}
