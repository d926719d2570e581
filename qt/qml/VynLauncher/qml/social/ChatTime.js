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

function dateOf(at) {
    const seconds = Number(at)
    if (at === null || at === undefined || at === "" || !Number.isFinite(seconds))
        return null
    return new Date(seconds * 1000)
}

// The local calendar day, only for comparing two days: the month counts from 0.
function dayKeyOfDate(date) {
    return date.getFullYear() + "-" + date.getMonth() + "-" + date.getDate()
}

function dayKey(at) {
    const date = dateOf(at)
    return date === null ? "" : dayKeyOfDate(date)
}

// "today", "yesterday" (the same clock time one calendar day back, so a day of
// 23 or 25 hours counts right) or the long date in the interface language.
// `nowMs` is the present in milliseconds; `t` translates a key.
function dayLabel(at, nowMs, language, t) {
    const date = dateOf(at)
    if (date === null)
        return ""
    const key = dayKeyOfDate(date)
    const now = new Date(nowMs)
    if (key === dayKeyOfDate(now))
        return t("chat.today")
    const before = new Date(nowMs)
    before.setDate(before.getDate() - 1)
    if (key === dayKeyOfDate(before))
        return t("chat.yesterday")
    return date.toLocaleDateString(Qt.locale(language && language !== "" ? language : "en"), "d MMMM yyyy")
}
