// Shared helpers of the store tests, imported into each test case (so the fake
// host objects of the root context are in reach).
.import "../support/QuickFixture.js" as Quick

const messages = {
    "message.failed": "Something went wrong",
    "message.manual.required": "Download these files by hand",
    "message.disk": "No space left on {drive}",
    "render.recovered": "Renderer reset",
    "message.stage.java": "Installing Java {version}"
}

function createStore(kit, properties) {
    return Quick.createWindow(Object.assign({ kit: kit }, properties || {}))
}

// A component lookup for the window's loaders: the names given map to test
// surfaces of this folder, every other name goes to the module as usual.
function surfaceLookup(names) {
    return function (name) {
        if (Object.prototype.hasOwnProperty.call(names, name))
            return Qt.createComponent(names[name])
        return Qt.createComponent("VynLauncher", name)
    }
}

// Test surfaces under every given name.
function surfaces(list) {
    const names = {}
    for (const name of list)
        names[name] = "TestSurface.qml"
    return surfaceLookup(names)
}

function lastId() {
    return core.calls.length > 0 ? core.calls[core.calls.length - 1].id : 0
}

function invokes() {
    return journal.entries.filter(function (entry) { return entry.startsWith("invoke:") })
}

// Makes the core ready and answers the store's "context" request.
function answerContext(context) {
    core.ready = true
    Quick.answer("context", undefined, context)
}
