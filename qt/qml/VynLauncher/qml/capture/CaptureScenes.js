.pragma library

// The screens a self-check capture run can photograph, as data: every page
// name, the dispatcher rule that builds its scene (in the order the rules are
// tried), the surface the scene needs, the one-time scroll before the picture,
// and the settings section of the settings pages.

// Dispatcher rules in order: the first that matches a page builds its scene.
// `surface` is the component the scene cannot do without; `loader` the store's
// loader of it, where the window loads it lazily.
const rules = [
    { id: "account", prefix: "instance-account", surface: "InstancePage", second: { surface: "AccountMenu", loader: "accountMenuLoader" } },
    { id: "groups", names: ["library-groups"] },
    { id: "editor", names: ["editor", "icons"], surface: "InstanceEditor", loader: "instanceEditorLoader" },
    { id: "import", names: ["import"], surface: "InstanceImport", loader: "importDialogLoader" },
    { id: "intro", prefix: "intro-" },
    { id: "update", prefix: "settings-update", surface: "SettingsPage", loader: "settingsPageLoader" },
    { id: "taskDock", names: ["task-dock"], surface: "TaskDock", second: { surface: "Catalog", loader: "catalogLoader" } },
    { id: "settings", prefix: "settings", surface: "SettingsPage", loader: "settingsPageLoader" },
    { id: "fileDetails", names: ["file-details"], needsFiles: true, surface: "FileDetails", loader: "fileDetailsLoader" },
    { id: "community", names: ["community"], surface: "CommunityStats" },
    { id: "firstRun", prefix: "first-run-", surface: "FirstRun", loader: "firstRunLoader" },
    { id: "launchProgress", names: ["launch-progress"] },
    { id: "assistant", prefix: "assistant", surface: "InstanceAssistant", loader: "assistantLoader" },
    { id: "news", prefix: "news-", surface: "MinecraftNews", loader: "newsLoader" },
    { id: "friends", names: ["friends-thread", "friends-security"], surface: "Friends", loader: "friendsDialogLoader",
      second: { surface: "ChatThread" } },
    { id: "friends", prefix: "friends-", surface: "Friends", loader: "friendsDialogLoader" },
    { id: "manualDownloads", names: ["manual-downloads"], surface: "ManualDownloads", loader: "manualDownloadsLoader" },
    { id: "workshop", prefix: "workshop-", surface: "PackWorkshop", loader: "packWorkshopLoader" },
    { id: "lan", prefix: "lan-", surface: "LanPlay", loader: "lanPlayLoader" },
    { id: "localServer", prefix: "local-server-", surface: "LocalServer", loader: "localServerLoader" },
    { id: "organizer", prefix: "organizer-", surface: "LibraryOrganizer", loader: "organizerLoader" },
    { id: "dna", names: ["dna"], surface: "DnaDialog", loader: "dnaDialogLoader" },
    { id: "aiLogs", prefix: "ai-logs", surface: "InstanceAssistant", loader: "assistantLoader" },
    { id: "product", names: ["vyn-home", "vyn-home-bottom", "vyn-profile", "vyn-match", "vyn-updates", "vyn-article", "vyn-addons"],
      surface: "VynWorkspace", loader: "vynWorkspaceLoader" },
    { id: "vynAccount", names: ["vyn-account"], surface: "VynAccountDialog", loader: "vynAccountDialogLoader",
      second: { surface: "VynWorkspace", loader: "vynWorkspaceLoader" } },
    { id: "inspector", names: ["inspector"], surface: "LaunchInspector", loader: "launchInspectorLoader" },
    { id: "catalog", prefix: "catalog", surface: "Catalog", loader: "catalogLoader" },
    { id: "plain" }
]

// Every page a run may name; each photographs as "qt-" + its name.
const names = [
    "library", "mods", "file-details",
    "instance-account", "instance-account-nickname", "instance-account-import", "instance-account-error",
    "library-groups", "editor", "icons", "import", "inspector",
    "intro-entry", "intro-hold", "intro-burst", "intro-static", "intro-live", "intro-live-static", "intro-live-skip",
    "settings-update", "settings-update-blocked", "settings-update-error", "settings-update-checking",
    "settings", "settings-game", "settings-storage", "settings-advanced", "settings-connection", "settings-workspace",
    "settings-language", "settings-ai", "settings-launcher", "settings-nvidia", "settings-studio", "settings-log",
    "settings-discord", "settings-discord-editor",
    "task-dock", "first-run-language", "first-run-import", "first-run-connection", "launch-progress", "community",
    "news-all", "news-release", "news-cached", "news-empty", "news-error",
    "friends-list", "friends-requests", "friends-privacy", "friends-recent", "friends-thread", "friends-security",
    "manual-downloads",
    "workshop-preparation-working", "workshop-preparation-off", "workshop-preparation-ready", "workshop-preparation-error",
    "workshop-catalog-empty", "workshop-catalog-selected", "workshop-catalog-plan", "workshop-catalog-issues",
    "workshop-local-proposal", "workshop-create", "workshop-files", "workshop-proposals", "workshop-members",
    "workshop-history",
    "lan-host", "lan-join", "lan-active", "lan-details", "lan-guest",
    "local-server-review", "local-server-unknown", "local-server-prepared", "local-server-options",
    "organizer-empty", "organizer-result", "organizer-no-icons",
    "assistant", "assistant-discover", "assistant-discover-result",
    "assistant-server-empty", "assistant-server-report", "assistant-server-plan", "assistant-server-issues",
    "assistant-migration-result", "assistant-migration-finished",
    "assistant-migration-confirm", "assistant-migration-partial", "assistant-migration-issues",
    "assistant-pack-result", "assistant-pack-changes", "assistant-pack-refinement", "assistant-pack-advanced",
    "assistant-pack-motion",
    "ai-logs", "ai-logs-result", "ai-logs-evidence", "ai-logs-busy", "ai-logs-error",
    "dna", "vyn-home", "vyn-home-bottom", "vyn-profile", "vyn-match", "vyn-updates", "vyn-article", "vyn-addons",
    "vyn-account", "catalog", "catalog-loading", "catalog-queue", "catalog-queue-review", "catalog-project"
]

