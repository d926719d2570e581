.pragma library
// Instance icons through the bridge: renders an icon scene into a finished
// icon, or invents a random scene from the icon catalogue. The results carry
// the scene with its source as a data address, so a stored icon can be drawn
// again even when the catalogue changes.

function settingsOf(scene) {
    return {
        color: scene.color,
        rotation: scene.rotation || 0,
        relief: !!scene.relief,
        block: !!scene.block,
        shadow: scene.shadow !== false,
        light: scene.light || "left"
    }
}

function render(core, scene) {
    scene = scene || {}
    var settings = settingsOf(scene)
    var source = scene.source === undefined || scene.source === null ? "" : scene.source
    var answer = core.composeInstanceIcon(source, settings)
    if (!answer || !answer.image)
        return null
    return {
        icon: answer.image,
        iconScene: {
            source: answer.source,
            color: settings.color,
            rotation: settings.rotation,
            relief: settings.relief,
            block: settings.block,
            shadow: settings.shadow,
            light: settings.light
        }
    }
}

// Every random number of the library comes from here, a uniform number in
// [0, 1). QML locks the global Math object, so this is the one place to swap
// for a fixed sequence.
function randomNumber() {
    return Math.random()
}

function randomIndex(count) {
    return Math.max(0, Math.min(count - 1, Math.floor(randomNumber() * count)))
}

function pick(list) {
    return list[randomIndex(list.length)]
}

// Draws a category first, then an entry of it, so that a large category does
// not crowd out the small ones. Random numbers are drawn in this order: the
// category, the entry, the rotation (item pictures only), the light.
function random(core, color) {
    var catalog = core.iconCatalog
    var candidates = []
    var categories = []
    var count = catalog && typeof catalog.length === "number" ? catalog.length : 0
    for (var i = 0; i < count; ++i) {
        var entry = catalog[i]
        if (!entry || typeof entry.src !== "string" || !/\.png$/.test(entry.src))
            continue
        candidates.push(entry)
        if (categories.indexOf(entry.category) < 0)
            categories.push(entry.category)
    }
    if (candidates.length === 0)
        return null

    var category = pick(categories)
    var chosen = pick(candidates.filter(function (candidate) {
        return candidate.category === category
    }))
    var src = chosen.src.indexOf("/assets/") === 0 ? chosen.src.substring(8) : chosen.src
    var item = typeof chosen.id === "string" && chosen.id.indexOf("item-") === 0
    var scene = {
        source: core.assetPath(src),
        color: color,
        relief: item,
        block: !item,
        rotation: item ? 5 * (randomIndex(5) - 2) : 0,
        shadow: true,
        light: randomNumber() < 0.5 ? "left" : "right"
    }
    return render(core, scene)
}
