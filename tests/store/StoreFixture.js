// Shared helpers of the store tests, imported into each test case (so the fake
// host objects of the root context are in reach).

const messages = {
    "message.failed": "Something went wrong",
    "message.manual.required": "Download these files by hand",
    "message.disk": "No space left on {drive}",
    "render.recovered": "Renderer reset",
    "message.stage.java": "Installing Java {version}"
}

function createStore(kit, properties) {
    const component = Qt.createComponent("VynLauncher", "Main")
    if (component.status !== Component.Ready)
        throw new Error(component.errorString())
    const initial = { kit: kit }
    for (const key in properties || {})
        initial[key] = properties[key]
    const store = component.createObject(null, initial)
    if (!store)
        throw new Error("the store could not be created")
    return store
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

function calls(command, action) {
    return core.calls.filter(function (call) {
        return call.command === command && (action === undefined || call.args.action === action)
    })
}

function lastCall(command, action) {
    const found = calls(command, action)
    return found.length > 0 ? found[found.length - 1] : null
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
    const call = lastCall("context")
    if (!call)
        throw new Error("no context request")
    core.reply(call.id, context)
}

// A main window with the real control kit, so that the frame follows the theme.
function createWindow(properties) {
    const component = Qt.createComponent("VynLauncher", "Main")
    if (component.status !== Component.Ready)
        throw new Error(component.errorString())
    const store = component.createObject(null, properties || {})
    if (!store)
        throw new Error("the window could not be created")
    return store
}

// The first item under `root` (depth first, in child order) that passes `test`.
function findItem(root, test) {
    if (!root)
        return null
    if (test(root))
        return root
    const children = root.children || []
    for (let i = 0; i < children.length; ++i) {
        const found = findItem(children[i], test)
        if (found)
            return found
    }
    return null
}

function findAll(root, test, found) {
    found = found || []
    if (!root)
        return found
    if (test(root))
        found.push(root)
    const children = root.children || []
    for (let i = 0; i < children.length; ++i)
        findAll(children[i], test, found)
    return found
}

function byName(root, name) {
    return findItem(root, item => item.objectName === name)
}

// Items of one of the module's components, by the type name QML gives them.
function byType(root, type) {
    return findItem(root, item => String(item).startsWith(type + "_QMLTYPE_") || String(item).startsWith(type + "("))
}
