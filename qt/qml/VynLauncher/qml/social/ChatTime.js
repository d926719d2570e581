.pragma library

// Times of chat messages and conversations; `at` is seconds since 1970.

function pad(value) {
    return value < 10 ? "0" + value : String(value)
}

// The local time of day as "hh:mm"; nothing for a missing or unreadable time.
function time(at) {
    const seconds = Number(at)
    if (at === null || at === undefined || at === "" || !Number.isFinite(seconds))
        return ""
    const date = new Date(seconds * 1000)
    return pad(date.getHours()) + ":" + pad(date.getMinutes())
}
