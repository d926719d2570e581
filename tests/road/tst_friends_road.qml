import QtQuick
import QtTest
import VynLauncher
import "../support/QuickFixture.js" as Quick

// The friends dialog over the real bridge and the stand-in core: a signed-in
// web account with one friend and one request opens it from the title bar,
// sees the request on its tab and accepts it; the core writes the new friend
// into the account's relations.
TestCase {
    name: "FriendsRoad"
    when: windowShown

    property var store: null
    readonly property string owner: "road-social"
    readonly property string relations: "core/social/" + owner + ".json"

    function initTestCase() {
        verify(home.writeText("core/social/directory.json", JSON.stringify({ people: [
            { id: "p-ana", name: "Ana Road", username: "ana_road", presence: { online: true, activity: "launcher" },
              privacy: { showOnline: true, showActivity: true, showServer: true, allowJoin: true } },
            { id: "p-bo", name: "Bo Road", username: "bo_road", presence: { online: false } }
        ] })))
        verify(home.writeText(relations, JSON.stringify({ profile: { username: "road_owner", privacy: {} },
                                                          friends: ["p-ana"], incoming: ["p-bo"],
                                                          outgoing: [], blocked: [], revision: 1 })))
        verify(home.writeText("core/web-session.json", JSON.stringify({ account: { id: owner, name: "Road" } })))
        store = Qt.createComponent("VynLauncher", "Main").createObject(null, { width: 1400, height: 900 })
        verify(store)
        tryVerify(() => store.settingsReady && store.introFinished, Quick.ms(10000))
        tryCompare(store.vyn, "accountId", owner, Quick.ms(10000))
    }

    // The other roads of this home run signed out.
    function cleanupTestCase() {
        if (store)
            store.destroy()
        home.writeText("core/web-session.json", JSON.stringify({ account: null }))
    }

    function titleBarFriends() {
        const bar = Quick.byType(store.contentItem, "TitleBar") || Quick.byType(store.backdropSource, "TitleBar")
        return Quick.findItem(bar, i => i.hint === store.t("navigation.friends"))
    }
    function dialogControl(dialog, test) {
        return Quick.findItem(dialog.contentItem, i => i.visible === true && i.width > 0 && test(i))
    }

    function test_acceptARequest() {
        const button = titleBarFriends()
        verify(button)
        // The badge counts the request from the core's first notice.
        tryCompare(button, "badge", "1", Quick.ms(10000))
        tryCompare(button, "enabled", true, Quick.ms(5000))
        mouseClick(button)
        const dialog = store.ensureFriendsDialog()
        tryCompare(dialog, "opened", true, Quick.ms(10000))
        tryVerify(() => dialog.data !== null && dialog.friends.length === 1, Quick.ms(10000))
        compare(dialog.requestCount, 1)

        const requests = dialogControl(dialog, i => i.Accessible.name === store.t("copy.friends.requests"))
        verify(requests)
        mouseClick(requests)
        tryCompare(dialog, "displayedTab", "requests", Quick.ms(5000))
        tryVerify(() => dialogControl(dialog, i => i.text === "Bo Road") !== null, Quick.ms(5000))
        const approve = dialogControl(dialog, i => i.hint === store.t("ui.approve"))
        verify(approve)
        mouseClick(approve)

        tryVerify(() => { const saved = home.readJson(relations); return saved && saved.friends.indexOf("p-bo") >= 0 }, Quick.ms(10000))
        const saved = home.readJson(relations)
        compare(saved.incoming, [])
        compare(saved.friends.slice().sort(), ["p-ana", "p-bo"])
        tryCompare(dialog, "requestCount", 0, Quick.ms(5000))
        tryCompare(dialog, "operation", "", Quick.ms(5000))
        compare(dialog.friends.length, 2)
        compare(dialog.error, "")
        tryCompare(button, "badge", "", Quick.ms(5000))
        dialog.close()
        tryCompare(dialog, "visible", false, Quick.ms(5000))
    }
}