const sections = {
    "settings-workspace": "workspace", "settings-nvidia": "nvidia", "settings-advanced": "advanced",
    "settings-storage": "storage", "settings-connection": "connection", "settings-language": "language",
    "settings-game": "game", "settings-launcher": "launcher", "settings-log": "advanced", "settings-ai": "ai",
    "settings": "appearance", "settings-studio": "appearance"
}

// The one-time scroll of a page before its picture: the surface's mirror on the
// store and the function it calls; "handover" ends the window's part instead.
const positioning = {
    "assistant-discover-result": { mirror: "assistant", call: "scrollPackResult" },
    "assistant-server-empty": { mirror: "assistant", call: "scrollServerState" },
    "assistant-server-report": { mirror: "assistant", call: "scrollServerState" },
    "assistant-server-plan": { mirror: "assistant", call: "scrollServerState" },
    "assistant-server-issues": { mirror: "assistant", call: "scrollServerState" },
    "assistant-migration-result": { mirror: "assistant", call: "scrollMigration" },
    "assistant-migration-finished": { mirror: "assistant", call: "scrollMigration" },
    "assistant-migration-confirm": { mirror: "assistant", call: "scrollLogEvidence" },
    "assistant-migration-partial": { mirror: "assistant", call: "scrollLogEvidence" },
    "assistant-migration-issues": { mirror: "assistant", call: "scrollLogEvidence" },
    "assistant-pack-result": { mirror: "assistant", call: "scrollPackResult" },
    "assistant-pack-changes": { mirror: "assistant", call: "scrollPackResult" },
    "assistant-pack-refinement": { mirror: "assistant", call: "scrollLogEvidence" },
    "assistant-pack-advanced": { mirror: "assistant", call: "scrollPackResult" },
    "assistant-pack-motion": { handover: true },
    "ai-logs-busy": { mirror: "assistant", call: "scrollTraceState" },
    "ai-logs-error": { mirror: "assistant", call: "scrollLogEvidence" },
    "vyn-home-bottom": { mirror: "vynWorkspace", call: "scrollHomeToEnd" }
}

function known(page) {
    return names.indexOf(String(page)) >= 0
}

function matches(rule, page) {
    if (rule.names)
        return rule.names.indexOf(page) >= 0
    if (rule.prefix)
        return page.startsWith(rule.prefix)
    return true
}

// The rule that builds the page's scene; a file-details page of an instance
// without files is the bare instance page.
function ruleFor(page, filesEmpty) {
    const name = String(page)
    for (const rule of rules) {
        if (rule.needsFiles && filesEmpty)
            continue
        if (matches(rule, name))
            return rule
    }
    return rules[rules.length - 1]
}

// The file stem of the picture: the page's own for a known page, else the
// library's or, on an instance page, the mods'. Never the raw name.
function stem(page, detail) {
    if (known(page))
        return "qt-" + String(page)
    return detail ? "qt-mods" : "qt-library"
}

function opensDetail(page) {
    return page === "mods" || page === "file-details" || String(page).startsWith("instance-account")
}

function sectionFor(page) {
    if (String(page).startsWith("settings-discord"))
        return "discord"
    return sections[page] !== undefined ? sections[page] : "appearance"
}

function assistantTask(page) {
    if (page === "assistant-discover" || page === "assistant-discover-result")
        return "discover"
    if (String(page).startsWith("assistant-migration-"))
        return "migrate"
    if (String(page).startsWith("assistant-server-"))
        return "server"
    return "modpack"
}

function positioningFor(page) {
    if (String(page).startsWith("workshop-"))
        return { mirror: "packWorkshop", call: "scrollReviewState" }
    return positioning[page] || null
}

// Releases of the product mode: the first stable one, else the first.
function articleRelease(releases) {
    const list = releases ? Array.prototype.slice.call(releases) : []
    for (const release of list) {
        if (release && release.channel === "stable")
            return release
    }
    return list.length > 0 ? list[0] : null
}

// The hit the queue page queues: "ferrite-core" when the results hold it.
function queueHit(hits) {
    const list = hits ? Array.prototype.slice.call(hits) : []
    for (const hit of list) {
        if (hit && hit.slug === "ferrite-core")
            return hit
    }
    return list.length > 0 ? list[0] : null
}
