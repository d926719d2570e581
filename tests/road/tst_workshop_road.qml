import QtQuick
import QtTest
import VynLauncher
import "../support/QuickFixture.js" as Quick
import "RoadCatalog.js" as RoadCatalog

// A shared pack over the real bridge and the stand-in core: the player signs
// in from the workshop, shares an instance with a catalogued mod, invites a
// friend, sees the friend's acceptance (the run's scenario has the friend
// accept) after the next poll, and installs a local copy, which becomes the
// current instance.
TestCase {
    name: "WorkshopRoad"
    when: windowShown

    property var store: null

    readonly property string friendId: "p-ana"
    readonly property string modText: "road lantern bytes"

    function cleanupTestCase() {
        if (store)
            store.destroy()
    }

    function overlayItem(name) { return Quick.byName(store.overlayLayer, name) }
    function workshop() { return store.surfaces.packWorkshop }
    function button(text, primary) {
        return Quick.findItem(workshop().contentItem, item => String(item).startsWith("VynButton") && item.visible
                              && item.text === store.t(text) && (primary === undefined || item.primary === primary))
    }
    function buttonWithHint(hint) {
        return Quick.findItem(workshop().contentItem, item => String(item).startsWith("VynButton") && item.visible && item.hint === store.t(hint))
    }
    function tabButton(label) {
        return Quick.findItem(workshop().contentItem, item => item.Accessible.role === Accessible.PageTab && item.Accessible.name === store.t(label))
    }

    function addCatalogProject(project) {
        verify(RoadCatalog.addProject(home, project))
    }

    function initTestCase() {
        store = Qt.createComponent("VynLauncher", "Main").createObject(null, { width: 1100, height: 900 })
        verify(store)
        tryVerify(() => store.settingsReady && store.introFinished, Quick.ms(10000))
    }

    function test_sharedPackRoad() {
        verify(home.writeText("core/catalog/blobs/" + home.sha1(modText), modText))
        addCatalogProject({ project_id: "road-lantern", title: "Road Lantern", project_type: "mod",
                            versions: [{ id: "road-lantern-2", version_number: "2.0.1", game_versions: ["1.21.1"], loaders: ["fabric"],
                                         files: [{ filename: "road-lantern.jar", sha1: home.sha1(modText), size: modText.length }] }] })
        let record = null
        store.mc("save", { instance: { name: "Workshop road", gameVersion: "1.21.1", loader: "fabric" } }, value => record = value)
        tryVerify(() => record !== null, Quick.ms(10000))
        const baseId = String(record.id)
        let installed = null
        store.mc("install", { id: baseId, kind: "mod", projectId: "road-lantern", versionId: "road-lantern-2", world: "" },
                 value => installed = value)
        tryVerify(() => installed !== null, Quick.ms(10000))
        let listed = false
        store.reload(baseId, () => listed = true)
        tryVerify(() => listed, Quick.ms(10000))
        compare(String(store.current.id), baseId)

        // The library's feature button opens the workshop on the current instance.
        const feature = Quick.byName(store.contentItem, "library-feature-workshop")
        verify(feature && feature.visible)
        tryVerify(() => feature.enabled, Quick.ms(5000))
        mouseClick(feature)
        tryVerify(() => workshop() && workshop().opened, Quick.ms(10000))
        const dialog = workshop()
        compare(dialog.sourceId, baseId)

        if (dialog.accountId === "") {
            compare(dialog.viewState, "signedOut")
            mouseClick(button("interface.signInToVyn"))
            tryVerify(() => store.surfaces.vynAccountDialog && store.surfaces.vynAccountDialog.opened, Quick.ms(10000))
            const google = overlayItem("vyn-account-login-google")
            tryVerify(() => google && google.enabled, Quick.ms(10000))
            mouseClick(google)
            tryVerify(() => store.vyn.accountId !== "", Quick.ms(15000))
            store.surfaces.vynAccountDialog.close()
            tryVerify(() => !store.surfaces.vynAccountDialog || !store.surfaces.vynAccountDialog.visible, Quick.ms(5000))
        }
        tryVerify(() => dialog.accountId !== "" && dialog.viewState === "noPack" && !dialog.polling, Quick.ms(10000))
        verify(dialog.opened)

        // A friend in the social directory of the signed-in account; the list's refresh brings them in.
        const account = dialog.accountId
        verify(home.writeText("core/social/directory.json", JSON.stringify({ people: [
            { id: account, name: "Road Owner" }, { id: friendId, name: "Ana Road", username: "ana" }] })))
        verify(home.writeText("core/social/" + account + ".json", JSON.stringify({ friends: [friendId] })))
        mouseClick(buttonWithHint("interface.refreshSharedModpacks"))
        tryVerify(() => dialog.friends.some(f => f.id === friendId), Quick.ms(10000))

        mouseClick(button("workshop.create", true))
        tryVerify(() => dialog.pack !== null && !dialog.busy, Quick.ms(10000))
        compare(dialog.pack.owner, account)
        compare(dialog.pack.name, "Workshop road")
        compare(dialog.files.length, 1)
        compare(dialog.files[0].projectId, "road-lantern")
        verify(dialog.packs.some(p => p.id === dialog.pack.id))
        // The files tab shows the row with the version the catalogue names.
        tryVerify(() => dialog.info(dialog.files[0]).version === "2.0.1", Quick.ms(10000))
        const row = Quick.byName(dialog.contentItem, "workshop-file-road-lantern")
        verify(row)
        verify(Quick.findItem(row, item => item.text !== undefined && String(item.text).indexOf("2.0.1") >= 0))
        compare(dialog.metadataActive, 0)

        // The friend is invited as an editor; the scenario has them accept 200 ms later.
        mouseClick(tabButton("ui.members"))
        tryCompare(dialog, "tab", "members", Quick.ms(5000))
        const friendChoice = Quick.findItem(dialog.contentItem, item => item.label === store.t("interface.friendToInvite"))
        verify(friendChoice.options.some(o => o.value === friendId))
        friendChoice.chosen(friendId)
        mouseClick(button("ui.invite"))
        tryVerify(() => !dialog.busy && dialog.invites.length === 1, Quick.ms(10000))
        compare(dialog.invites[0].name, "Ana Road")
        compare(dialog.members.length, 1)
        tryVerify(() => {
            const pack = home.readJson("core/workshop/packs/" + dialog.pack.id + ".json")
            return pack && pack.members.length === 2
        }, Quick.ms(5000))
        // The dialog learns of it on its next poll, within ten seconds.
        tryVerify(() => dialog.members.length === 2, Quick.ms(15000))
        compare(dialog.invites.length, 0)
        const joined = dialog.members.find(m => m.id === friendId)
        compare(joined.role, "editor")
        compare(joined.name, "Ana Road")
        verify(Quick.findItem(dialog.contentItem, item => String(item).startsWith("WorkshopPerson") && item.visible
                              && item.name === "Ana Road"))
        compare(dialog.history[dialog.history.length - 1].action, "accept")

        // A local copy: installed through the install road, then the current instance.
        const before = home.list("instances")
        mouseClick(button("interface.installCopy", true))
        tryVerify(() => !dialog.opened, Quick.ms(15000))
        tryVerify(() => store.current && String(store.current.id) !== baseId && !store.busy, Quick.ms(10000))
        const copyId = String(store.current.id)
        verify(before.indexOf(copyId) < 0)
        compare(store.current.name, "Workshop road")
        compare(home.readText("instances/" + copyId + "/game/mods/road-lantern.jar"), modText)
    }
}
