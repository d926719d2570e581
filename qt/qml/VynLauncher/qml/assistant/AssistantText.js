.pragma library
.import "PictureAddress.js" as PictureAddress
.import "StoreValues.js" as Values

// Small text and address rules shared by the assistant's result views.

// A loader id as people write it: "neoforge" has its own spelling, any other
// id only gains an upper-case first letter.
function loaderName(id) {
    const value = id === undefined || id === null ? "" : String(id)
    if (value === "neoforge")
        return "NeoForge"
    return value.charAt(0).toUpperCase() + value.substring(1)
}

// Icons named by results come from outside: only a web picture or a picture
// inside the assets folder is shown; anything else becomes "", the default
// picture, so a host-less file address or "/assets/../" never reaches a reader.
function iconSource(address) {
    if (typeof address !== "string" || address === "")
        return ""
    if (PictureAddress.isWeb(address))
        return address
    return PictureAddress.assetPath(address) !== null ? address : ""
}

// A message with the first "{name}" of each given name filled in once.
function fillFirst(message, values) {
    let text = String(message)
    for (const name in values) {
        const value = String(values[name])
        text = text.replace("{" + name + "}", () => value)
    }
    return text
}

// A plan mod's display name: its title, else its catalogue slug.
function modTitle(mod) {
    if (!Values.isMap(mod))
        return ""
    return mod.title ? String(mod.title) : mod.slug ? String(mod.slug) : ""
}
