.pragma library

// Which picture addresses may be shown as they are. Records and catalogues come
// from outside, so an "/assets/" value must stay inside the assets folder and
// anything else must be one of the few kinds the picture items read safely.

// The part of an "/assets/" value after the prefix, or null when it would leave
// the folder or names nothing ("..", "\", empty or "." segments).
function assetPath(address) {
    const value = String(address)
    if (!value.startsWith("/assets/"))
        return null
    const rest = value.substring(8)
    if (rest === "" || rest.indexOf("\\") >= 0)
        return null
    const segments = rest.split("/")
    for (const segment of segments) {
        if (segment === "" || segment === "." || segment === "..")
            return null
    }
    return rest
}

// A base64 data URL of an image, or a file URL that names no host.
function readable(address) {
    const value = String(address)
    if (value.startsWith("data:image/")) {
        const comma = value.indexOf(",")
        return comma > 0 && value.substring(0, comma).endsWith(";base64")
    }
    if (!/^file:/i.test(value))
        return false
    // "file:/path" or "file:///path"; an authority or a second pair of
    // slashes names another machine.
    const rest = value.substring(5)
    const path = rest.startsWith("//") ? rest.substring(2) : rest
    return path.startsWith("/") && !path.startsWith("//")
}

function isWeb(address) {
    return String(address).startsWith("https://")
}

// The form the bridge's picture readers take: a data URL as it is, a file URL
// without a host as its local path, and "" for anything else (they fetch nothing).
function bridgeSource(address) {
    const value = String(address)
    if (!readable(value))
        return ""
    if (value.startsWith("data:image/"))
        return value
    const rest = value.substring(5)
    const path = rest.startsWith("//") ? rest.substring(2) : rest
    try {
        return decodeURIComponent(path)
    } catch (failure) {
        return ""
    }
}

// The picture of a web account: a web address (loaded through the store's
// cache) or a picture of the assets folder; anything else shows no picture.
function accountAvatar(address) {
    if (address === undefined || address === null)
        return ""
    const value = String(address)
    return isWeb(value) || assetPath(value) !== null ? value : ""
}
