.pragma library
.import "CatalogSearch.js" as Search

// The filters of the catalogue page: sources, kinds, sort orders, environments
// and the category list that each catalogue sends once per run.

const sources = [
    { id: "modrinth", text: "Modrinth", sort: "relevance", sideFilters: true },
    { id: "curseforge", text: "CurseForge", sort: "downloads", sideFilters: false }
]

const kinds = [
    { id: "mod", label: "content.mods", glyph: "mods" },
    { id: "modpack", label: "interface.modpacks", glyph: "copy" },
    { id: "resourcepack", label: "storage.resourcepacks", glyph: "image" },
    { id: "shader", label: "storage.shaders", glyph: "sun" },
    { id: "datapack", label: "interface.dataPacks", glyph: "file" }
]

const sortRows = [
    { value: "relevance", label: "copy.minecraftLauncher.relevance", modrinth: true, curseforge: false },
    { value: "downloads", label: "copy.minecraftLauncher.downloads", modrinth: true, curseforge: true },
    { value: "follows", label: "copy.minecraftLauncher.followers", modrinth: true, curseforge: false },
    { value: "newest", label: "copy.minecraftLauncher.newestFirst", modrinth: true, curseforge: true },
    { value: "updated", label: "copy.minecraftLauncher.recentlyUpdated", modrinth: true, curseforge: true }
]

const environmentRows = [
    { value: "all", label: "copy.minecraftLauncher.clientAndServer" },
    { value: "client", label: "copy.minecraftLauncher.clientSide" },
    { value: "server", label: "copy.minecraftLauncher.serverSide" }
]

// Labels the interface has for category names that come without one.
const categoryLabels = {
    "adventure": "copy.minecraftLauncher.adventure",
    "optimization": "interface.optimization",
    "utility": "copy.minecraftLauncher.utility",
    "technology": "copy.minecraftLauncher.technology",
    "magic": "copy.instanceIconPicker.magic",
    "decoration": "copy.minecraftLauncher.decoration",
    "library": "copy.minecraftLauncher.libraries",
    "equipment": "copy.minecraftLauncher.equipment",
    "worldgen": "copy.minecraftLauncher.worldGeneration",
    "storage": "copy.minecraftLauncher.storage",
    "game_mechanics": "copy.minecraftLauncher.mechanics",
    "mobs": "copy.instanceIconPicker.mobs",
    "combat": "copy.minecraftLauncher.combat",
    "gui": "copy.minecraftLauncher.interface",
    "realistic": "copy.minecraftLauncher.realistic",
    "simplistic": "copy.minecraftLauncher.simple",
    "vanilla-like": "copy.minecraftLauncher.minecraftLike"
}

function defaultSort(source) {
    return source === "curseforge" ? "downloads" : "relevance"
}

function sortOptions(page) {
    const column = page.source === "curseforge" ? "curseforge" : "modrinth"
    return sortRows.filter(row => row[column]).map(row => ({ value: row.value, label: page.store.t(row.label) }))
}

function environmentOptions(page) {
    return environmentRows.map(row => ({ value: row.value, label: page.store.t(row.label) }))
}

function categoryLabel(page, record) {
    const given = record && record.label ? String(record.label) : ""
    if (given !== "")
        return given
    const name = String(record && record.name !== undefined ? record.name : "")
    if (Object.prototype.hasOwnProperty.call(categoryLabels, name))
        return page.store.t(categoryLabels[name])
    return name.split("-").join(" ")
}

function categoryOptions(page) {
    const options = [{ value: "all", label: page.store.t("copy.minecraftLauncher.allCategories") }]
    for (const record of Search.list(page.categories)) {
        if (!record || record.project_type !== page.kind)
            continue
        options.push({ value: String(record.name), label: categoryLabel(page, record) })
    }
    return options
}

function loadCategories(page) {
    const asked = page.source
    const cached = Search.list(page.categoryCache[asked])
    page.categories = cached
    if (cached.length > 0)
        return
    const store = page.store
    if (!store || !page.router)
        return
    page.requests.mc("categories", { source: asked }, function (value) {
        const answer = Search.list(value)
        const cache = Object.assign({}, page.categoryCache)
        cache[asked] = answer
        page.categoryCache = cache
        if (page.source === asked)
            page.categories = answer
    }, function (message) {
        if (page.source === asked)
            page.error = String(message)
    })
}

// A source change brings back that source's defaults, so that no hidden filter
// narrows the other catalogue's search.
function sourceChanged(page) {
    page.closeProject()
    page.category = "all"
    page.sort = defaultSort(page.source)
    page.environment = "all"
    page.openSource = false
    loadCategories(page)
    Search.filtersChanged(page)
}

function kindChanged(page) {
    page.world = ""
    page.category = "all"
    Search.filtersChanged(page)
}
