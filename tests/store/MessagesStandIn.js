.pragma library

// Stand-in for the control kit's message-text library: coded "VYN_MESSAGE "
// texts become the translation of their key with the values filled in.
function text(value, translate) {
    if (typeof value !== "string" || !value.startsWith("VYN_MESSAGE "))
        return value
    try {
        const message = JSON.parse(value.slice(12))
        if (!message || typeof message.key !== "string" || !message.key.startsWith("message."))
            return translate("message.failed")
        let result = translate(message.key)
        if (!result || result === message.key)
            return translate("message.failed")
        const values = message.values || {}
        for (const name in values)
            result = result.split("{" + name + "}").join(String(values[name]))
        return result
    } catch (e) {
        return translate("message.failed")
    }
}
