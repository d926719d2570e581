.pragma library
.import "StoreValues.js" as Values
.import "StoreLibrary.js" as Library

// What the store carries out for the assistant: single mod changes proposed by
// a game-log analysis, and plans that become an instance with queued
// downloads; and the opener of the manual-downloads dialog. A log change acts
// only on the file row the core lists now, never on the analysis's own text.

// A surface through its ensure function when the window has one, else its place.
function surface(store, ensureName, place) {
    if (typeof store[ensureName] === "function") {
        const made = store[ensureName]()
        if (made)
            return made
    }
    return store[place] || null
}

function epochOf(store) {
    const assistant = store.assistant
    return assistant ? Number(assistant.epoch) || 0 : 0
}

function findMod(rows, filename) {
    const wanted = String(filename === undefined || filename === null ? "" : filename)
    for (const row of Values.toList(rows)) {
        if (Values.isMap(row) && row.kind === "mod" && String(row.filename) === wanted)
            return row
    }
    return null
}

function failAssistant(store, message) {
    const assistant = store.assistant
    if (assistant && typeof assistant.fail === "function")
        assistant.fail(String(message))
}

function closeAssistant(store) {
    const assistant = store.assistant
    if (!assistant)
        return
    assistant.applying = false
    if (typeof assistant.close === "function")
        assistant.close()
}

function logModAction(store, instance, change) {
    if (!Values.isMap(instance) || !Values.isMap(change))
        return
    const epoch = epochOf(store)
    const operation = String(change.operation || "")
    if (operation === "install") {
        Library.choose(store, instance)
        store.view = "catalog"
        const catalog = surface(store, "ensureCatalog", "catalog")
        const slug = change.slug ? String(change.slug) : ""
        if (catalog && typeof catalog.searchFor === "function")
            catalog.searchFor(slug !== "" ? slug : String(change.title || ""))
        closeAssistant(store)
        return
    }
    store.mc("files", { id: instance.id }, function (rows) {
        if (epochOf(store) !== epoch)
            return
        const row = findMod(rows, change.filename)
        if (!row) {
            failAssistant(store, store.t("copy.minecraftLauncher.thisModHasChangedAnalyzeTheLogAgain"))
            return
        }
        if (operation === "update" && !row.projectId) {
            failAssistant(store, store.t("copy.minecraftLauncher.modSourceUnknownFindItInTheCatalog"))
            return
        }
        closeAssistant(store)
        Library.choose(store, instance)
        if (operation === "update") {
            const picker = surface(store, "ensureModVersionPicker", "modVersionPicker")
            if (picker && typeof picker.show === "function")
                picker.show(instance, row)
        } else if (operation === "disable" || operation === "remove") {
            askLogChange(store, instance, row, operation, change.reason)
        }
    }, function (message) {
        if (epochOf(store) === epoch)
            failAssistant(store, message)
    })
}

function askLogChange(store, instance, row, operation, reason) {
    const removal = operation === "remove"
    store.logChange = { instance: instance, file: row, operation: operation }
    const confirm = store.confirmLogChange
    confirm.heading = String(row.title || "")
    confirm.message = reason === undefined || reason === null ? "" : String(reason)
    confirm.failure = ""
    confirm.title = store.t(removal ? "copy.minecraftLauncher.deleteModQuestion"
                                    : "copy.minecraftLauncher.disableModQuestion")
    confirm.acceptLabel = store.t(removal ? "ui.delete" : "interface.disable")
    confirm.open()
}

function confirmLogAction(store) {
    const target = store.logChange
    if (store.busy || store.running || !Values.isMap(target) || !Values.isMap(target.instance))
        return
    const confirm = store.confirmLogChange
    const id = target.instance.id
    store.busy = true
    confirm.failure = ""

    function complete(rows) {
        store.busy = false
        if (store.current && store.current.id === id) {
            if ("files" in store)
                store.files = rows
            store.selection = []
        }
        confirm.close()
    }
    function fail(text) {
        store.busy = false
        confirm.failure = String(text)
    }

    store.mc("files", { id: id }, function (rows) {
        const row = findMod(rows, target.file ? target.file.filename : "")
        if (!row) {
            fail(store.t("copy.minecraftLauncher.thisModHasChangedAnalyzeTheLogAgain"))
            return
        }
        if (target.operation === "disable" && row.enabled === false) {
            complete(rows)
            return
        }
        store.mc("file_action", {
            id: id,
            kind: "mod",
            filename: row.filename,
            world: "",
            operation: target.operation === "remove" ? "delete" : "toggle"
        }, complete, fail)
    }, fail)
}

function applyAssistantPlan(store, plan, source, discover, done, fail) {
    const finish = typeof done === "function" ? done : function () {}
    const refuse = typeof fail === "function" ? fail : function () {}
    if (!Values.isMap(plan)) {
        refuse(store.t("message.failed"))
        return
    }
    // Only mods discovered for an instance must fit it; a plan that makes its
    // own instance needs no source.
    if (discover && (!Values.isMap(source) || plan.gameVersion !== source.gameVersion
                     || plan.loader !== source.loader)) {
        refuse(store.t("copy.minecraftLauncher.thisResultBelongsToAnotherInstance"))
        return
    }

    function enqueue(saved) {
        if (!Values.isMap(saved) || !saved.id) {
            refuse(store.t("message.failed"))
            return
        }
        const catalog = surface(store, "ensureCatalog", "catalog")
        // Without the catalogue nothing can queue the mods; the assistant hears
        // of it rather than wait for ever with the store busy.
        if (!catalog || typeof catalog.enqueuePlan !== "function") {
            refuse(store.t("message.failed"))
            return
        }
        catalog.enqueuePlan(plan, saved, function () {
            store.reload(String(saved.id), function () {
                catalog.kind = "mod"
                store.view = "catalog"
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
        store.mc("server_create", {
            address: address,
            name: plan.name === undefined || plan.name === null ? "" : String(plan.name),
            gameVersion: plan.gameVersion,
            loader: plan.loader
        }, enqueue, refuse)
        return
    }
    store.mc("save", {
        instance: {
            name: plan.name ? String(plan.name) : store.t("copy.minecraftLauncher.myModpack"),
            gameVersion: plan.gameVersion,
            loader: plan.loader
        }
    }, enqueue, refuse)
}
