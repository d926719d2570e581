import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

// The picture caches in front of the core: shared fetches, fetch slots, the
// waiting line, first-in-first-out eviction and the fallbacks.
TestCase {
    name: "StoreCaches"

    // The caches over a router of their own and the fake core: no window.
    Component {
        id: objectsComponent
        QtObject {
            readonly property RequestRouter router: RequestRouter {
                id: router
                bridge: core
                translations: i18n
            }
            readonly property PictureCaches caches: PictureCaches {
                requests: router
                assets: core.assets
            }
        }
    }

    property var objects: null
    property PictureCaches caches: null
    property RequestRouter router: null
    readonly property string iconFallback: core.assets + "minecraft.svg"

    function init() {
        fakes.reset()
        objects = objectsComponent.createObject(null)
        caches = objects.caches
        router = objects.router
    }

    function cleanup() {
        if (objects)
            objects.destroy()
        objects = null
        caches = null
        router = null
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
            caches.loadContentIcon(icon(1), v => got.push(v))
        compare(iconCalls().length, 1)
        compare(got.length, 0)
        answerIcon(icon(1))
        compare(got.length, 20)
        verify(got.every(v => v === "data:" + icon(1)))

        let cached = ""
        caches.loadContentIcon(icon(1), v => { cached = v })
        compare(cached, "data:" + icon(1))
        compare(iconCalls().length, 1)
    }

    function test_fetchSlots() {
        for (let i = 1; i <= 6; ++i)
            caches.loadContentIcon(icon(i), () => {})
        compare(iconCalls().map(c => c.args.args.url), [icon(1), icon(2), icon(3), icon(4)])
        compare(caches.contentIconActive, 4)
        answerIcon(icon(3))
        compare(iconCalls().length, 5)
        compare(iconCalls()[4].args.args.url, icon(5))
        core.reply(iconCalls()[0].id, null, "not found")
        compare(iconCalls()[5].args.args.url, icon(6))
    }

    function test_failureAnswersFallbackUncached() {
        const got = []
        caches.loadContentIcon(icon(7), v => got.push(v))
        caches.loadContentIcon(icon(7), v => got.push(v))
        core.reply(iconCalls()[0].id, null, "offline")
        compare(got, [iconFallback, iconFallback])
        compare(router.error, "")
        caches.loadContentIcon(icon(7), () => {})
        compare(iconCalls().length, 2)
    }

    function test_oldestIconEvicted() {
        for (let i = 1; i <= 81; ++i) {
            caches.loadContentIcon(icon(i), () => {})
            answerIcon(icon(i))
        }
        compare(iconCalls().length, 81)
        let second = ""
        caches.loadContentIcon(icon(2), v => { second = v })
        compare(second, "data:" + icon(2))
        caches.loadContentIcon(icon(1), () => {})
        compare(iconCalls().length, 82)
        compare(iconCalls()[81].args.args.url, icon(1))
    }

    function test_fullWaitingLineAnswersPlaceholder() {
        for (let i = 1; i <= 132; ++i)
            caches.loadContentIcon(icon(i), () => {})
        compare(caches.contentIconQueue.length, 128)
        compare(iconCalls().length, 4)
        let got = ""
        caches.loadContentIcon(icon(500), v => { got = v })
        compare(got, iconFallback)
        compare(iconCalls().length, 4)
        // An address already waiting still joins its fetch.
        let joined = ""
        caches.loadContentIcon(icon(132), v => { joined = v })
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
        caches.loadFriendAvatar("http://avatars.example/1", v => got.push("plain:" + v))
        caches.loadFriendAvatar("file:///etc/passwd", v => got.push("file:" + v))
        compare(got, ["plain:", "file:"])
        compare(avatarCalls().length, 0)

        for (let i = 1; i <= 70; ++i)
            caches.loadFriendAvatar(avatar(i), () => {})
        caches.loadFriendAvatar(avatar(1), () => {})
        compare(avatarCalls().length, 4)
        compare(avatarCalls()[0].args, { action: "avatar", args: { url: avatar(1) } })
        core.reply(avatarCalls()[1].id, "data:2")
        compare(avatarCalls().length, 5)
        compare(avatarCalls()[4].args.args.url, avatar(5))
    }

    function test_avatarFailureAndEviction() {
        const got = []
        caches.loadFriendAvatar(avatar(1), v => got.push(v))
        caches.loadFriendAvatar(avatar(1), v => got.push(v))
        core.reply(avatarCalls()[0].id, null, "gone")
        compare(got, ["", ""])
        compare(router.error, "")
        caches.loadFriendAvatar(avatar(1), () => {})
        compare(avatarCalls().length, 2)
        core.reply(avatarCalls()[1].id, "data:1")

        for (let i = 2; i <= 65; ++i) {
            caches.loadFriendAvatar(avatar(i), () => {})
            core.reply(avatarCalls()[avatarCalls().length - 1].id, "data:" + i)
        }
        let second = ""
        caches.loadFriendAvatar(avatar(2), v => { second = v })
        compare(second, "data:2")
        const before = avatarCalls().length
        caches.loadFriendAvatar(avatar(1), () => {})
        compare(avatarCalls().length, before + 1)
    }

    function skinCalls() {
        return Quick.calls("skin")
    }

    function test_skins() {
        const got = []
        caches.loadHead("constructor", v => got.push(v))
        caches.loadHead("constructor", v => got.push(v))
        compare(skinCalls().length, 1)
        compare(skinCalls()[0].args, { name: "constructor" })
        core.reply(skinCalls()[0].id, null, "no such player")
        compare(got, [core.assets + "skin.png", core.assets + "skin.png"])
        compare(router.error, "")

        caches.loadHead("constructor", v => got.push(v))
        // No data means the default skin.
        core.reply(skinCalls()[1].id, { data: "" })
        compare(got[2], core.assets + "skin.png")
        caches.loadHead("constructor", () => {})
        compare(skinCalls().length, 3)
    }

    function test_skinEviction() {
        for (let i = 1; i <= 17; ++i) {
            caches.loadHead(String(1000 - i), () => {})
            core.reply(skinCalls()[skinCalls().length - 1].id, { data: "skin-" + i })
        }
        let second = ""
        caches.loadHead("998", v => { second = v })
        compare(second, "skin-2")
        caches.loadHead("999", () => {})
        compare(skinCalls().length, 18)
    }
}
