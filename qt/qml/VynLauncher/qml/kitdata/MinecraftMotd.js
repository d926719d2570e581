.pragma library
// A server's message of the day (legacy "§" codes or a JSON text component)
// turned into the StyledText subset of Qt Quick's Text: font elements with a
// colour, <b>, <i>, <u>, <s> and <br>. Every piece of text from the server is
// escaped; the only markup in the result is the markup written here. The
// output is capped so that a hostile server cannot make the list slow.

var colors = Object.freeze({
    black: "#000000",
    dark_blue: "#0000aa",
    dark_green: "#00aa00",
    dark_aqua: "#00aaaa",
    dark_red: "#aa0000",
    dark_purple: "#aa00aa",
    gold: "#ffaa00",
    gray: "#aaaaaa",
    dark_gray: "#555555",
    blue: "#5555ff",
    green: "#55ff55",
    aqua: "#55ffff",
    red: "#ff5555",
    light_purple: "#ff55ff",
    yellow: "#ffff55",
    white: "#ffffff"
})

var legacy = Object.freeze([
    "black", "dark_blue", "dark_green", "dark_aqua", "dark_red", "dark_purple", "gold", "gray",
    "dark_gray", "blue", "green", "aqua", "red", "light_purple", "yellow", "white"
])

var maxNodes = 512
var maxDepth = 24
var maxCharacters = 2048
var maxLines = 2

var hexColor = /^#[0-9a-f]{6}$/
var legacyCode = /\u00a7(?:x(?:\u00a7[0-9a-f]){6}|#[0-9a-f]{6}|[0-9a-fk-or])/gi
var controlCharacters = /[\u0000-\u0008\u000b-\u001f\u007f]/g

function isList(value) {
    if (Array.isArray(value))
        return true
    return value !== null && typeof value === "object" && typeof value.length === "number"
        && value.length >= 0 && Math.floor(value.length) === value.length
}

function baseStyle() {
    return { color: colors.gray, bold: false, italic: false, underlined: false, strikethrough: false }
}

function copyStyle(style) {
    return {
        color: style.color,
        bold: style.bold,
        italic: style.italic,
        underlined: style.underlined,
        strikethrough: style.strikethrough
    }
}

function styleOf(value, inherited) {
    var style = copyStyle(inherited)
    if (value === null || value === undefined || typeof value !== "object" || isList(value))
        return style
    if (typeof value.color === "string") {
        var color = value.color.toLowerCase()
        if (hexColor.test(color))
            style.color = color
        else if (Object.prototype.hasOwnProperty.call(colors, color))
            style.color = colors[color]
    }
    var flags = ["bold", "italic", "underlined", "strikethrough"]
    for (var i = 0; i < flags.length; ++i) {
        if (typeof value[flags[i]] === "boolean")
            style[flags[i]] = value[flags[i]]
    }
    return style
}

function shadowColor(color) {
    var out = "#"
    for (var i = 1; i < 7; i += 2) {
        var channel = Math.floor(parseInt(color.substring(i, i + 2), 16) / 4)
        out += (channel < 16 ? "0" : "") + channel.toString(16)
    }
    return out
}

function escapeText(text) {
    return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
        .replace(/"/g, "&quot;").replace(/ /g, "&#160;")
}

function Converter(shadow) {
    this.shadow = shadow
    this.pieces = []
    this.characters = 0
    this.nodes = 0
    this.line = 0
}

Converter.prototype.emit = function (text, style) {
    if (text.length === 0 || this.line >= maxLines || this.characters >= maxCharacters)
        return
    var parts = text.replace(/\r\n?/g, "\n").split("\n")
    for (var i = 0; i < parts.length && this.line < maxLines; ++i) {
        if (i > 0) {
            this.line += 1
            if (this.line >= maxLines)
                break
            this.pieces.push("<br>")
        }
        var part = parts[i].replace(controlCharacters, "")
        var room = maxCharacters - this.characters
        if (part.length > room) {
            // Never cut a surrogate pair in half.
            var code = part.charCodeAt(room - 1)
            part = part.substring(0, code >= 0xd800 && code <= 0xdbff ? room - 1 : room)
        }
        this.characters += part.length
        var markup = escapeText(part)
        if (style.strikethrough)
            markup = "<s>" + markup + "</s>"
        if (style.underlined)
            markup = "<u>" + markup + "</u>"
        if (style.italic)
            markup = "<i>" + markup + "</i>"
        if (style.bold)
            markup = "<b>" + markup + "</b>"
        var color = this.shadow ? shadowColor(style.color) : style.color
        this.pieces.push("<font color=\"" + color + "\">" + markup + "</font>")
    }
}

// Legacy codes act on the rest of the same text only; a colour or reset code
// goes back to the base style, not to the style the text inherited.
Converter.prototype.text = function (text, inherited) {
    var style = copyStyle(inherited)
    var position = 0
    var pattern = new RegExp(legacyCode.source, "gi")
    var match = pattern.exec(text)
    while (match && this.characters < maxCharacters && this.line < maxLines) {
        this.emit(text.substring(position, match.index), style)
        var code = match[0].substring(1).toLowerCase()
        if (code.charAt(0) === "x") {
            style = baseStyle()
            style.color = "#" + code.replace(/[x\u00a7]/g, "")
        } else if (code.charAt(0) === "#") {
            style = baseStyle()
            style.color = code
        } else if (/[0-9a-f]/.test(code)) {
            style = baseStyle()
            style.color = colors[legacy[parseInt(code, 16)]]
        } else if (code === "r") {
            style = baseStyle()
        } else if (code === "l") {
            style.bold = true
        } else if (code === "m") {
            style.strikethrough = true
        } else if (code === "n") {
            style.underlined = true
        } else if (code === "o") {
            style.italic = true
        }
        position = match.index + match[0].length
        match = pattern.exec(text)
    }
    this.emit(text.substring(position), style)
}

Converter.prototype.visitAll = function (list, from, style, depth) {
    for (var i = from; i < list.length; ++i) {
        if (this.nodes >= maxNodes)
            break
        this.visit(list[i], style, depth)
    }
}

Converter.prototype.visit = function (value, inherited, depth) {
    this.nodes += 1
    if (this.nodes > maxNodes || depth > maxDepth || this.characters >= maxCharacters
            || this.line >= maxLines || value === null)
        return
    var type = typeof value
    if (type === "string" || type === "number" || type === "boolean") {
        this.text(String(value), inherited)
        return
    }
    if (isList(value)) {
        if (value.length === 0)
            return
        // The first element of a list is the parent of the others.
        var first = styleOf(value[0], inherited)
        this.visit(value[0], inherited, depth + 1)
        this.visitAll(value, 1, first, depth + 1)
        return
    }
    if (type !== "object")
        return
    var style = styleOf(value, inherited)
    if (typeof value.text === "string")
        this.text(value.text, style)
    else if (typeof value.fallback === "string")
        this.text(value.fallback, style)
    if (isList(value.extra))
        this.visitAll(value.extra, 0, style, depth + 1)
}

function render(component, shadow) {
    if (component !== null && typeof component === "object") {
        try {
            component = JSON.parse(JSON.stringify(component))
        } catch (error) {
            return ""
        }
    }
    var converter = new Converter(!!shadow)
    converter.visit(component, baseStyle(), 0)
    return converter.pieces.join("")
}
