import QtQuick
import QtTest
import VynLauncher
import "SettingsFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The sections' own requests over the real window's store: every answer that
// still reaches a section ends its busy flag, whether it succeeded or failed,
// and an answer to a section that left or went away changes nothing.
TestCase {
    id: test
    name: "SectionRequests"
    when: windowShown

    property var store: null
    property var section: null

    function init() {
        fakes.reset()
        i18n.useCatalogue("en")
        store = Quick.createWindow()
        Fixture.answerContext({})
        tryVerify(() => store.visible, Quick.ms(5000))
    }

    function cleanup() {
        if (section)
            section.destroy()
        section = null
        if (store)
            store.destroy()
        store = null
    }

    // Each section with the request it sends itself, how to start it and the flag it holds meanwhile.
    readonly property var sections: [
        { tag: "connection", page: "ConnectionSettings", command: "launcher_region", flag: "checking",
          start: s => s.check(true), answer: { country: "PL" } },
        { tag: "nvidia", page: "NvidiaSettings", command: "game_gpu_info", flag: "busy",
          start: s => s.refresh(), answer: { ready: true, adapters: [] } },
        { tag: "storage", page: "StorageSettings", command: "launcher_storage", flag: "busy",
          start: s => s.refresh(), answer: { groups: [], total: 0 } },
        { tag: "discord", page: "DiscordSettings", command: "presence_status", flag: "refreshing",
          start: s => s.refresh(), answer: { statusKey: "presence.connected" } }
    ]

    function create(row) {
        const component = Qt.createComponent("VynLauncher", row.page)
        section = component.createObject(store.contentItem, { store: store, active: true, width: 900 })
        verify(section, component.errorString())
        if (!section[row.flag])
            row.start(section)
        verify(section[row.flag])
        return Quick.lastCall(row.command).id
    }

    function test_answerEndsTheWait_data() {
        const rows = []
        for (const row of sections) {
            rows.push(Object.assign({}, row, { tag: row.tag + " success", failure: "" }))
            rows.push(Object.assign({}, row, { tag: row.tag + " failure", failure: "no core" }))
        }
        return rows
    }

    function test_answerEndsTheWait(data) {
        const id = create(data)
        verify(section.requests.waiting)
        core.reply(id, data.failure === "" ? data.answer : null, data.failure)
        verify(!section[data.flag])
        verify(!section.requests.waiting)
        // The section's own failure stays on the section: nothing reaches the banner.
        compare(store.error, "")
    }

    function test_goneSectionDropsTheAnswer_data() {
        return sections
    }

    function test_goneSectionDropsTheAnswer(data) {
        const id = create(data)
        section.destroy()
        section = null
        wait(0)
        // A handler that still ran would write to the deleted section.
        failOnWarning(/TypeError|ReferenceError|Cannot (read|assign)/)
        core.reply(id, null, "too late")
        compare(store.error, "")
    }

    // Leaving the Discord section drops the poll on its way; an earlier
    // round's answer does not end the wait of the next one.
    function test_discordDropsLatePolls() {
        const row = sections.find(entry => entry.tag === "discord")
        const first = create(row)
        const round = section.generation
        section.active = false
        verify(section.generation > round)
        verify(!section.requests.waiting)
        core.reply(first, { statusKey: "presence.connected" })
        verify(section.statusKey() !== "presence.connected")
        section.active = true
        tryVerify(() => section.refreshing, Quick.ms(5000))
        const second = Quick.lastCall("presence_status").id
        verify(second !== first)
        core.reply(second, { statusKey: "presence.connected" })
        verify(!section.refreshing)
        compare(section.statusKey(), "presence.connected")
    }
}
