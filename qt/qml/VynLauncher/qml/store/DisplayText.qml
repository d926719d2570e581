pragma ComponentBehavior: Bound

import QtQml
import "StoreValues.js" as Values
import "PictureAddress.js" as PictureAddress

// What the cards, the banner and the dialogs show of a record: pictures,
// colours, sizes and durations, and the pack-update badges.
QtObject {
    id: display

    // Texts and the language they are in.
    required property RequestRouter requests
    // The folder of the bundled pictures.
    required property string assets
    // The light theme has pictures of its own for some loaders.
    required property bool light
    // The pack-update monitor, or a stand-in with `count(id)` and `channel(id)`.
    required property var monitor

    readonly property string defaultColor: "#5b9fff"
    readonly property var colors: ({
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
    })
    readonly property var loaders: ["fabric", "forge", "neoforge", "quilt"]
    // Quilt has no picture for the light theme.
    readonly property var lightLoaders: ["fabric", "forge", "neoforge"]

    function icon(instance: var): string {
        const dirt = assets + "instance-icons/dirt.png"
        const value = Values.isMap(instance) && instance.icon ? String(instance.icon) : ""
        if (value === "")
            return dirt
        if (value.startsWith("/assets/")) {
            const path = PictureAddress.assetPath(value)
            return path === null ? dirt : assets + path
        }
        return PictureAddress.isWeb(value) || PictureAddress.readable(value) ? value : dirt
    }

    function loaderIcon(record: var): string {
        const loader = Values.isMap(record) && record.loader ? String(record.loader) : ""
        if (loaders.indexOf(loader) < 0)
            return assets + "minecraft.svg"
        const suffix = light && lightLoaders.indexOf(loader) >= 0 ? "-light" : ""
        return assets + "loaders/" + loader + suffix + ".svg"
    }

    function duration(millis: var): string {
        const minutes = Math.floor((Number(millis) || 0) / 60000)
        if (minutes >= 60) {
            let text = Math.floor(minutes / 60) + " " + requests.t("units.hours")
            if (minutes % 60 !== 0)
                text += " " + (minutes % 60) + " " + requests.t("units.minutes")
            return text
        }
        if (minutes !== 0)
            return minutes + " " + requests.t("units.minutes")
        return "0 " + requests.t("units.hours")
    }

    function fileSize(bytes: var): string {
        const locale = requests.translations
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

    function instanceColor(instance: var): string {
        const name = Values.isMap(instance) && typeof instance.color === "string" ? instance.color : ""
        return Object.prototype.hasOwnProperty.call(colors, name) ? colors[name] : defaultColor
    }

    function packUpdateCount(instance: var): int {
        if (!Values.isMap(instance) || !monitor || typeof monitor.count !== "function")
            return 0
        return Number(monitor.count(instance.id)) || 0
    }

    function packChannel(instance: var): var {
        if (!Values.isMap(instance) || !monitor || typeof monitor.channel !== "function")
            return null
        const channel = monitor.channel(instance.id)
        return channel === undefined ? null : channel
    }
}
