.pragma library

// Formatting shared by the product pages.

const bulletPattern = /^\s*[-*]\s+/

// The release date: day and full month name in the interface language, no year
// ("d MMMM" gives the genitive month where the language has one).
function releaseDate(issuedAt, language) {
    const seconds = Number(issuedAt)
    if (issuedAt === undefined || issuedAt === null || !isFinite(seconds))
        return ""
    return new Date(seconds * 1000).toLocaleDateString(Qt.locale(language || "en"), "d MMMM")
}

// The first bullet line of a changelog without its marker and emphasis, or ""
// when there is none.
function excerpt(changelog) {
    const lines = String(changelog === undefined || changelog === null ? "" : changelog).split("\n")
    for (const line of lines) {
        if (bulletPattern.test(line))
            return line.replace(bulletPattern, "").split("**").join("").split("__").join("")
    }
    return ""
}

// The three channels a release can be in; any other value counts as a snapshot.
function channel(release) {
    const value = release ? release.channel : undefined
    return value === "stable" || value === "candidate" ? value : "snapshot"
}

function bannerKey(channelName) {
    return channelName === "stable" ? "copy.banner.release"
         : channelName === "candidate" ? "copy.banner.candidate" : "copy.banner.snapshot"
}

// Minutes of play as "2h 5min"; the suffixes come from the translations.
function playTime(minutes, t) {
    if (minutes >= 60)
        return Math.floor(minutes / 60) + t("copy.home.hSuffixPrefix") + (minutes % 60) + t("copy.home.minSuffix")
    return minutes + t("copy.home.minSuffix")
}

const addOnKeys = ["punchy", "betterF3", "fastIpPing", "dynamicCrosshair", "optimizationPack", "modMenu",
                   "authMe", "okZoomer", "borderlessFullscreen"]

function extraCount(settings) {
    const values = settings || {}
    return addOnKeys.filter(key => !!values[key]).length
}

// One lower-casing for every comparison of the placeholder phrases.
function lowered(text) {
    return String(text).toLowerCase()
}

const placeholders = [/^обновление\s/, /^изменения не указаны/, /^список изменений/, /^открыть список/]

function lines(changelog) {
    return String(changelog === undefined || changelog === null ? "" : changelog).split("\n")
}

// A line that says something: longer than ten characters once a heading
// marker is gone, and not one of the stock phrases of an empty changelog.
function meaningful(line) {
    const text = String(line).replace(/^#+\s*/, "").trim()
    if (text.length <= 10)
        return false
    const folded = lowered(text)
    return !placeholders.some(pattern => pattern.test(folded))
}

// The newest release whose changelog has a meaningful line, or null.
function changelogRelease(releases) {
    for (const record of releases || []) {
        if (record && lines(record.changelog).some(meaningful))
            return record
    }
    return null
}

// The first three bullet lines, each as "•  " and its text without emphasis.
function bullets(changelog, count) {
    return lines(changelog).filter(line => bulletPattern.test(line)).slice(0, count === undefined ? 3 : count)
        .map(line => "•  " + line.replace(bulletPattern, "").split("**").join(""))
}

// --- Player figures (profile and match details) ---

function absent(value) {
    return value === undefined || value === null
}

// A count as a whole number with the interface language's digit grouping.
function number(value, language) {
    if (absent(value))
        return "\u2014"
    const n = Number(value)
    return (isFinite(n) ? Math.round(n) : 0).toLocaleString(Qt.locale(language || "en"), "f", 0)
}

// A recorded figure to one decimal, plain digits, no trailing zero.
function observed(value) {
    if (absent(value))
        return "\u2014"
    const n = Number(value)
    if (!isFinite(n))
        return "\u2014"
    return String(Math.round(n * 10) / 10)
}

// A count written as it comes, with a dash when it was not recorded.
function plain(value) {
    return absent(value) ? "\u2014" : String(value)
}

// A match time (milliseconds or an ISO text) in the interface language's
// locale, or "" when it is neither.
function matchTime(at, language) {
    let when = null
    if (typeof at === "number" && isFinite(at))
        when = new Date(at)
    else if (typeof at === "string" && at.trim() !== "" && isNaN(Number(at)))
        when = new Date(at)
    if (!when || isNaN(when.getTime()))
        return ""
    return when.toLocaleString(Qt.locale(language || "en"), "dd.MM.yyyy, HH:mm:ss")
}
