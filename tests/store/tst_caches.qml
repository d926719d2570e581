import QtQuick
import QtTest
import "StoreFixture.js" as Fixture
import "../support/QuickFixture.js" as Quick

// The picture caches in front of the core: shared fetches, fetch slots, the
// waiting line, first-in-first-out eviction and the fallbacks.
TestCase {
    name: "StoreCaches"

    KitStandIn { id: kit }

    property var store: null
    readonly property string iconFallback: core.assets + "minecraft.svg"

    function init() {
        fakes.reset()
        store = Fixture.createStore(kit)
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
    }

    function icon(n) {
        return "https://cdn.example/icon-" + n + ".png"
    }

    function iconCalls() {
        return Quick.calls("minecraft", "icon")
    }

    function answerIcon(url) {
        const call = iconCalls().find(c => c.args.args.url === url)
        core.reply(call.id, "data:" + url)
    }

    function test_identicalRequestsShareOneFetch() {
        const got = []
        for (let i = 0; i < 20; ++i)
            store.loadContentIcon(icon(1), v => got.push(v))
        compare(iconCalls().length, 1)
        compare(got.length, 0)
        answerIcon(icon(1))
        compare(got.length, 20)
        verify(got.every(v => v === "data:" + icon(1)))

        let cached = ""
        store.loadContentIcon(icon(1), v => { cached = v })
        compare(cached, "data:" + icon(1))
        compare(iconCalls().length, 1)
    }

    function test_fetchSlots() {
        for (let i = 1; i <= 6; ++i)
            store.loadContentIcon(icon(i), () => {})
        compare(iconCalls().map(c => c.args.args.url), [icon(1), icon(2), icon(3), icon(4)])
        compare(store.contentIconActive, 4)
        answerIcon(icon(3))
        compare(iconCalls().length, 5)
        compare(iconCalls()[4].args.args.url, icon(5))
        core.reply(iconCalls()[0].id, null, "not found")
        compare(iconCalls()[5].args.args.url, icon(6))
    }

    function test_failureAnswersFallbackUncached() {
        const got = []
        store.loadContentIcon(icon(7), v => got.push(v))
        store.loadContentIcon(icon(7), v => got.push(v))
        core.reply(iconCalls()[0].id, null, "offline")
        compare(got, [iconFallback, iconFallback])
        compare(store.error, "")
        store.loadContentIcon(icon(7), () => {})
        compare(iconCalls().length, 2)
    }

    function test_oldestIconEvicted() {
        for (let i = 1; i <= 81; ++i) {
            store.loadContentIcon(icon(i), () => {})
            answerIcon(icon(i))
        }
        compare(iconCalls().length, 81)
        let second = ""
        store.loadContentIcon(icon(2), v => { second = v })
        compare(second, "data:" + icon(2))
        store.loadContentIcon(icon(1), () => {})
        compare(iconCalls().length, 82)
        compare(iconCalls()[81].args.args.url, icon(1))
    }

    function test_fullWaitingLineAnswersPlaceholder() {
        for (let i = 1; i <= 132; ++i)
            store.loadContentIcon(icon(i), () => {})
        compare(store.contentIconQueue.length, 128)
        compare(iconCalls().length, 4)
        let got = ""
        store.loadContentIcon(icon(500), v => { got = v })
        compare(got, iconFallback)
        compare(iconCalls().length, 4)
        // An address already waiting still joins its fetch.
        let joined = ""
        store.loadContentIcon(icon(132), v => { joined = v })
        compare(joined, "")
    }

    function avatar(n) {
        return "https://avatars.example/" + n
    }

    function avatarCalls() {
        return Quick.calls("social", "avatar")
    }

    function test_avatarsOnlySecureAndQueued() {
        const got = []
        store.loadFriendAvatar("http://avatars.example/1", v => got.push("plain:" + v))
        store.loadFriendAvatar("file:///etc/passwd", v => got.push("file:" + v))
        compare(got, ["plain:", "file:"])
        compare(avatarCalls().length, 0)

        for (let i = 1; i <= 70; ++i)
            store.loadFriendAvatar(avatar(i), () => {})
        store.loadFriendAvatar(avatar(1), () => {})
        compare(avatarCalls().length, 4)
        compare(avatarCalls()[0].args, { action: "avatar", args: { url: avatar(1) } })
        core.reply(avatarCalls()[1].id, "data:2")
        compare(avatarCalls().length, 5)
        compare(avatarCalls()[4].args.args.url, avatar(5))
    }

    function test_avatarFailureAndEviction() {
        const got = []
        store.loadFriendAvatar(avatar(1), v => got.push(v))
        store.loadFriendAvatar(avatar(1), v => got.push(v))
        core.reply(avatarCalls()[0].id, null, "gone")
        compare(got, ["", ""])
        compare(store.error, "")
        store.loadFriendAvatar(avatar(1), () => {})
        compare(avatarCalls().length, 2)
        core.reply(avatarCalls()[1].id, "data:1")

        for (let i = 2; i <= 65; ++i) {
            store.loadFriendAvatar(avatar(i), () => {})
            core.reply(avatarCalls()[avatarCalls().length - 1].id, "data:" + i)
        }
        let second = ""
        store.loadFriendAvatar(avatar(2), v => { second = v })
        compare(second, "data:2")
        const before = avatarCalls().length
        store.loadFriendAvatar(avatar(1), () => {})
        compare(avatarCalls().length, before + 1)
    }

    function skinCalls() {
        return Quick.calls("skin")
    }

    function test_skins() {
        const got = []
        store.loadHead("constructor", v => got.push(v))
        store.loadHead("constructor", v => got.push(v))
        compare(skinCalls().length, 1)
        compare(skinCalls()[0].args, { name: "constructor" })
        core.reply(skinCalls()[0].id, null, "no such player")
        compare(got, [core.assets + "skin.png", core.assets + "skin.png"])
        compare(store.error, "")

        store.loadHead("constructor", v => got.push(v))
        // No data means the default skin.
        core.reply(skinCalls()[1].id, { data: "" })
        compare(got[2], core.assets + "skin.png")
        store.loadHead("constructor", () => {})
        compare(skinCalls().length, 3)
    }

    function test_skinEviction() {
        for (let i = 1; i <= 17; ++i) {
            store.loadHead(String(1000 - i), () => {})
            core.reply(skinCalls()[skinCalls().length - 1].id, { data: "skin-" + i })
        }
        let second = ""
        store.loadHead("998", v => { second = v })
        compare(second, "skin-2")
        store.loadHead("999", () => {})
        compare(skinCalls().length, 18)
    }
}
