.pragma library

// The community popup's rules, pure: the locale and the clock come in.

const StaleAfterMs = 180000
// Locale.ShortFormat, which a library script cannot name.
const ShortFormat = 1
const ChartHeight = 82

function localeName(language) {
    return language ? String(language) : "en"
}

function number(value, locale) {
    const n = Number(value)
    return (isFinite(n) ? n : 0).toLocaleString(locale, "f", 0)
}

// A moment from milliseconds or date text; null when there is none.
function moment(value) {
    if (value === undefined || value === null || value === "")
        return null
    const when = typeof value === "number" ? new Date(value) : new Date(String(value))
    return isNaN(when.getTime()) ? null : when
}

function date(value, locale) {
    const when = moment(value)
    return when ? when.toLocaleDateString(locale, ShortFormat) : "—"
}

// The calendar day a "YYYY-MM-DD" text names, as that local date.
function day(text, locale) {
    const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(String(text || ""))
    if (!match)
        return "—"
    return new Date(Number(match[1]), Number(match[2]) - 1, Number(match[3])).toLocaleDateString(locale, ShortFormat)
}

// One decimal at most, a point as decimal mark, no grouping, no trailing zero.
function plain(value, divisor) {
    return String(Math.round(value / divisor) / 10)
}

function traffic(bytes, locale, units) {
    const value = Math.max(0, Number(bytes) || 0)
    if (value >= 1073741824)
        return plain(value, 107374182.4) + " " + units.gb
    if (value >= 1048576)
        return plain(value, 104857.6) + " " + units.mb
    return number(Math.round(value / 1024), locale) + " " + units.kb
}

function stale(error, record, now) {
    if (error || !record || record.stale === true)
        return true
    const updated = Number(record.updatedAt)
    return record.updatedAt !== undefined && record.updatedAt !== null && isFinite(updated) && now - updated > StaleAfterMs
}

function count(entry) {
    const n = entry ? Number(entry.new) : 0
    return isFinite(n) ? n : 0
}

// The 14 chart slots, oldest first: { entry, height, newest } or null for an empty slot.
function slots(series) {
    const list = series ? Array.prototype.slice.call(series) : []
    let largest = 1
    for (const entry of list)
        largest = Math.max(largest, count(entry))
    const result = []
    for (let i = 0; i < 14; ++i) {
        const entry = list[list.length - 14 + i]
        if (entry === undefined) {
            result.push(null)
            continue
        }
        const value = count(entry)
        result.push({ day: String(entry.day || ""), count: value, newest: i === 13,
                      height: Math.max(value !== 0 ? ChartHeight * 0.08 : ChartHeight * 0.02, value / largest * ChartHeight) })
    }
    return result
}

// x and y of the popup on an overlay of that size, under its trigger if any.
function placement(overlayWidth, overlayHeight, width, height, trigger) {
    const clamp = (value, low, high) => Math.max(low, Math.min(value, high))
    const x = trigger ? trigger.right - width : overlayWidth - width - 156
    const y = trigger ? trigger.bottom + 9 : 44
    return { x: clamp(x, 16, overlayWidth - width - 16), y: clamp(y, 16, overlayHeight - height - 16) }
}
