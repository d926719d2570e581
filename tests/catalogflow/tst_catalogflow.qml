import QtQuick
import QtTest
import VynLauncher
import "../support/QuickFixture.js" as Quick

// The catalogue as the player meets it: the real main window and page over the
// built stand-in core, with the fixture's catalogues and one Fabric instance.
TestCase {
    name: "CatalogFlow"
    when: windowShown

    property var store: null

    function find(root, test) {
        if (!root)
            return null
        if (test(root))
            return root
        for (const child of root.children || []) {
            const found = find(child, test)
            if (found)
                return found
        }
        return null
    }
    function byName(root, name) { return find(root, item => item.objectName === name) }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
    }

    function test_searchPagesSourcesAndInstalledMarks() {
        const component = Qt.createComponent("VynLauncher", "Main")
        compare(component.status, Component.Ready, component.errorString())
        store = component.createObject(null)
        tryVerify(() => store.current !== null, Quick.ms(15000), "the library loads")
        compare(store.current.id, "alpha")

        store.view = "catalog"
        tryVerify(() => store.catalog !== null, Quick.ms(5000))
        const page = store.catalog
        tryVerify(() => page.displayedSearchKey !== "" && !page.searching, Quick.ms(10000), "the first results")
        compare(page.error, "")
        compare(page.total, 34)
        compare(page.hits.length, 24)
        compare(page.hits[0].provider, "modrinth")
        verify(page.hits[0].compatibleVersion.game_versions.indexOf("1.21.1") >= 0)

        // The jar copied from a blob counts as installed.
        tryVerify(() => !page.checkingInstalled, Quick.ms(5000))
        verify(page.isInstalled("mr001001"))
        verify(!page.isInstalled("mr001002"))

        // The icons come from the home's pictures through the core.
        const grid = byName(page, "catalog-results")
        tryVerify(() => {
            const card = byName(grid, "catalog-project-mr001001")
            const image = card ? find(card, item => String(item).startsWith("ContentImage")) : null
            return image !== null && image.resolved.indexOf("/pictures/cdn.vyn.test/modrinth/mr001001.png") > 0
        }, Quick.ms(5000), "the first card's icon")

        // Page 2.
        const next = byName(page, "catalog-page-next")
        tryVerify(() => next.enabled, Quick.ms(2000))
        mouseClick(next)
        tryVerify(() => page.page === 1 && !page.searching && page.hits.length === 10, Quick.ms(5000), "the second page")
        verify(!byName(page, "catalog-page-next").enabled)

        // CurseForge: its categories, with their own labels, and its results.
        mouseClick(byName(page, "catalog-source-curseforge"))
        tryVerify(() => page.categories.length === 8, Quick.ms(5000), "CurseForge categories")
        const labels = page.categoryChoices.map(option => option.label)
        verify(labels.indexOf("Technology") >= 0, labels.join(", "))
        verify(labels.indexOf("armor tools weapons") >= 0, labels.join(", "))
        tryVerify(() => !page.searching && page.hits.length > 0 && page.hits[0].provider === "curseforge", Quick.ms(5000))
        compare(page.total, 10)
        compare(page.page, 0)
        compare(page.sort, "downloads")
    }

    // Three window sizes, each saved for a person to look at.
    function shoot(name) {
        for (const size of [[960, 700], [1280, 840], [1920, 1080]]) {
            store.width = size[0]
            store.height = size[1]
            waitForRendering(store.contentItem, Quick.ms(5000))
            const path = screenshotDirectory + "/" + name + "-" + size[0] + "x" + size[1] + ".png"
            grabImage(store.contentItem).save(path)
        }
    }

    // An instance on a game version and loader the catalogue has nothing for:
    // the empty state names that version and loader, and a reset keeps them.
    function test_targetVersionNamedWhenNothingFound() {
        const component = Qt.createComponent("VynLauncher", "Main")
        compare(component.status, Component.Ready, component.errorString())
        store = component.createObject(null)
        tryVerify(() => store.current !== null && store.introFinished, Quick.ms(20000), "the library loads")
        const alpha = store.current

        let fresh = null
        store.mc("save", { instance: { name: "Fresh start", gameVersion: "1.19.2", loader: "forge" } },
                 value => fresh = value, message => fail(message))
        tryVerify(() => fresh !== null, Quick.ms(5000), "the core makes the instance")
        store.reload(String(fresh.id))
        tryVerify(() => store.current && store.current.id === fresh.id, Quick.ms(5000))

        store.view = "catalog"
        tryVerify(() => store.catalog !== null, Quick.ms(5000))
        const page = store.catalog
        const searched = byName(page, "catalog-searched-for")
        const reset = byName(page, "catalog-reset-filters")
        tryVerify(() => page.displayedSearchKey !== "" && !page.searching, Quick.ms(10000), "a search was shown")
        compare(page.hits.length, 0, page.displayedSearchKey)
        verify(reset.visible, "nothing found")
        verify(searched.visible)
        verify(searched.text.indexOf("1.19.2 \u00b7 Forge") >= 0, searched.text)
        verify(searched.text.indexOf("Fresh start") >= 0, searched.text)
        shoot("catalog-nothing-found")

        // Reset empties the page's own filters; the target's version stays and is still named.
        page.query = "lantern"
        page.filtersChanged()
        tryVerify(() => page.displayedSearchKey.indexOf("lantern") > 0 && !page.searching, Quick.ms(10000))
        mouseClick(reset)
        compare(page.query, "")
        tryVerify(() => page.displayedSearchKey.indexOf("lantern") < 0 && !page.searching && reset.visible, Quick.ms(10000))
        verify(searched.text.indexOf("1.19.2 \u00b7 Forge") >= 0, searched.text)

        // A modpack search has no version filter: nothing to name.
        page.kind = "modpack"
        tryVerify(() => !page.searching && page.hits.length > 0, Quick.ms(10000))
        verify(!searched.visible)

        // Back on an instance the catalogue serves, the results come.
        page.kind = "mod"
        store.selectInstance(alpha)
        tryVerify(() => !page.searching && page.hits.length > 0, Quick.ms(10000), "results for 1.21.1")
        verify(!reset.visible)

        let removed = false
        store.mc("delete_with_undo", { id: fresh.id }, () => removed = true, message => fail(message))
        tryVerify(() => removed, Quick.ms(5000))
    }

    // Mods for an instance without a mod loader: no filter can help, so the
    // state says why and names the instance instead of "nothing found".
    function test_instanceWithoutLoaderSaysSo() {
        const component = Qt.createComponent("VynLauncher", "Main")
        compare(component.status, Component.Ready, component.errorString())
        store = component.createObject(null)
        tryVerify(() => store.current !== null && store.introFinished, Quick.ms(20000), "the library loads")
        let plain = null
        store.mc("save", { instance: { name: "Plain days", gameVersion: String(store.current.gameVersion), loader: "vanilla" } },
                 value => plain = value, message => fail(message))
        tryVerify(() => plain !== null, Quick.ms(5000), "the core makes the instance")
        store.reload(String(plain.id))
        tryVerify(() => store.current && store.current.id === plain.id, Quick.ms(5000))

        store.view = "catalog"
        tryVerify(() => store.catalog !== null, Quick.ms(5000))
        const page = store.catalog
        tryVerify(() => page.displayedSearchKey !== "" && !page.searching, Quick.ms(10000), "a search was shown")
        compare(page.kind, "mod")
        compare(page.hits.length, 0, page.displayedSearchKey)
        const title = byName(page, "catalog-empty-title")
        const body = byName(page, "catalog-empty-body")
        tryVerify(() => title.visible, Quick.ms(5000))
        compare(title.text, store.t("catalog.noModsTitle"))
        verify(body.text.indexOf("Plain days") >= 0, body.text)
        verify(!byName(page, "catalog-reset-filters").visible, "a reset changes nothing here")
        shoot("catalog-no-mods")
        for (const language of ["de", "ja"]) {
            verify(i18n.useCatalogue(language))
            compare(title.text, store.t("catalog.noModsTitle"))
            shoot("catalog-no-mods-" + language)
        }
        verify(i18n.useCatalogue("en"))

        // Resource packs need no loader: the ordinary state comes back.
        page.kind = "resourcepack"
        tryVerify(() => !page.searching && page.displayedSearchKey.indexOf("resourcepack") > 0, Quick.ms(10000))
        verify(page.hits.length > 0 || title.text === store.t("catalog.noResults"), title.text)

        let removed = false
        store.mc("delete_with_undo", { id: plain.id }, () => removed = true, message => fail(message))
        tryVerify(() => removed, Quick.ms(5000))
    }
}
