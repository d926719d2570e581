import QtQml
import VynLauncher

// The window's router over a bridge that only records: a stand-in store hands
// it to a page, and a test answers each request through its record, so the
// page's request scope decides what still arrives.
RequestRouter {
    id: router

    // { id, command, action, args, done(value), fail(message) } in sending order;
    // for "minecraft" and the other action commands, `action` and `args` are
    // the inner ones.
    property var sent: []
    // Raised with each record as it joins `sent`.
    signal recorded(var call)

    // Texts by key for `t` and `plural`; a key missing here is its own text.
    property var texts: ({})

    translations: QtObject {
        readonly property int revision: 0
        readonly property string language: "en"
        function text(key) { return router.texts[key] !== undefined ? router.texts[key] : key }
        function message(key) { return router.texts[key] !== undefined ? router.texts[key] : "" }
    }
    bridge: QtObject {
        id: recorder
        signal response(var id, var value, var failure)
        signal event(string name, var payload)
        property int lastId: 0

        function invoke(command, args) {
            lastId += 1
            const id = lastId
            const inner = args && typeof args.action === "string"
            const call = {
                id: id,
                command: command,
                action: inner ? args.action : command,
                args: inner ? args.args : args,
                done: value => recorder.response(id, value, ""),
                fail: message => recorder.response(id, null, String(message))
            }
            router.sent = router.sent.concat([call])
            router.recorded(call)
            return id
        }
    }
}
