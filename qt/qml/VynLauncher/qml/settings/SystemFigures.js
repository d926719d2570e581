.pragma library

// Figures of the advanced and renderer blocks, in one place so both read alike.

// Whole mebibytes with the unit, or an em dash for nothing measured.
function memory(bytes, unit) {
    const value = Number(bytes)
    if (!(value > 0))
        return "\u2014"
    return Math.floor(value / 1048576 + 0.5) + " " + unit
}

// One decimal in the interface language's notation.
function number(value, language) {
    const figure = Number(value) || 0
    return figure.toLocaleString(Qt.locale(language || "en"), "f", 1)
}

// Minutes and seconds of a run, at least two digits each.
function elapsed(seconds) {
    const whole = Math.max(0, Math.floor(Number(seconds) || 0))
    const pad = n => (n < 10 ? "0" : "") + n
    return pad(Math.floor(whole / 60)) + ":" + pad(whole % 60)
}
