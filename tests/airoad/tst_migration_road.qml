import QtQuick
import QtTest
import VynLauncher
import "../support/QuickFixture.js" as Quick

// A migration over the real store, bridge and stand-in core: the plan of a
// real "migrate" request shown by the review, saved as a copy; the finished
// view names the new instance, which is on disk and in the library.
TestCase {
    name: "MigrationRoad"
    when: windowShown

    property var store: null
    property var review: null

    function cleanupTestCase() {
        if (review)
            review.destroy()
        if (store)
            store.destroy()
    }

    function version(id, game, filename, text) {
        verify(home.writeText("core/catalog/blobs/" + home.sha1(text), text))
        return { id: id, version_number: id, name: id, game_versions: [game], loaders: ["fabric"],
                 files: [{ filename: filename, sha1: home.sha1(text), size: text.length }] }
    }

    function test_planThenCopy() {
        verify(home.writeText("core/catalog/modrinth.json", JSON.stringify({ projects: [{
            project_id: "road-lantern", title: "Road Lantern", project_type: "mod", author: "Ada",
            versions: [version("lantern-2", "1.21.1", "road-lantern-2.jar", "lantern two"),
                       version("lantern-1", "1.20.1", "road-lantern-1.jar", "lantern one")] }] })))
        store = Qt.createComponent("VynLauncher", "Main").createObject(null)
        verify(store)
        tryVerify(() => store.settingsReady && store.introFinished, Quick.ms(10000))
        tryVerify(() => store.vyn && store.vyn.accountId === "road-acc", Quick.ms(10000))
        let record = null
        store.mc("save", { instance: { name: "Migrating road", gameVersion: "1.20.1", loader: "fabric" } }, value => record = value)
        tryVerify(() => record !== null, Quick.ms(10000))
        const source = String(record.id)
        verify(home.writeText("instances/" + source + "/game/mods/road-lantern-1.jar", "lantern one"))

        let plan = null
        let failure = ""
        store.request("launcher_ai", { action: "migrate", args: { id: source, gameVersion: "1.21.1", loader: "auto",
                                                                  accountId: "road-acc", requestId: "road-migrate" } },
                      value => plan = value, message => failure = String(message))
        tryVerify(() => plan !== null || failure !== "", Quick.ms(20000))
        compare(failure, "")
        compare(plan.files.length, 1)
        compare(plan.files[0].status, "exact")

        const component = Qt.createComponent("VynLauncher", "MigrationReview")
        verify(component.status === Component.Ready, component.errorString())
        review = component.createObject(store.contentItem, { store: store, width: 900, height: 700 })
        let migrated = null
        review.migrated.connect(instance => migrated = instance)
        review.plan = plan
        tryVerify(() => review.retained && review.selected.length === 1, Quick.ms(5000))
        review.apply("copy")
        tryVerify(() => review.finished !== null || review.error !== "", Quick.ms(20000))
        compare(review.error, "")
        verify(migrated)
        const copy = String(migrated.id)
        verify(copy !== source)
        compare(String(review.finished.instance.id), copy)
        verify(home.exists("instances/" + copy + "/game/mods/road-lantern-2.jar"))
        verify(home.exists("instances/" + source + "/game/mods/road-lantern-1.jar"))
        let listed = false
        store.reload(copy, () => listed = true)
        tryVerify(() => listed, Quick.ms(10000))
        verify(store.instances.some(i => String(i.id) === copy))
    }
}
