pragma ComponentBehavior: Bound

import QtQml
import "StoreValues.js" as Values

// What the store carries out for the assistant: single mod changes proposed by
// a game-log analysis, and plans that become an instance with queued
// downloads. A log change acts only on the file row the core lists now, never
// on the analysis's own text.
QtObject {
    id: actions

    required property RequestRouter router
    required property LaunchState launch
    required property LibraryState library
    required property StoreSurfaces surfaces
    // The view (the catalogue opens here) and the current page's file selection.
    required property NavigationState navigation
    required property ContentState content
    // The question of a log change, made with the chrome; null before it.
    required property var confirmLogChange

    // The change a confirmation waits on: { instance, file, operation }, or null.
    property var logChange: null

    function ensureCatalog(): var {
        return navigation.ensureCatalog()
    }

    function assistant(): var {
        return surfaces.surfaceOf(surfaces.assistantLoader)
    }

    function epoch(): int {
        const dialog = assistant()
        return dialog ? Number(dialog.epoch) || 0 : 0
    }

    function findMod(rows: var, filename: var): var {
        const wanted = String(filename === undefined || filename === null ? "" : filename)
        for (const row of Values.toList(rows)) {
            if (Values.isMap(row) && row.kind === "mod" && String(row.filename) === wanted)
                return row
        }
        return null
    }

    function failAssistant(message: var): void {
        const dialog = assistant()
        if (dialog && typeof dialog.fail === "function")
            dialog.fail(String(message))
    }

    function closeAssistant(): void {
        const dialog = assistant()
        if (!dialog)
            return
        dialog.applying = false
        if (typeof dialog.close === "function")
            dialog.close()
    }

    function logModAction(instance: var, change: var): void {
        if (!Values.isMap(instance) || !Values.isMap(change))
            return
        const started = epoch()
        const operation = String(change.operation || "")
        if (operation === "install") {
            launch.selectInstance(instance)
            navigation.view = "catalog"
            const shown = ensureCatalog()
            const slug = change.slug ? String(change.slug) : ""
            if (shown && typeof shown.searchFor === "function")
                shown.searchFor(slug !== "" ? slug : String(change.title || ""))
            closeAssistant()
            return
        }
        router.mc("files", { id: instance.id }, function (rows) {
            if (actions.epoch() !== started)
                return
            const row = actions.findMod(rows, change.filename)
            if (!row) {
                actions.failAssistant(actions.router.t("copy.minecraftLauncher.thisModHasChangedAnalyzeTheLogAgain"))
                return
            }
            if (operation === "update" && !row.projectId) {
                actions.failAssistant(actions.router.t("copy.minecraftLauncher.modSourceUnknownFindItInTheCatalog"))
                return
            }
            actions.closeAssistant()
            actions.launch.selectInstance(instance)
            if (operation === "update") {
                const picker = actions.surfaces.ensure(actions.surfaces.modVersionPickerLoader)
                if (picker && typeof picker.show === "function")
                    picker.show(instance, row)
            } else if (operation === "disable" || operation === "remove") {
                actions.askLogChange(instance, row, operation, change.reason)
            }
        }, function (message) {
            if (actions.epoch() === started)
                actions.failAssistant(message)
        }, undefined)
    }

    function askLogChange(instance: var, row: var, operation: string, reason: var): void {
        const removal = operation === "remove"
        logChange = { instance: instance, file: row, operation: operation }
        const confirm = confirmLogChange
        confirm.heading = String(row.title || "")
        confirm.message = reason === undefined || reason === null ? "" : String(reason)
        confirm.failure = ""
        confirm.title = router.t(removal ? "copy.minecraftLauncher.deleteModQuestion"
                                         : "copy.minecraftLauncher.disableModQuestion")
        confirm.acceptLabel = router.t(removal ? "ui.delete" : "interface.disable")
        confirm.open()
    }

    function confirmLogAction(): void {
        const target = logChange
        if (router.busy || router.running || !Values.isMap(target) || !Values.isMap(target.instance))
            return
        const confirm = confirmLogChange
        const id = target.instance.id
        router.busy = true
        confirm.failure = ""

        function complete(rows) {
            actions.router.busy = false
            if (actions.launch.current && actions.launch.current.id === id) {
                actions.launch.files = rows
                // Files of the current instance changed under its page's selection.
                actions.content.selection = []
            }
            confirm.close()
        }
        function fail(text) {
            actions.router.busy = false
            confirm.failure = String(text)
        }

        router.mc("files", { id: id }, function (rows) {
            const row = actions.findMod(rows, target.file ? target.file.filename : "")
            if (!row) {
                fail(actions.router.t("copy.minecraftLauncher.thisModHasChangedAnalyzeTheLogAgain"))
                return
            }
            if (target.operation === "disable" && row.enabled === false) {
                complete(rows)
                return
            }
            actions.router.mc("file_action", {
                id: id,
                kind: "mod",
                filename: row.filename,
                world: "",
                operation: target.operation === "remove" ? "delete" : "toggle"
            }, complete, fail, undefined)
        }, fail, undefined)
    }

    function applyAssistantPlan(plan: var, source: var, discover: bool, done: var, fail: var): void {
        const finish = typeof done === "function" ? done : function () {}
        const refuse = typeof fail === "function" ? fail : function () {}
        if (!Values.isMap(plan)) {
            refuse(router.t("message.failed"))
            return
        }
        // Only mods discovered for an instance must fit it; a plan that makes its
        // own instance needs no source.
        if (discover && (!Values.isMap(source) || plan.gameVersion !== source.gameVersion
                         || plan.loader !== source.loader)) {
            refuse(router.t("copy.minecraftLauncher.thisResultBelongsToAnotherInstance"))
            return
        }

        function enqueue(saved) {
            if (!Values.isMap(saved) || !saved.id) {
                refuse(actions.router.t("message.failed"))
                return
            }
            const shown = actions.ensureCatalog()
            // Without the catalogue nothing can queue the mods; the assistant hears
            // of it rather than wait for ever with the store busy.
            if (!shown || typeof shown.enqueuePlan !== "function") {
                refuse(actions.router.t("message.failed"))
                return
            }
            shown.enqueuePlan(plan, saved, function () {
                actions.library.reload(String(saved.id), function () {
                    shown.kind = "mod"
                    actions.navigation.view = "catalog"
                    finish(saved)
                }, refuse)
            }, refuse)
        }

        if (discover) {
            enqueue(source)
            return
        }
        const address = plan.serverAddress ? String(plan.serverAddress) : ""
        if (address !== "") {
            router.mc("server_create", {
                address: address,
                name: plan.name === undefined || plan.name === null ? "" : String(plan.name),
                gameVersion: plan.gameVersion,
                loader: plan.loader
            }, enqueue, refuse, undefined)
            return
        }
        router.mc("save", {
            instance: {
                name: plan.name ? String(plan.name) : router.t("copy.minecraftLauncher.myModpack"),
                gameVersion: plan.gameVersion,
                loader: plan.loader
            }
        }, enqueue, refuse, undefined)
    }
}
