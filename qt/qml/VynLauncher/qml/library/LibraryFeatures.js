.pragma library

// The four feature buttons of the library (its heading, or the sidebar on
// wide windows) and what each opens for the current instance. A dialog that
// is not part of the window yet leaves its button doing nothing.

const kinds = [
    { kind: "workshop", hint: "ui.sharedPacks" },
    { kind: "play", hint: "ui.playTogether" },
    { kind: "dna", hint: "dna.title" },
    { kind: "assistant", hint: "interface.assistantAlpha" }
]

function opened(store, name) {
    return typeof store[name] === "function" ? store[name]() || null : null
}

function open(store, kind) {
    if (kind === "workshop") {
        const workshop = opened(store, "ensurePackWorkshop")
        if (workshop)
            workshop.show(store.current)
    } else if (kind === "play") {
        const lan = opened(store, "ensureLanPlay")
        if (lan)
            lan.show("")
    } else if (kind === "dna") {
        store.showDna(store.current)
    } else if (kind === "assistant") {
        store.showAssistant(store.current)
    }
}

// The slots' rows of a library page, read as script so that the records
// reach the model as they are (see the binding that calls it).
function slotRows(page) {
    return page.windowRows
}
