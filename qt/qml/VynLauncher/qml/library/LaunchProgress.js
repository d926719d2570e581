.pragma library

// The launch strip's arithmetic, kept pure: every time is passed in.

function num(value) {
    const n = Number(value)
    return isFinite(n) ? n : 0
}

function field(value, name) {
    return value && value[name] !== undefined && value[name] !== null ? value[name] : undefined
}

// Bytes first, then items; -1 when neither tells. A missing `done` counts as 0.
function ratio(value) {
    const totalBytes = num(field(value, "totalBytes"))
    if (totalBytes > 0)
        return num(field(value, "transferred")) / totalBytes
    const total = num(field(value, "total"))
    if (total > 1)
        return num(field(value, "done")) / total
    return -1
}

function clamp(r) {
    return Math.max(0, Math.min(1, r))
}

function percent(r) {
    return r < 0 ? "" : Math.floor(clamp(r) * 100) + "%"
}

const countOnly = /^(?:файлы|файлов|files)\s*:\s*\d/i

// A detail that only repeats the file count is left out while the count row shows it.
function detail(value) {
    const text = field(value, "detail") === undefined ? "" : String(field(value, "detail"))
    if (text === "")
        return ""
    if (num(field(value, "total")) > 1 && countOnly.test(text))
        return ""
    return text
}

// The state of a launch that has just begun.
function begin(now) {
    return { stage: "", stages: [], stageAt: now, sampledAt: now, sampledBytes: 0, speed: 0, elapsed: 0 }
}

// One sample of `value` at `now`; returns the next state, or the same object
// when nothing changed.
function sample(state, value, now) {
    const s = field(value, "stage") === undefined ? "" : String(field(value, "stage"))
    const b = num(field(value, "transferred"))
    if (s !== state.stage || b < state.sampledBytes) {
        let stages = state.stages
        if (s !== "" && stages[stages.length - 1] !== s)
            stages = stages.slice(-2).concat([s])
        return { stage: s, stages: stages, stageAt: now, sampledAt: now, sampledBytes: b, speed: 0, elapsed: 0 }
    }
    if (now - state.sampledAt >= 300) {
        return { stage: state.stage, stages: state.stages, stageAt: state.stageAt, sampledAt: now, sampledBytes: b,
                 speed: (b - state.sampledBytes) * 1000 / (now - state.sampledAt), elapsed: state.elapsed }
    }
    return state
}

function elapsed(stageAt, now) {
    return Math.max(0, Math.floor((now - stageAt) / 1000))
}

// Seconds left at the measured speed; -1 while there is nothing to tell.
function remaining(value, speed) {
    const totalBytes = num(field(value, "totalBytes"))
    const transferred = num(field(value, "transferred"))
    if (!(speed > 0) || totalBytes <= transferred)
        return -1
    return Math.ceil((totalBytes - transferred) / Math.max(1, speed))
}

// MiB with one decimal and a point in every language.
function mb(value, suffix) {
    return (num(value) / 1048576).toFixed(1) + suffix
}

function number(value, locale) {
    return num(value).toLocaleString(locale, "f", 0)
}
