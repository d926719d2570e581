import QtQuick
import QtTest
import VynLauncher
import Vyn.Native
import "../../support/QuickFixture.js" as Quick

// The launch state over a router of its own and the fake core: no window.
TestCase {
    name: "LaunchState"

    Component {
        id: objectsComponent
        QtObject {
            id: objects
            property string mode: "minecraft"
            property var rows: []
            property int filesArrived: 0
            readonly property QtObject vynMode: QtObject {
                property var calls: []
                function refreshContext() { calls = calls.concat(["context"]) }
                function refreshStats(force) { calls = calls.concat(["stats " + force]) }
            }
            readonly property RequestRouter router: RequestRouter {
                id: router
                bridge: core
                translations: i18n
            }
            readonly property SettingsWriter writer: SettingsWriter {
                id: writer
                requests: router
                ready: true
                launcherMode: objects.mode
            }
            readonly property InstanceRows listed: InstanceRows {
                id: listed
            }
            readonly property LaunchState launch: LaunchState {
                router: router
                settings: writer
                listed: listed
                shown: true
                view: "library"
                launcherMode: objects.mode
                surfaces: null
                handoff: null
                vynMode: objects.vynMode
                onRowsArrived: rows => { objects.rows = rows }
                onFilesArrived: objects.filesArrived += 1
            }
        }
    }

    property var objects: null
    property LaunchState launch: null
    readonly property var alpha: ({ id: "a", name: "Alpha" })
    readonly property var beta: ({ id: "b", name: "Beta" })

    function init() {
        fakes.reset()
        objects = objectsComponent.createObject(null)
        launch = objects.launch
    }

    function cleanup() {
        if (objects)
            objects.destroy()
        objects = null
        launch = null
    }

    // Only a game that was running and stopped, in the product mode, refreshes
    // that mode; every event asks for the clients and the library again.
    function test_gameEvent_data() {
        return [
            { tag: "started", mode: "vyn", running: false, payload: true, vyn: [] },
            { tag: "stopped in the product mode", mode: "vyn", running: true, payload: false,
              vyn: ["context", "stats true"] },
            { tag: "stopped in the game mode", mode: "minecraft", running: true, payload: false, vyn: [] },
            { tag: "nothing was running", mode: "vyn", running: false, payload: false, vyn: [] },
        ]
    }

    function test_gameEvent(data) {
        objects.mode = data.mode
        launch.current = alpha
        objects.router.running = data.running
        core.push("game", data.payload)
        compare(objects.router.running, data.payload)
        compare(objects.vynMode.calls, data.vyn)
        verify(Quick.lastCall("context"))

        core.reply(Quick.lastCall("minecraft", "list").id, [alpha, beta])
        compare(objects.rows.map(row => row.id), ["a", "b"])
        // The current instance's statistics follow the session.
        compare(Quick.lastCall("minecraft", "stats").args.args, { id: "a" })
    }

    // A late "context" answer is dropped: the newest refresh alone fills the clients.
    function test_clientsRounds() {
        launch.refreshClients()
        const first = Quick.lastCall("context")
        const round = launch.clientsRevision
        launch.refreshClients()
        verify(launch.clientsRevision > round)
        core.reply(Quick.lastCall("context").id, { clients: [{ pid: 2 }] })
        core.reply(first.id, { clients: [{ pid: 1 }] })
        compare(launch.clients.map(client => client.pid), [2])
    }

    // Files answered for an instance no longer current fill its snapshot only.
    function test_filesOfTheCurrentOnly() {
        launch.selectInstance(alpha)
        const alphaFiles = Quick.lastCall("minecraft", "files")
        launch.selectInstance(beta)
        core.reply(alphaFiles.id, [{ kind: "mod", filename: "a.jar" }])
        compare(objects.filesArrived, 0)
        compare(launch.files, [])
        compare(launch.fileSnapshots.a.length, 1)

        core.reply(Quick.lastCall("minecraft", "files").id, [{ kind: "mod", filename: "b.jar" }])
        compare(objects.filesArrived, 1)
        compare(launch.files[0].filename, "b.jar")
    }

    // The current instance is the listed first one, the very record script
    // reads of the list, until something makes another one current.
    function test_currentFollowsTheFirst() {
        compare(launch.current, null)
        objects.listed.take([alpha, beta])
        compare(launch.current.id, "a")
        verify(launch.current === objects.listed.records[0])
        objects.listed.take([beta, alpha])
        compare(launch.current.id, "b")
        objects.listed.take([])
        compare(launch.current, null)
        objects.listed.take([beta])
        launch.current = alpha
        objects.listed.take([{ id: "c" }, beta])
        compare(launch.current.id, "a")
    }
}
