.pragma library

// The intro's timeline as plain geometry: every position, size and opacity is a
// function of the elapsed seconds and the overlay's size, so the motion can be
// checked without rendering a frame.

const logoSourceWidth = 1004
const logoSourceHeight = 372
const cuts = [0, 344, 668, 1004]
const items = ["cyan_dye", "lapis_lazuli", "light_blue_dye", "blue_dye", "blue_bundle", "cyan_bundle"]
const letterCues = ["v", "y", "n"]
const cueSpacing = 0.45
const burstAt = 1.62
const runLength = 1.95
const reducedLength = 0.2
const shardCount = 21
const margin = 34

function clamp(value) {
    return Math.max(0, Math.min(1, value))
}

// Reflects a coordinate into [lo, hi] as a ball between two walls, for any
// distance travelled past either wall.
function bounce(value, lo, hi) {
    const span = Math.max(1, hi - lo)
    const period = 2 * span
    const p = (((value - lo) % period) + period) % period
    return p <= span ? lo + p : lo + period - p
}

function exitProgress(elapsed) {
    return clamp((elapsed - burstAt) / (runLength - burstAt))
}

function fade(elapsed) {
    const rest = 1 - exitProgress(elapsed)
    return rest * rest
}

function logoWidth(width) {
    return Math.min(560, 0.72 * width)
}

function degrees(radians) {
    return radians * 180 / Math.PI
}

// One letter slice of the logo (index 0 to 2): its centre, drawn size, scale,
// rotation in degrees and opacity.
function slice(index, elapsed, width, height) {
    const exit = exitProgress(elapsed)
    const lift = exit * exit
    const logo = logoWidth(width)
    const ratio = logo / logoSourceWidth
    const sliceWidth = cuts[index + 1] - cuts[index]
    const entry = clamp((elapsed - cueSpacing * index) / 0.24)
    const rest = 1 - entry
    const settle = 1 - rest * rest * rest
    return {
        entry: entry,
        sourceX: cuts[index],
        sourceWidth: sliceWidth,
        width: sliceWidth * ratio,
        height: logoSourceHeight * ratio,
        x: width / 2 - logo / 2 + (cuts[index] + sliceWidth / 2) * ratio + (index - 1) * 180 * lift,
        y: height / 2 + 28 * (1 - settle) - (index === 1 ? 90 : 60) * lift,
        scale: 1 + 0.48 * (1 - settle) + 0.24 * exit,
        rotation: degrees((index - 1) * 0.16 * exit),
        opacity: entry * fade(elapsed)
    }
}

// One of the 21 sprites (index 0 to 20): seven burst from each letter as its
// slice starts to enter and bounce inside the overlay, 34 px from every edge.
function shard(index, elapsed, width, height) {
    const letter = Math.floor(index / 7)
    const piece = index % 7
    const age = elapsed - cueSpacing * letter
    const theta = 2.39996 * piece + 0.7 * letter
    const vx = Math.cos(theta) * (310 + 37 * piece)
    const vy = -190 - 43 * piece
    const freeX = width / 2 + (letter - 1) * logoWidth(width) * 0.31 + vx * age
    const freeY = height / 2 + vy * age + 380 * age * age
    const spin = age * 2.5
    return {
        age: age,
        item: items[(piece + letter) % items.length],
        x: bounce(freeX, margin, width - margin),
        y: bounce(freeY, margin, height - margin),
        size: Math.round(16 * (2.5 + 0.6 * (piece % 3)) * (1 - exitProgress(elapsed))),
        rotation: degrees(piece % 2 === 0 ? theta + spin : theta - spin),
        opacity: fade(elapsed)
    }
}
