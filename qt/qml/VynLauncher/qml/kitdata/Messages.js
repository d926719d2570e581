// Turns the core's coded messages ("VYN_MESSAGE " and a JSON payload with a
// translation key and placeholder values) into texts of the current language.
// Every other value passes through unchanged. Not a shared library: each
// importer gets its own copy, and none keeps state.

var prefix = "VYN_MESSAGE "
var fallbackKey = "message.failed"

function escapePattern(name) {
    return name.replace(/[\\^$.*+?()[\]{}|\/-]/g, "\\$&")
}

// Fills the placeholders in one pass over the translated template: a value
// that itself contains "{name}" (a file or server name, say) is shown as it is
// and never scanned for placeholders again.
function substitute(template, values) {
    var names = Object.keys(values)
    if (names.length === 0)
        return template
    var pattern = new RegExp(names.map(function (name) {
        return "\\{" + escapePattern(name) + "\\}"
    }).join("|"), "g")
    return template.replace(pattern, function (placeholder) {
        return String(values[placeholder.substring(1, placeholder.length - 1)])
    })
}

function text(value, translate) {
    if (typeof value !== "string" || !value.startsWith(prefix))
        return value
    try {
        var payload = JSON.parse(value.substring(prefix.length))
        if (!payload || typeof payload.key !== "string" || !payload.key.startsWith("message."))
            return translate(fallbackKey)
        var template = translate(payload.key)
        if (!template || template === payload.key)
            return translate(fallbackKey)
        return substitute(String(template), Object(payload.values || {}))
    } catch (error) {
        return translate(fallbackKey)
    }
}
