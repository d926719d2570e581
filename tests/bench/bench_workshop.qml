import QtQuick
import QtTest
import VynLauncher
import "../support"
import "../support/QuickFixture.js" as Quick

// Figures, not checks: the pack workshop's files tab with a pack of 5,000
// files against one of 40. Run through `tools/bench workshop`; prints
// "BENCH workshop ..." lines.
TestCase {
    id: bench
    name: "WorkshopBench"
    when: windowShown
    width: 1300
    height: 900

    QtObject {
        id: session
        property string accountId: "me"
    }

    QtObject {
        id: miniStore
        property StoreHost hostEnv: StoreHost {}
        property bool busy: false
        property var vyn: session
        property var instances: []
        property int inFlight: 0
        property int peak: 0
        property var pending: []
        readonly property RequestRouter requests: RecordingRouter {
            onRecorded: call => {
                if (call.action !== "workshop_file_info")
                    return
                ++miniStore.inFlight
                miniStore.peak = Math.max(miniStore.peak, miniStore.inFlight)
                miniStore.pending.push(call.done)
            }
        }
        function mc(action, args, done, fail) {
            if (action === "workshop_file_info") {
                ++inFlight
                peak = Math.max(peak, inFlight)
                pending.push(done)
            }
            return 1
        }
        function request() { return 1 }
        function t(key) { return key }
        function icon() { return "" }
        function reload() {}
        function loadFriendAvatar() {}
        function loadContentIcon() {}
        function openVynAccount() {}
    }

    Component {
        id: workshopComponent
        PackWorkshop {}
    }

    function pack(count) {
        const files = []
        for (let i = 0; i < count; ++i)
            files.push({ projectId: "mod-" + i, versionId: "v" + i, title: "Mod " + i, kind: i % 9 === 0 ? "shader" : "mod", enabled: true })
        return { id: "p" + count, name: "Pack " + count, owner: "me", role: "owner", packRevision: 1, gameVersion: "1.21.1",
                 loader: "fabric", manifest: { files: files, missing: [] }, members: [{ id: "me", role: "owner" }],
                 invites: [], proposals: [], history: [] }
    }

    function percentile(values, p) {
        const sorted = values.slice().sort((a, b) => a - b)
        return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))]
    }

    function drain() {
        while (miniStore.pending.length > 0) {
            const done = miniStore.pending.shift()
            --miniStore.inFlight
            done({ version: "1.0" })
        }
    }

    function scrollSteps(list) {
        const times = []
        for (let i = 0; i < 60; ++i) {
            const started = Date.now()
            list.contentY = Math.min(list.contentHeight - list.height, list.contentY + 90)
            waitForRendering(list, Quick.ms(500))
            times.push(Date.now() - started)
        }
        list.contentY = 0
        return percentile(times, 0.95)
    }

    function test_figures() {
        const dialog = workshopComponent.createObject(bench, { store: miniStore })
        dialog.show(null)
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        const list = Quick.byName(dialog.contentItem, "workshop-files")
        const search = Quick.byName(dialog.contentItem, "workshop-file-search")
        const rows = () => Quick.findAll(list.contentItem, item => String(item.objectName).startsWith("workshop-file-")).length

        const small = pack(40)
        dialog.accept(small)
        waitForRendering(list, Quick.ms(500))
        const smallScroll = scrollSteps(list)

        const large = pack(5000)
        let started = Date.now()
        dialog.accept(large)
        const accepted = Date.now() - started
        waitForRendering(list, Quick.ms(500))
        console.info("BENCH workshop accept of 5000 files with the first filter: " + accepted + " ms")
        console.info("BENCH workshop row delegates alive: " + rows())

        const keys = []
        for (const text of ["m", "mo", "mod", "mod 4", "mod 49", "mod 4"]) {
            started = Date.now()
            search.text = text
            keys.push(Date.now() - started)
        }
        search.text = ""
        console.info("BENCH workshop search keystroke reflected: median " + percentile(keys, 0.5) + " ms, worst " + Math.max(...keys) + " ms")

        const largeScroll = scrollSteps(list)
        console.info("BENCH workshop scroll p95 per step: 40 files " + smallScroll + " ms, 5000 files " + largeScroll + " ms ("
                     + (largeScroll / Math.max(1, smallScroll)).toFixed(2) + "x)")

        const before = Quick.findAll(list.contentItem, item => String(item.objectName).startsWith("workshop-file-"))
        dialog.accept(JSON.parse(JSON.stringify(large)))
        waitForRendering(list, Quick.ms(500))
        const after = Quick.findAll(list.contentItem, item => String(item.objectName).startsWith("workshop-file-"))
        console.info("BENCH workshop delegates made by an unchanged poll: " + after.filter(item => before.indexOf(item) < 0).length)
        for (let i = 0; i < 40; ++i)
            drain()
        console.info("BENCH workshop metadata requests in flight at most: " + miniStore.peak)
        dialog.close()
        dialog.destroy()
    }
}
