.pragma library

// The plural category a count takes in each language the launcher ships
// (CLDR's cardinal rules, cut to the languages offered). A catalogue value may
// be an object of these categories, "other" always among them.

function category(language, count) {
    const n = Math.abs(Number(count))
    if (!Number.isFinite(n))
        return "other"
    const whole = Number.isInteger(n)
    const i = Math.floor(n)
    const tens = i % 100
    const units = i % 10
    switch (String(language || "en").split(/[-_.]/)[0]) {
    case "ja":
    case "ko":
    case "zh":
        return "other"
    case "fr":
        return i === 0 || i === 1 ? "one" : "other"
    case "pt":
        return i === 0 || i === 1 ? "one" : "other"
    case "cs":
        if (!whole)
            return "many"
        if (i === 1)
            return "one"
        return i >= 2 && i <= 4 ? "few" : "other"
    case "pl":
        if (!whole)
            return "other"
        if (i === 1)
            return "one"
        if (units >= 2 && units <= 4 && (tens < 12 || tens > 14))
            return "few"
        return "many"
    case "ru":
    case "uk":
        if (!whole)
            return "other"
        if (units === 1 && tens !== 11)
            return "one"
        if (units >= 2 && units <= 4 && (tens < 12 || tens > 14))
            return "few"
        return "many"
    default:
        // English, German, Spanish, Italian, Dutch, Turkish.
        return whole && n === 1 ? "one" : "other"
    }
}

// The form of a catalogue value for the count: a plain text stands for every
// count; an object gives the count's category, else its "other".
function form(value, language, count) {
    if (typeof value === "string")
        return value
    if (value === null || typeof value !== "object")
        return ""
    const chosen = value[category(language, count)]
    if (typeof chosen === "string" && chosen !== "")
        return chosen
    return typeof value.other === "string" ? value.other : ""
}
