// Helpers shared by the QML tests over the real main window: the window itself,
// the fake core's recorded requests and lookups of items. Imported into each
// test case (so the fake host objects of the root context are in reach).

function createWindow(properties) {
    // No Component enum here: this script is imported by the fixtures' scripts.
    const component = Qt.createComponent("VynLauncher", "Main")
    const store = component.errorString() === "" ? component.createObject(null, properties || {}) : null
    if (!store)
        throw new Error(component.errorString() || "the window could not be created")
    return store
}

// A time in milliseconds stretched by how much slower the machine runs now
// (1 when it is quiet): the bound of a wait on a condition, or a deadline that
// is itself under test.
function ms(base) {
    return Math.round(base * (typeof testTimeFactor === "number" ? testTimeFactor : 1))
}

// For a check that something due after `deadline` ms has not happened yet:
// whether less than that has passed since `since` (a Date.now()). A machine
// that stalled past the deadline makes such a check meaningless, not false.
function stillBefore(since, deadline) {
    return Date.now() - since < deadline
}

// A grab of `item` once `shows(image)` holds, or the last grab when it never
// does within the bound: a picture checked for something still settling (a
// fade, a colour change) is taken again until it shows it.
function grabWhen(test, item, shows, timeout) {
    const deadline = Date.now() + ms(timeout || 5000)
    let image = test.grabImage(item)
    while (!shows(image) && Date.now() < deadline) {
        test.wait(50)
        image = test.grabImage(item)
    }
    return image
}

// The requests of one command (and, when given, one action) in the order sent.
function calls(command, action) {
    return core.calls.filter(function (call) {
        return call.command === command && (action === undefined || call.args.action === action)
    })
}

function lastCall(command, action) {
    const found = calls(command, action)
    return found.length > 0 ? found[found.length - 1] : null
}

// Replies to the fake core's last request of `command` (of that `action` when
// one is given) with `value`, or refuses it with `error`; returns the request.
// A test whose request never went out fails here rather than on a later check.
function answer(command, action, value, error) {
    const call = lastCall(command, action)
    if (!call)
        throw new Error("no " + command + (action === undefined ? "" : " " + action) + " request")
    core.reply(call.id, value, error || "")
    return call
}

// Saves a grab as <name>.png in the run's screenshot folder (build/screenshots),
// for a look by eye; returns the grab for the checks that follow.
function shoot(image, name) {
    image.save(screenshotDirectory + "/" + name + ".png")
    return image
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
