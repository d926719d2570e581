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
