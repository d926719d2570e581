.pragma library

// What the local server dialog shows of a server and its status.

function flag(status, name) {
    return !!status && status[name] === true
}

function headlineKey(server, status) {
    if (flag(status, "stopping"))
        return "copy.localServer.savingAndStopping"
    if (flag(status, "running") && flag(status, "ready"))
        return "copy.localServer.serverIsRunning"
    if (flag(status, "running"))
        return "copy.localServer.serverIsStarting"
    if (server && server.stage === "runtime")
        return "copy.localServer.serverInstalled"
    return "copy.localServer.filesPrepared"
}

function worldName(server, newWorldText) {
    const copied = server && server.copiedWorld ? String(server.copiedWorld) : ""
    return copied !== "" ? copied : newWorldText
}

function subline(server, newWorldText) {
    const head = worldName(server, newWorldText)
    if (server && server.runtime && typeof server.runtime === "object")
        return head + " — Java " + String(server.runtime.javaMajor)
    return head
}

function port(server) {
    return server && server.settings && typeof server.settings === "object" && server.settings.port !== undefined
            ? Number(server.settings.port) : 25565
}

function address(server) {
    return "127.0.0.1:" + String(port(server))
}

function eulaAccepted(server) {
    return !!server && !!server.eulaAcceptedAt
}
