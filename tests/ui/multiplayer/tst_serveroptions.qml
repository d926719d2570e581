import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

// The settings and backups panel of a local server: its checks, its working
// copy, its lazy body, and the isolated run the options audit makes of it.
TestCase {
    id: testCase
    name: "ServerOptions"
    when: windowShown
    visible: true
    width: 1100
    height: 1000

    // The window over the fake core (not started) as the store, one for the
    // whole case: its texts are the bare keys.
    property var store: null

    function initTestCase() { store = Quick.createWindow() }
    function cleanupTestCase() {
        store.destroy()
        store = null
    }

    Component {
        id: panelComponent
        ServerOptions { width: 760; store: testCase.store }
    }

    SignalSpy { id: savedSpy; signalName: "saved" }
    SignalSpy { id: restoreSpy; signalName: "restoreRequested" }

    property var panel: null

    readonly property var server: ({ id: "s1", instance: { memory: 4 }, settings: { port: 25565 } })

    function init() {
        panel = panelComponent.createObject(testCase, { server: server })
        savedSpy.target = panel
        savedSpy.clear()
        restoreSpy.target = panel
        restoreSpy.clear()
    }

    function cleanup() {
        panel.destroy()
        panel = null
    }

    function body() { return Quick.byName(panel, "server-options-body") }
    function expand() {
        panel.expanded = true
        tryVerify(() => panel.settled && body().item !== null, Quick.ms(5000))
        waitForRendering(panel, Quick.ms(5000))
    }

    function test_valid_bounds_data() {
        return [
            { tag: "defaults", key: "port", value: 25565, valid: true },
            { tag: "port 0", key: "port", value: 0, valid: false },
            { tag: "port 1", key: "port", value: 1, valid: true },
            { tag: "port 65535", key: "port", value: 65535, valid: true },
            { tag: "port 65536", key: "port", value: 65536, valid: false },
            { tag: "memory 0", key: "memory", value: 0, valid: false },
            { tag: "memory 64", key: "memory", value: 64, valid: true },
            { tag: "memory 65", key: "memory", value: 65, valid: false },
            { tag: "players 15", key: "maxPlayers", value: 15, valid: true },
            { tag: "players 16", key: "maxPlayers", value: 16, valid: false },
            { tag: "players 0", key: "maxPlayers", value: 0, valid: false },
            { tag: "view 1", key: "viewDistance", value: 1, valid: false },
            { tag: "view 2", key: "viewDistance", value: 2, valid: true },
            { tag: "view 32", key: "viewDistance", value: 32, valid: true },
            { tag: "view 33", key: "viewDistance", value: 33, valid: false },
            { tag: "difficulty outside", key: "difficulty", value: "nightmare", valid: false },
            { tag: "difficulty hard", key: "difficulty", value: "hard", valid: true },
            { tag: "mode outside", key: "gameMode", value: "hardcore", valid: false },
            { tag: "mode spectator", key: "gameMode", value: "spectator", valid: true },
            { tag: "java never checked", key: "javaPath", value: "/no/such/java", valid: true }
        ]
    }
    function test_valid_bounds(data) {
        panel.field(data.key, data.value)
        compare(panel.valid(), data.valid)
        panel.save()
        compare(savedSpy.count, data.valid ? 1 : 0)
    }

    function test_reset_merge_data() {
        return [
            { tag: "memory 0", server: { id: "a", instance: { memory: 0 } }, memory: 4, java: "" },
            { tag: "memory absent", server: { id: "a", instance: {} }, memory: 4, java: "" },
            { tag: "no instance", server: { id: "a" }, memory: 4, java: "" },
            { tag: "memory 6", server: { id: "a", instance: { memory: 6, javaPath: "/j/java" } }, memory: 6, java: "/j/java" },
            { tag: "stored wins", server: { id: "a", instance: { memory: 6 }, settings: { memory: 8, javaPath: "" } }, memory: 8, java: "" }
        ]
    }
    function test_reset_merge(data) {
        panel.restoreId = "b"
        panel.server = data.server
        compare(panel.restoreId, "")
        compare(panel.value.memory, data.memory)
        compare(panel.value.javaPath, data.java)
        compare(panel.value.port, 25565)
        compare(panel.value.maxPlayers, 15)
        compare(panel.value.viewDistance, 8)
        compare(panel.value.difficulty, "normal")
        compare(panel.value.gameMode, "survival")
    }

    // A key the panel does not know goes back unchanged; an unchanged copy saves.
    function test_unknown_key_kept() {
        panel.server = { id: "a", settings: { port: 25570, future: { on: true } } }
        panel.save()
        compare(savedSpy.count, 1)
        compare(savedSpy.signalArguments[0][0].future, { on: true })
        compare(savedSpy.signalArguments[0][0].port, 25570)
        panel.server = { id: "b", settings: { difficulty: "nightmare" } }
        verify(!panel.valid())
        panel.field("difficulty", "easy")
        verify(panel.valid())
    }

    function test_running_and_busy() {
        expand()
        panel.running = true
        panel.field("port", 1)
        compare(panel.value.port, 25565)
        panel.save()
        compare(savedSpy.count, 0)
        verify(!Quick.byName(panel, "server-options-save").enabled)
        verify(!Quick.byName(panel, "server-field-port").enabled)
        compare(Quick.byName(panel, "server-options-note").text, "copy.serverOptions.stopTheServerToChangeSettings")
        panel.backups = [{ id: "b1", createdAt: 100, bytes: 1048576 }]
        panel.restoreId = "b1"
        panel.confirmRestore()
        compare(restoreSpy.count, 0)
        compare(panel.restoreId, "b1")
        verify(Quick.byName(panel, "server-restore-cancel").enabled)
        verify(Quick.byName(panel, "server-backups-folder").enabled)
        verify(!Quick.byName(panel, "server-backup").enabled)
        panel.running = false
        compare(Quick.byName(panel, "server-options-note").text, "copy.serverOptions.changingJavaRequiresInstallingTheServer")
        panel.confirmRestore()
        compare(restoreSpy.count, 1)
        compare(restoreSpy.signalArguments[0][0], "b1")
        compare(panel.restoreId, "")
    }

    function test_typing_and_rows() {
        expand()
        const port = Quick.byName(panel, "server-field-port")
        port.forceActiveFocus()
        port.selectAll()
        keyClick(Qt.Key_Backspace)
        compare(panel.value.port, 0)
        compare(port.text, "0")
        verify(!Quick.byName(panel, "server-options-save").enabled)
        keyClick(Qt.Key_2)
        keyClick(Qt.Key_5)
        compare(panel.value.port, 25)
        compare(port.text, "25")

        compare(Quick.byName(panel, "server-backups-count").text, "copy.serverOptions.noBackupsYet")
        verify(!Quick.byName(panel, "server-backups-folder").visible)
        verify(Quick.byName(panel, "server-backup").visible)
        panel.backups = [{ id: "b1", createdAt: 100, bytes: 1048576 }]
        compare(Quick.byName(panel, "server-backups-count").text, "copy.serverOptions.backupsPrefix1")
        compare(Quick.byName(panel, "server-backup-size").text,
                (1).toLocaleString(Qt.locale(i18n.language), "f", 1) + " interface.mb")
        compare(panel.dateText(100), new Date(100000).toLocaleString(Qt.locale(i18n.language), Locale.ShortFormat))
    }

    function test_lazy_body_keeps_the_draft() {
        compare(body().active, false)
        compare(body().item, null)
        expand()
        panel.field("port", 25567)
        panel.restoreId = "b"
        panel.expanded = false
        tryVerify(() => panel.settled && !body().active && body().item === null, Quick.ms(5000))
        panel.expanded = true
        tryVerify(() => panel.settled && body().item !== null, Quick.ms(5000))
        compare(Quick.byName(panel, "server-field-port").text, "25567")
        compare(panel.restoreId, "b")
        // Another server clears both.
        panel.server = { id: "s2" }
        compare(panel.value.port, 25565)
        compare(panel.restoreId, "")
    }

    // The options audit's run, from its own inline text, phase by phase.
    function test_audit_phases() {
        const text = "import QtQuick\nimport VynLauncher 1.0\nRectangle{property var appStore;width:1920;height:1080;z:9000;color:UiTheme.base\n ServerOptions{objectName:\"options-under-test\";x:200;y:100;width:760;store:parent.appStore;server:({id:\"fixture\",instance:{memory:4},settings:{port:25565}});backups:[{id:\"backup\",createdAt:100,bytes:1048576}]}\n}"
        const container = Qt.createQmlObject(text, testCase)
        container.appStore = store
        try {
            const under = findChild(container, "options-under-test")
            const loader = findChild(container, "server-options-body")
            verify(under && loader)
            // 0: nothing built while collapsed.
            tryVerify(() => under.settled, Quick.ms(5000))
            verify(!loader.active && loader.item === null)
            under.expanded = true
            // 1: four equal aligned columns, a compact centred choice.
            tryVerify(() => under.settled && loader.item !== null, Quick.ms(5000))
            waitForRendering(container, Quick.ms(5000))
            let previous = null
            for (const key of ["port", "memory", "maxPlayers", "viewDistance"]) {
                const field = findChild(loader.item, "server-field-" + key)
                verify(field, key)
                const at = field.mapToItem(null, 0, 0)
                if (previous) {
                    verify(Math.abs(at.y - previous.y) <= 1, key + " aligned")
                    verify(Math.abs(field.width - previous.width) <= 1, key + " width")
                    verify(at.x >= previous.x + previous.width, key + " to the right")
                }
                previous = { x: at.x, y: at.y, width: field.width }
            }
            const choice = findChild(loader.item, "server-difficulty-choice")
            verify(choice.implicitWidth >= 100)
            verify(Math.abs(choice.x + choice.width / 2 - choice.parent.width / 2) <= 1)
            choice.openMenu()
            // 2: a keyboard choice.
            const popup = findChild(choice, "choice-popup")
            tryVerify(() => popup.opened, Quick.ms(5000))
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            // 3: the choice took it and kept the focus; a draft, then collapse.
            tryVerify(() => !popup.visible, Quick.ms(5000))
            compare(choice.value, "hard")
            verify(choice.activeFocus)
            under.field("port", 25567)
            under.restoreId = "backup"
            under.expanded = false
            // 4: the body is really gone.
            tryVerify(() => under.settled && !loader.active && loader.item === null, Quick.ms(5000))
            under.expanded = true
            // 5: the draft and the restore choice came back with it.
            tryVerify(() => under.settled && loader.item !== null, Quick.ms(5000))
            compare(findChild(loader.item, "server-field-port").text, "25567")
            compare(findChild(loader.item, "server-difficulty-choice").value, "hard")
            compare(under.restoreId, "backup")
        } finally {
            container.destroy()
        }
    }
}
