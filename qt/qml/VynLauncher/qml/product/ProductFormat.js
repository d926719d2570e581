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
