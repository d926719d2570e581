import QtQml
import VynLauncher

// A router over a bridge that only records: every call is handed to `sent`
// with `done` and `fail`, which answer it as the core would, so what the
// router and the page's scopes do with an answer still runs.
RequestRouter {
    id: router

    signal sent(var call)

    translations: null
    bridge: QtObject {
        property int last: 0

        signal response(var id, var value, var failure)
        signal event(string name, var payload)

        function invoke(command, args) {
            last += 1
            const id = last
            const bridge = this
            const values = args || {}
            // A core action's own arguments sit inside the command's.
            const wrapped = command === "minecraft" || command === "social"
            router.sent({
                id: id,
                command: command,
                action: values.action,
                args: wrapped ? values.args : values,
                done: value => bridge.response(id, value, ""),
                fail: message => bridge.response(id, null, String(message))
            })
            return id
        }
    }
}
