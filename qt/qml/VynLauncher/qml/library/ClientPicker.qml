pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher

// The games running now, in the title bar; choosing one brings it forward.
// Nothing is ever shown as chosen, so the same game can be chosen again.
Choice {
    id: picker

    property var launcher
    readonly property var clients: launcher && launcher.clients ? launcher.clients : []

    function optionOf(client: var): var {
        const player = client.player ? String(client.player) : "Minecraft"
        const label = client.label ? String(client.label) : (client.vyn ? "VYN" : "Minecraft")
        return { value: String(client.pid), label: player + " — " + label, detail: "PID " + client.pid }
    }

    objectName: "running-clients"
    store: launcher
    visible: clients.length > 0
    compact: true
    implicitHeight: 32
    value: ""
    label: launcher.t("interface.runningClients")
    placeholder: launcher.t("copy.clientPicker.clientsPrefix") + clients.length
    options: clients.map(optionOf)
    onChosen: target => {
        picker.value = ""
        launcher.request("focus_game", { target: Number(target) })
    }
}
