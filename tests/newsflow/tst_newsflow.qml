import QtQuick
import QtTest
import VynLauncher
import "../support/QuickFixture.js" as Quick

// The news view end to end on the stand-in core: the test feed listed with its
// local pictures, the saved copy once the source is gone, and the source
// button's rule.
TestCase {
    name: "NewsFlow"
    when: windowShown

    property var store: null

    function findAll(root, test, found) {
        found = found || []
        if (!root)
            return found
        if (test(root))
            found.push(root)
        for (const child of root.children || [])
            findAll(child, test, found)
        return found
    }

    function shownTexts(root) {
        return findAll(root, item => item.visible && typeof item.text === "string" && item.hasOwnProperty("textFormat"))
               .map(item => item.text)
    }

    function test_newsView() {
        verify(i18n.useCatalogue("en"))
        const component = Qt.createComponent("VynLauncher", "Main")
        compare(component.status, Component.Ready, component.errorString())
        store = component.createObject(null)
        tryVerify(() => store.settingsReady, Quick.ms(10000))

        store.view = "news"
        tryVerify(() => store.surfaces.minecraftNews !== null && store.surfaces.minecraftNews !== undefined, Quick.ms(5000))
        const news = store.surfaces.minecraftNews
        tryVerify(() => news.feed !== null, Quick.ms(10000))
        compare(news.rows.map(row => row.id), ["article-b", "article-c", "article-a", "article-d", "article-e", "article-f"])
        const texts = shownTexts(news)
        verify(texts.indexOf("Java Edition 1.21.4") >= 0)
        verify(texts.indexOf("<b>Bold</b> & <i>markup</i> stays as text") >= 0)
        // The thumbnails come from the home's pictures; a missing one keeps the placeholder.
        tryVerify(() => news.settled, Quick.ms(10000))
        const sources = findAll(news, item => item.hasOwnProperty("decodeSize") && item.source !== "").map(item => item.source)
        verify(sources.some(source => source.endsWith("/pictures/news.example.org/art/trails.png")), JSON.stringify(sources))
        verify(!sources.some(source => source.indexOf("missing.png") >= 0))
        verify(!news.error)
        verify(texts.indexOf(store.t("minecraftNews.cached")) < 0)

        // The secure source is answered; the plain web one was dropped by the
        // core and is refused before anything is sent.
        news.selected = "article-b"
        news.openSource()
        wait(300)
        verify(!news.sourceError)
        news.selected = "article-c"
        compare(news.article.sourceUrl, "")
        news.openSource()
        verify(news.sourceError)

        // With the source gone, a refresh shows the saved copy and says so.
        verify(newsHome.removeSource("en"))
        news.load(true)
        tryVerify(() => !news.busy, Quick.ms(10000))
        verify(news.feed.stale === true)
        compare(news.rows.length, 6)
        verify(shownTexts(news).indexOf(store.t("minecraftNews.cached")) >= 0)
        store.destroy()
    }
}
