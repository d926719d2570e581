import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick
import "qrc:/qt/qml/VynLauncher/qml/CommunityStats.js" as Rules

// The community popup over the fake core, with its clock handed in.
TestCase {
    id: testCase
    name: "CommunityStats"
    when: windowShown

    property var store: null
    property var popup: null
    property real clockNow: 1750000000000

    function init() {
        clockNow = 1750000000000
        fakes.reset()
        verify(i18n.useCatalogue("en"))
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, motion: false, language: "en" } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        tryVerify(() => store.communityStats !== null, Quick.ms(5000))
        popup = store.communityStats
        popup.clock = () => testCase.clockNow
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
        popup = null
    }

    function record(fields) {
        return Object.assign({ online: 12, playing: 3, today: { active: 40, new: 2 }, total: 900,
                               trackingSince: "2025-01-05T00:00:00Z", newThisWeek: 9,
                               series: [], updatedAt: clockNow, stale: false }, fields || {})
    }

    function answerActivity(value, error) { Quick.answer("launcher_activity", undefined, value, error) }

    function test_staleness_data() {
        return [
            { tag: "fresh at 180000 ms", fields: { updatedAt: 1750000000000 - 180000 }, stale: false, online: "12" },
            { tag: "stale at 180001 ms", fields: { updatedAt: 1750000000000 - 180001 }, stale: true, online: "—" },
            { tag: "no updatedAt never ages", fields: { updatedAt: undefined }, stale: false, online: "12" },
            { tag: "the core says stale", fields: { stale: true }, stale: true, online: "—" },
            { tag: "zero online is a figure", fields: { online: 0 }, stale: false, online: "0" }
        ]
    }

    function test_staleness(data) {
        popup.refresh()
        const value = record(data.fields)
        if (data.fields.updatedAt === undefined && "updatedAt" in data.fields)
            delete value.updatedAt
        answerActivity(value)
        compare(popup.stale, data.stale)
        compare(popup.online, data.online)
    }

    function test_errorKeepsTheRecord() {
        popup.refresh()
        answerActivity(record())
        compare(popup.online, "12")
        popup.refresh()
        answerActivity(null, "offline")
        verify(popup.activityError)
        verify(popup.stale)
        compare(popup.activity.total, 900)
        compare(popup.online, "—")
    }

    // What the popup says of the figures: none were ever taken (the core's
    // answer without a record), saved ones with their time, current ones.
    function test_footer_data() {
        return [
            { tag: "never taken", fields: { stale: true, updatedAt: undefined }, placeholder: "community.none",
              footer: "", time: false },
            { tag: "saved", fields: { stale: true }, placeholder: "", footer: "community.saved", time: true },
            { tag: "current", fields: {}, placeholder: "", footer: "community.interval", time: true }
        ]
    }

    function test_footer(data) {
        popup.open()
        tryCompare(popup, "opened", true, Quick.ms(5000))
        const value = record(data.fields)
        if ("updatedAt" in data.fields)
            delete value.updatedAt
        answerActivity(value)
        tryVerify(() => Quick.byName(popup.contentItem, "community-placeholder") !== null, Quick.ms(5000))
        const placeholder = Quick.byName(popup.contentItem, "community-placeholder")
        compare(placeholder.visible, data.placeholder !== "")
        if (data.placeholder !== "")
            compare(placeholder.text, i18n.text(data.placeholder))
        const footer = Quick.byName(popup.contentItem, "community-footer")
        compare(footer.visible, data.footer !== "")
        if (data.footer !== "")
            compare(footer.text, i18n.text(data.footer))
        compare(Quick.byName(popup.contentItem, "community-footer-time").text !== "", data.time)
        const cards = Quick.findAll(popup.contentItem, item => item.objectName === "community-card-value" && item.visible)
        compare(cards.length, data.placeholder !== "" ? 0 : 3)
    }

    // A tick while a request is in flight sends nothing but still moves `now`.
    function test_pendingTick() {
        popup.refresh()
        const sent = Quick.calls("launcher_activity").length
        clockNow += 5000
        popup.refresh()
        compare(Quick.calls("launcher_activity").length, sent)
        compare(popup.now, clockNow)
        popup.refreshLan()
        popup.refreshLan()
        compare(Quick.calls("lan_session").length, 1)
        compare(Quick.lastCall("lan_session").args, { action: "activity", args: {} })
    }

    function test_traffic_data() {
        return [
            { bytes: 0, text: "0 KB" }, { bytes: 1536, text: "2 KB" }, { bytes: 1048575, text: "1,024 KB" },
            { bytes: 1048576, text: "1 MB" }, { bytes: 1572864, text: "1.5 MB" }, { bytes: 1073741823, text: "1024 MB" },
            { bytes: 1073741824, text: "1 GB" }, { bytes: 1610612736, text: "1.5 GB" }
        ].map(row => Object.assign({ tag: String(row.bytes) }, row))
    }

    function test_traffic(data) {
        compare(Rules.traffic(data.bytes, Qt.locale("en"), { gb: "GB", mb: "MB", kb: "KB" }), data.text)
    }

    function test_slots() {
        const three = Rules.slots([{ day: "2025-06-01", new: 1 }, { day: "2025-06-02", new: 2 }, { day: "2025-06-03", new: 4 }])
        compare(three.slice(0, 11).every(slot => slot === null), true)
        compare(three[13].height, 82)
        compare(three[11].height, 82 * 0.25)
        verify(three[13].newest)

        const twenty = []
        for (let i = 0; i < 20; ++i)
            twenty.push({ day: "2025-06-" + String(i + 1).padStart(2, "0"), new: i === 0 ? 100 : 10 })
        const shown = Rules.slots(twenty)
        compare(shown[0].day, "2025-06-07")
        compare(shown[13].height, 10 / 100 * 82, "scaled by the whole series")

        const zeros = Rules.slots(new Array(14).fill({ day: "2025-06-01", new: 0 }))
        verify(zeros.every(slot => Math.abs(slot.height - 1.64) < 1e-9))
        const missing = Rules.slots([{ day: "2025-06-01" }, { day: "2025-06-02", new: 3 }])
        compare(missing[12].count, 0)
        verify(Math.abs(missing[12].height - 1.64) < 1e-9)
        verify(!isNaN(missing[13].height))
    }

    // The day a bar names is that calendar day in every time zone; a missing moment is a dash.
    function test_dates() {
        // The day a bar names, whatever the zone: never the day before west of UTC.
        compare(Rules.day("2025-06-03", Qt.locale("en")), "6/3/25")
        compare(Rules.day("2025-06-03", Qt.locale("en")), new Date(2025, 5, 3).toLocaleDateString(Qt.locale("en"), Locale.ShortFormat))
        compare(Rules.date(undefined, Qt.locale("en")), "—")
        compare(Rules.date("not a date", Qt.locale("en")), "—")
        compare(Rules.date(0, Qt.locale("en")), new Date(0).toLocaleDateString(Qt.locale("en"), Locale.ShortFormat))
        compare(Rules.localeName(""), "en")
    }

    function test_placement() {
        compare(Rules.placement(1280, 840, 452, 500, { right: 1000, bottom: 40 }), { x: 548, y: 49 })
        compare(Rules.placement(1280, 840, 452, 500, null), { x: 672, y: 44 })
        compare(Rules.placement(400, 300, 368, 250, { right: 100, bottom: 280 }), { x: 16, y: 34 })
    }

    // Opening fetches both once, even while the window is not active; the
    // popup settles when both have answered.
    // The sessions line takes its form from the count, also once the count is
    // written with the language's grouping.
    function test_sessionsLine_data() {
        return [
            { tag: "en 1", language: "en", sessions: 1, text: "1 session since " },
            { tag: "en 1234", language: "en", sessions: 1234, text: "1,234 sessions since " },
            { tag: "ru 1", language: "ru", sessions: 1, text: "1 сессия с " },
            { tag: "ru 2", language: "ru", sessions: 2, text: "2 сессии с " },
            { tag: "ru 5", language: "ru", sessions: 5, text: "5 сессий с " },
            { tag: "ru 21", language: "ru", sessions: 21, text: "21 сессия с " },
            { tag: "ru 1231", language: "ru", sessions: 1231, text: "1\u00a0231 сессия с " },
            { tag: "ru 1234", language: "ru", sessions: 1234, text: "1\u00a0234 сессии с " }
        ]
    }

    function test_sessionsLine(data) {
        verify(i18n.useCatalogue(data.language))
        popup.open()
        tryCompare(popup, "opened", true, Quick.ms(5000))
        answerActivity(record())
        core.reply(Quick.lastCall("lan_session").id, {
            activeRooms: 0, activeAccounts: 0, updatedAt: clockNow, stale: false,
            history: { totals: { payloadBytes: 0, sessions: data.sessions }, since: "2025-02-01T12:00:00Z" }
        })
        tryCompare(popup, "settled", true, Quick.ms(5000))
        const line = Quick.byName(popup.contentItem, "community-sessions")
        verify(line.visible)
        compare(line.text, data.text + popup.date("2025-02-01T12:00:00Z"))
        verify(line.text.indexOf("{") < 0, line.text)
    }

    // Open while the window changes size, the popup keeps its right edge on the
    // title bar button's, which the title bar's layout moves after the resize.
    function test_followsTheTriggerOnResize() {
        store.width = 960
        store.height = 700
        popup.open()
        tryCompare(popup, "opened", true, Quick.ms(5000))
        answerActivity(record())
        for (const size of [[1280, 840], [1920, 1080], [1000, 720]]) {
            store.width = size[0]
            store.height = size[1]
            waitForRendering(store.contentItem)
            // The trigger may still be moving with the title bar's layout: its corner is read afresh each time.
            tryVerify(() => {
                const corner = popup.trigger.mapToItem(popup.parent, popup.trigger.width, popup.trigger.height)
                return Math.abs(popup.x + popup.width - corner.x) < 1 && Math.abs(popup.y - corner.y - 9) < 1
            }, Quick.ms(2000), size + ": the popup follows its trigger's corner")
        }
    }

    function test_relayLabelsWhole_data() {
        return ["en", "ru", "pt", "pl", "de"].map(language => ({ tag: language, language: language }))
    }

    // Long relay labels take a second line rather than an ellipsis, and the
    // values beneath them stay in one line.
    function test_relayLabelsWhole(data) {
        verify(i18n.useCatalogue(data.language))
        store.width = 960
        store.height = 700
        popup.open()
        tryCompare(popup, "opened", true, Quick.ms(5000))
        answerActivity(record())
        core.reply(Quick.lastCall("lan_session").id, {
            activeRooms: 2, activeAccounts: 5, updatedAt: clockNow, stale: false,
            history: { totals: { payloadBytes: 2048, sessions: 7 }, since: "2025-02-01T00:00:00Z" }
        })
        tryCompare(popup, "settled", true, Quick.ms(5000))
        waitForRendering(store.contentItem)
        const labels = Quick.findAll(popup.contentItem, item => item.objectName === "community-relay-label")
        const values = Quick.findAll(popup.contentItem, item => item.objectName === "community-relay-value")
        compare(labels.length, 3)
        for (const label of labels)
            verify(!label.truncated, data.language + ": \"" + label.text + "\" is cut")
        for (const value of values)
            compare(value.mapToItem(popup.contentItem, 0, 0).y, values[0].mapToItem(popup.contentItem, 0, 0).y)
    }

    function test_openingFetchesBoth() {
        const before = Quick.calls("launcher_activity").length
        popup.open()
        tryCompare(popup, "opened", true, Quick.ms(5000))
        compare(Quick.calls("launcher_activity").length, before + 1)
        compare(Quick.calls("lan_session").length, 1)
        verify(!popup.settled)
        answerActivity(record({ series: [{ day: "2025-06-03", new: 4 }] }))
        core.reply(Quick.lastCall("lan_session").id, {
            activeRooms: 2, activeAccounts: 5, updatedAt: clockNow, stale: false,
            history: { totals: { payloadBytes: 1572864, sessions: 7 }, since: "2025-02-01T00:00:00Z" }
        })
        tryCompare(popup, "settled", true, Quick.ms(5000))
        const values = Quick.findAll(popup.contentItem, item => item.objectName === "community-relay-value").map(item => item.text)
        compare(values, ["2", "5", "1.5 " + i18n.text("units.mb")])
        const bars = Quick.findAll(popup.contentItem, item => item.objectName === "community-bar" && item.visible)
        compare(bars.length, 1)
        Quick.shoot(grabImage(store.contentItem.parent), "community-" + (UiTheme.light ? "light" : "dark"))
    }
}
