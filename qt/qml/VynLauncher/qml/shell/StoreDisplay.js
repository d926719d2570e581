.pragma library
.import "StoreValues.js" as Values
.import "PictureAddress.js" as PictureAddress

// What the cards, the banner and the dialogs show of a record: pictures,
// colours, sizes and durations, the pack-update badges, and the openers of the
// dialogs that act on one instance.

const defaultColor = "#5b9fff"

const colors = {
    blue: "#5b9fff",
    mint: "#53d1a2",
    amethyst: "#b08af9",
    rose: "#ed93b4",
    amber: "#eac476",
    gold: "#eac476",
    cyan: "#67cfe8",
    teal: "#4ab9ae",
    emerald: "#4ac587",
    lime: "#b3d75a",
    orange: "#ee9a53",
    coral: "#ed795e",
    red: "#ed6b78",
    violet: "#a97bed",
    indigo: "#858cef",
    silver: "#b8c3d0",
    graphite: "#758091"
}

const loaders = ["fabric", "forge", "neoforge", "quilt"]
// Quilt has no picture for the light theme.
const lightLoaders = ["fabric", "forge", "neoforge"]

function assets(store) {
    const bridge = store.hostEnv.bridge
    return bridge && bridge.assets ? String(bridge.assets) : ""
}

function icon(store, instance) {
    const dirt = assets(store) + "instance-icons/dirt.png"
    const value = Values.isMap(instance) && instance.icon ? String(instance.icon) : ""
    if (value === "")
        return dirt
    if (value.startsWith("/assets/")) {
        const path = PictureAddress.assetPath(value)
        return path === null ? dirt : assets(store) + path
    }
    return PictureAddress.isWeb(value) || PictureAddress.readable(value) ? value : dirt
}

function loaderIcon(store, record, light) {
    const loader = Values.isMap(record) && record.loader ? String(record.loader) : ""
    if (loaders.indexOf(loader) < 0)
        return assets(store) + "minecraft.svg"
    const suffix = light && lightLoaders.indexOf(loader) >= 0 ? "-light" : ""
    return assets(store) + "loaders/" + loader + suffix + ".svg"
}

function duration(store, millis) {
    const minutes = Math.floor((Number(millis) || 0) / 60000)
    if (minutes >= 60) {
        let text = Math.floor(minutes / 60) + " " + store.t("units.hours")
        if (minutes % 60 !== 0)
            text += " " + (minutes % 60) + " " + store.t("units.minutes")
        return text
    }
    if (minutes !== 0)
        return minutes + " " + store.t("units.minutes")
    return "0 " + store.t("units.hours")
}

function fileSize(store, bytes) {
    const locale = store.hostEnv.translations
    const language = locale && locale.language ? String(locale.language) : ""
    const slavic = /^(ru|uk)(\.|$)/.test(language)
    const units = slavic ? ["Б", "КБ", "МБ", "ГБ"] : ["B", "KB", "MB", "GB"]
    let value = Number(bytes) || 0
    let index = 0
    while (value >= 1024 && index < 3) {
        value /= 1024
        index += 1
    }
    return (index === 0 ? String(value) : value.toFixed(1)) + " " + units[index]
}

function instanceColor(instance) {
    const name = Values.isMap(instance) && typeof instance.color === "string" ? instance.color : ""
    return Object.prototype.hasOwnProperty.call(colors, name) ? colors[name] : defaultColor
}

function cardArt(store, id) {
    const card = store.librarySelector.cardOf(id)
    return card && card.artAnchor ? card.artAnchor : null
}

function packUpdateCount(store, instance) {
    const monitor = store.packUpdateMonitor
    if (!Values.isMap(instance) || !monitor || typeof monitor.count !== "function")
        return 0
    return Number(monitor.count(instance.id)) || 0
}

function packChannel(store, instance) {
    const monitor = store.packUpdateMonitor
    if (!Values.isMap(instance) || !monitor || typeof monitor.channel !== "function")
        return null
    const channel = monitor.channel(instance.id)
    return channel === undefined ? null : channel
}

// A dialog through its ensure function; null while the window has none.
function ensure(store, name) {
    return typeof store[name] === "function" ? store[name]() || null : null
}

function showContentDetails(store, file) {
    const dialog = ensure(store, "ensureFileDetails")
    if (dialog)
        dialog.show(file)
}

function showPackUpdates(store, instance) {
    const dialog = ensure(store, "ensurePackUpdates")
    if (dialog)
        dialog.show(instance)
}

function showSharedPackUpdates(store, instance) {
    const dialog = ensure(store, "ensurePackUpdates")
    if (!dialog)
        return
    dialog.show(instance)
    dialog.mode = "channel"
}

function showDna(store, instance, link) {
    const dialog = ensure(store, "ensureDnaDialog")
    if (dialog)
        dialog.show(instance, link === undefined || link === null ? "" : String(link))
}

function showAssistant(store, instance, task) {
    const dialog = ensure(store, "ensureAssistant")
    if (dialog)
        dialog.show(instance, task)
}
