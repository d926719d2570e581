pragma ComponentBehavior: Bound

import QtQuick

// Asks the core whether a newer launcher exists, once on activation and then
// every five minutes, keeps the offer and installs it on request. Only a check
// the user started writes `status`; an automatic one changes the offer alone.
// The offer's version and notes come from outside and are shown as plain text.
Item {
    id: updater

    property var store
    property bool active: false
    property var offer: null
    property bool checking: false
    property bool installing: false
    property string status: ""
    // Milliseconds since the epoch; 0 until a check succeeded.
    property real checkedAt: 0
    // Lives with the updater: a check or install still running when it goes
    // answers nothing.
    readonly property RequestScope requests: RequestScope {
        router: updater.store && updater.store.requests ? updater.store.requests : null
    }
    readonly property string blockedReason: {
        if (store && store.running)
            return t("copy.app.closeMinecraftToUpdateTheLauncher")
        if (store && store.busy)
            return t("copy.app.waitForTheDownloadToFinish")
        if (installing)
            return t("copy.app.installingUpdate")
        return ""
    }

    visible: false

    // The title-bar button's texts; the store's translation follows the language.
    function t(key: var): var {
        return store ? store.t(key) : key
    }

    // A text with "{version}" replaced by the offer's version.
    function withVersion(key: var, value: var): var {
        const version = value && value.version !== undefined && value.version !== null ? String(value.version) : ""
        return t(key).split("{version}").join(version)
    }

    function check(manual: var): var {
        if (checking || installing || !store)
            return
        checking = true
        const failed = () => {
            checking = false
            if (manual)
                status = t("copy.app.couldNotDownloadTheUpdate")
        }
        let sent = 0
        try {
            sent = requests.request("check_launcher_update", {}, function (value) {
                offer = value ? value : null
                checking = false
                checkedAt = Date.now()
                if (manual)
                    status = offer ? withVersion("updates.available", offer) : t("updates.current")
            }, failed)
        } catch (e) {
            sent = 0
        }
        // Nothing went out, so no answer will ever end the check.
        if (!sent)
            failed()
    }

    function install(): var {
        if (!offer || blockedReason !== "" || !store)
            return
        installing = true
        const failed = message => {
            installing = false
            store.error = String(message)
        }
        let sent = 0
        try {
            sent = requests.request("install_launcher_update", {}, function () {
                installing = false
            }, failed)
        } catch (e) {
            failed(e && e.message ? e.message : String(e))
            return
        }
        if (!sent)
            failed(t("message.failed"))
    }

    onActiveChanged: {
        if (active)
            check(false)
    }
    Component.onCompleted: {
        if (active)
            check(false)
    }

    Timer {
        interval: 300000
        repeat: true
        running: updater.active
        onTriggered: updater.check(false)
    }
}
