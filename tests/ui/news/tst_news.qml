import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The news page on the real store over the fake core: loading and its cache,
// the list, the image queue, the review captures, the reading view, and the
// masked picture.
TestCase {
    id: testCase
    name: "MinecraftNews"
    when: windowShown
    width: 1280
    height: 840

    property var store: null
    property var page: null

    readonly property string pictures: Qt.resolvedUrl("../../core/news/pictures/news.example.org/art/")

    function feed(stale) {
        const value = { entries: [
            { id: "b", kind: "release", title: "Java Edition 1.21.4", date: "2024-12-03T12:00:00Z", version: "1.21.4",
              image: "https://news.example.org/art/trails.png", summary: "The pale garden.", points: ["Pale garden", "Resin"],
              sourceUrl: "https://www.example.org/b" },
            { id: "c", kind: "snapshot", title: "Snapshot 24w46a", date: "2024-11-13", version: "24w46a",
              image: "https://news.example.org/art/snapshot.png", summary: "Bundles.", points: ["Bundles"],
              sourceUrl: "http://www.example.org/c" },
            { id: "a", kind: "news", title: "<b>Caves</b> & cliffs", date: "2021-06-08", image: "",
              summary: "Deeper caves.", points: ["Goats", "Copper"], sourceUrl: "https://www.example.org/a" },
            { id: "f", kind: "marketplace", title: "Market", date: "not a date", image: "https://news.example.org/art/market.png",
              summary: "", points: [], sourceUrl: "javascript:alert(1)" }
        ] }
        if (stale)
            value.stale = true
        return value
    }

    function init() {
        answeredImages = {}
        fakes.reset()
        verify(i18n.useCatalogue("en"))
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false, motion: false } })
    }

    function cleanup() {
        if (page)
            page.destroy()
        page = null
        if (store)
            store.destroy()
        store = null
        fakes.setStartFlag("captureNewsResult", ({}))
        fakes.setStartFlag("captureAutomatic", "")
        UiTheme.settings = ({})
    }

    function createPage(properties) {
        const component = Qt.createComponent("VynLauncher", "MinecraftNews")
        if (component.status !== Component.Ready)
            throw new Error(component.errorString())
        const initial = { store: store, width: 1100, height: 700 }
        for (const key in properties || {})
            initial[key] = properties[key]
        page = component.createObject(store.contentItem, initial)
        verify(page)
        return page
    }

    function setSettings(patch) {
        store.settings = Object.assign({}, store.settings, patch)
    }

    property var answeredImages: ({})

    // Answers every image request not yet answered with the local picture of its name.
    function answerImages() {
        for (const call of imageCalls()) {
            if (answeredImages[call.id])
                continue
            answeredImages[call.id] = true
            core.reply(call.id, pictures + call.args.url.split("/").pop())
        }
    }

    function newsCalls() { return Quick.calls("minecraft_news") }
    function imageCalls() { return Quick.calls("minecraft_news_image") }
    function sourceCalls() { return Quick.calls("minecraft_news_source") }

    function answerNews(value, error) {
        const calls = newsCalls()
        core.reply(calls[calls.length - 1].id, value === undefined ? null : value, error || "")
    }

    function texts(root) {
        return Quick.findAll(root, item => item.visible && typeof item.text === "string" && item.text !== ""
                                             && item.hasOwnProperty("textFormat")).map(item => item.text)
    }

    function shown(root, text) {
        return texts(root).indexOf(text) >= 0
    }

    function visibleGlyph(name) {
        return Quick.findItem(page, item => item.visible && item.name === name && item.hasOwnProperty("pixels")) !== null
    }

    // A fresh page loads once; a second visit within five minutes only shows
    // the cache; an old entry or the refresh button fetch again.
    function test_loadAndFreshness() {
        createPage()
        compare(newsCalls().length, 0)
        page.active = true
        compare(newsCalls().length, 1)
        compare(newsCalls()[0].args.language, "en")
        compare(newsCalls()[0].args.refresh, false)
        verify(page.busy)
        verify(shown(page, "Loading the news…"))
        answerNews(feed())
        verify(!page.busy)
        compare(page.rows.length, 4)

        page.active = false
        page.active = true
        compare(newsCalls().length, 1)
        verify(!page.busy)

        page.load(true)
        compare(newsCalls().length, 2)
        compare(newsCalls()[1].args.refresh, true)
        verify(page.busy)
        const refresh = Quick.findItem(page, item => item.text === "Refresh news" && item.hasOwnProperty("glyph"))
        verify(!refresh.enabled)
        // A second press while it runs sends nothing more.
        page.load(true)
        compare(newsCalls().length, 2)
        compare(page.rows.length, 4)
        answerNews(feed())
        verify(refresh.enabled)

        page.active = false
        page.cache = { en: { value: page.cache.en.value, at: Date.now() - 300001 } }
        page.active = true
        compare(newsCalls().length, 3)
        compare(page.rows.length, 4)
    }

    function test_failures_data() {
        return [
            { tag: "no cache", cached: false, stale: false, fail: true, notice: false, panel: "The news could not be loaded", glyph: "alert" },
            { tag: "cached feed", cached: true, stale: false, fail: true, notice: true, panel: "" },
            { tag: "stale feed", cached: false, stale: true, fail: false, notice: true, panel: "" },
            { tag: "empty feed", cached: false, stale: false, fail: false, empty: true, notice: false, panel: "There is no news yet", glyph: "book" },
            { tag: "empty feed fails", cached: false, stale: false, fail: true, empty: true, notice: false, panel: "The news could not be loaded", glyph: "alert" }
        ]
    }

    function test_failures(data) {
        createPage()
        if (data.cached)
            page.cache = { en: { value: feed(), at: Date.now() - 400000 } }
        page.active = true
        if (data.fail) {
            if (data.empty) {
                answerNews({ entries: [] })
                page.load(true)
            }
            answerNews(null, "offline")
        } else {
            answerNews(data.empty ? { entries: [] } : feed(data.stale))
        }
        verify(!page.busy)
        compare(page.error, data.fail)
        compare(shown(page, "Showing the last saved copy of the news; it may be out of date."), data.notice)
        if (data.panel !== "") {
            compare(page.article, null)
            verify(shown(page, data.panel))
            verify(visibleGlyph(data.glyph))
            verify(!shown(page, "Reset filters"))
        } else {
            compare(page.article.id, "b")
        }
        // The refresh button stays for a new attempt.
        verify(Quick.findItem(page, item => item.text === "Refresh news" && item.hasOwnProperty("glyph")).enabled)
    }

    // Answers for a language no longer shown fill its cache and nothing else.
    function test_languageSwitchInFlight() {
        createPage()
        page.active = true
        compare(newsCalls()[0].args.language, "en")
        const english = newsCalls()[0]
        setSettings({ language: "ru" })
        compare(page.language, "ru")
        compare(newsCalls().length, 2)
        compare(newsCalls()[1].args.language, "ru")
        core.reply(english.id, feed())
        verify(page.cache.en !== undefined)
        compare(page.feed, null)
        verify(page.busy)
        const russian = feed()
        russian.entries[0].title = "Java Edition 1.21.4 (ru)"
        answerNews(russian)
        compare(page.article.title, "Java Edition 1.21.4 (ru)")
        compare(page.date("2024-12-03T12:00:00Z"), "3 декабря 2024")
        // Any other language reads the English feed, here fresh from the cache.
        setSettings({ language: "de" })
        compare(page.language, "en")
        compare(newsCalls().length, 2)
        compare(page.article.title, "Java Edition 1.21.4")
        compare(page.date("2024-12-03T12:00:00Z"), "3 December 2024")
        compare(page.date("not a date"), "")
        compare(page.date(undefined), "")
    }

    function test_filterRowsAndFallback_data() {
        return [
            { tag: "all", filter: "all", selected: "", rows: ["b", "c", "a", "f"], article: "b" },
            { tag: "chosen", filter: "all", selected: "a", rows: ["b", "c", "a", "f"], article: "a" },
            { tag: "hidden by filter", filter: "snapshot", selected: "b", rows: ["c"], article: "c" },
            { tag: "release", filter: "release", selected: "b", rows: ["b"], article: "b" },
            { tag: "unknown kind only under all", filter: "news", selected: "f", rows: ["a"], article: "a" },
            { tag: "unknown id", filter: "all", selected: "zz", rows: ["b", "c", "a", "f"], article: "b" }
        ]
    }

    function test_filterRowsAndFallback(data) {
        createPage()
        page.active = true
        answerNews(feed())
        page.selected = data.selected
        page.filter = data.filter
        compare(page.rows.map(row => row.id), data.rows)
        compare(page.article.id, data.article)
        // Badges count the whole feed whatever the filter.
        compare([page.count("all"), page.count("news"), page.count("release"), page.count("snapshot")], [4, 1, 1, 1])
        page.filter = "all"
        compare(page.article.id, data.selected === "a" || data.selected === "b" || data.selected === "f"
                ? data.selected : "b")
    }

    function test_noMatchesAndEmpty() {
        createPage()
        compare(page.count("all"), 0)
        page.active = true
        answerNews({ entries: [{ id: "a", kind: "news", title: "Only news", date: "2024-01-01" }] })
        page.filter = "snapshot"
        compare(page.article, null)
        verify(shown(page, "No articles of this kind"))
        const reset = Quick.findItem(page, item => item.visible && item.text === "Reset filters")
        verify(reset)
        reset.clicked()
        compare(page.filter, "all")
        compare(page.article.id, "a")
        // The list shows titles verbatim, markup and all.
        page.load(true)
        answerNews(feed())
        verify(shown(page, "<b>Caves</b> & cliffs"))
    }

    // Two fetches at a time, one per address, a bounded queue, a bounded cache.
    function test_imageQueue() {
        createPage()
        const answers = {}
        const record = url => value => { (answers[url] = answers[url] || []).push(value) }
        const picture = pictures + "trails.png"
        for (let i = 0; i < 50; ++i)
            page.image("https://news.example.org/" + i + ".png", record(i))
        page.image("https://news.example.org/0.png", record("shared"))
        compare(imageCalls().length, 2)
        compare(page.imageActive, 2)
        compare(page.imageQueue.length, 48)
        verify(!page.settled)
        page.image("https://news.example.org/late.png", record("late"))
        compare(answers.late, [""])
        page.image("", record("none"))
        compare(answers.none, [""])

        // A failure and an unusable answer are not cached; the slot goes to the next.
        core.reply(imageCalls()[1].id, null, "gone")
        compare(answers[1], [""])
        compare(imageCalls().length, 3)
        core.reply(imageCalls()[0].id, picture)
        compare(answers[0], [picture])
        compare(answers.shared, [picture])
        for (let i = 2; i < 50; ++i) {
            const call = imageCalls()[i]
            compare(call.args.url, "https://news.example.org/" + i + ".png")
            core.reply(call.id, "data:image/png;base64,AAAA" + i)
        }
        compare(page.imageActive, 0)
        verify(page.settled)
        compare(Object.keys(page.imageCache).length, 48)
        // 0 was the first one in and is out again; 1 failed and is asked for anew.
        const before = imageCalls().length
        page.image("https://news.example.org/2.png", record("again"))
        compare(answers.again, ["data:image/png;base64,AAAA2"])
        page.image("https://news.example.org/0.png", record("evicted"))
        page.image("https://news.example.org/1.png", record("retried"))
        compare(imageCalls().length, before + 2)
        core.reply(imageCalls()[before].id, pictures + "trails.png")
        compare(answers.evicted, [pictures + "trails.png"])

        // Only inline and local pictures are used; anything else counts as none.
        for (const answer of ["http://elsewhere.example.org/x.png", "file://host/share/x.png", "qrc:/x.png", "data:text/html,x"]) {
            const url = "https://news.example.org/other/" + answer.length + answer.charAt(0) + ".png"
            page.image(url, record(url))
            core.reply(imageCalls()[imageCalls().length - 1].id, answer)
            compare(answers[url], [""])
            verify(page.imageCache[url] === undefined)
        }
    }

    function test_thumbnailsShareAndDropLateAnswers() {
        createPage()
        page.active = true
        const value = feed()
        value.entries[3].image = value.entries[0].image
        answerNews(value)
        // The list's two rows with one address and the cover send one request.
        compare(imageCalls().map(call => call.args.url).sort(), ["https://news.example.org/art/snapshot.png",
                                                                 "https://news.example.org/art/trails.png"])
        page.filter = "snapshot"
        // The rebuilt list asks again; the old rows' answers are dropped.
        for (const call of imageCalls())
            core.reply(call.id, pictures + call.args.url.split("/").pop())
        const artworks = Quick.findAll(page, item => item.hasOwnProperty("decodeSize") && item.source !== "")
        compare(artworks.length, 2)
        tryCompare(page, "settled", true, Quick.ms(5000))
        compare(page.paintPending, 0)
        const thumbnail = artworks.filter(item => item.decodeSize.width === 512)[0]
        compare(thumbnail.source, pictures + "snapshot.png")
        compare(thumbnail.decodeSize, Qt.size(512, 384))
    }

    function test_review_data() {
        return [
            { tag: "news-all", filter: "all", error: false, rows: 4, notice: false, panel: "" },
            { tag: "news-release", filter: "release", error: false, rows: 1, notice: false, panel: "" },
            { tag: "news-cached", filter: "all", error: false, rows: 4, notice: true, panel: "" },
            { tag: "news-empty", filter: "all", error: false, rows: 0, notice: false, panel: "There is no news yet" },
            { tag: "news-error", filter: "all", error: true, rows: 0, notice: false, panel: "The news could not be loaded" }
        ]
    }

    function test_review(data) {
        fakes.setStartFlag("captureAutomatic", data.tag)
        fakes.setStartFlag("captureNewsResult", { feeds: { en: feed() },
                                                   images: { "https://news.example.org/art/trails.png": pictures + "trails.png",
                                                             "https://news.example.org/art/snapshot.png": "http://not.local/x.png" } })
        createPage()
        verify(page.reviewing)
        const settledSpy = createTemporaryObject(spyComponent, testCase, { target: page, signalName: "renderSettled" })
        page.active = true
        compare(page.filter, data.filter)
        compare(page.error, data.error)
        compare(page.rows.length, data.rows)
        verify(!page.busy)
        // Scheduled for the next turn, not emitted on the spot.
        const early = settledSpy.count
        settledSpy.wait(Quick.ms(1000))
        verify(settledSpy.count > early)
        compare(shown(page, "Showing the last saved copy of the news; it may be out of date."), data.notice)
        if (data.panel !== "")
            verify(shown(page, data.panel))
        // Pictures come from the fixture, and only local ones count.
        const answers = []
        page.image("https://news.example.org/art/trails.png", value => answers.push(value))
        page.image("https://news.example.org/art/snapshot.png", value => answers.push(value))
        page.image("https://news.example.org/art/other.png", value => answers.push(value))
        compare(answers, [pictures + "trails.png", "", ""])
        if (page.article) {
            page.selected = page.rows[page.rows.length - 1].id
            compare(page.displayedArticle.id, page.article.id)
            page.openSource()
        }
        compare(newsCalls().length + imageCalls().length + sourceCalls().length, 0)
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    // A third choice during the fade is what comes in; the same article stays
    // in place; with motion off the change is immediate.
    function test_articleTransition() {
        setSettings({ motion: true })
        verify(UiMotion.enabled)
        createPage()
        page.active = true
        answerNews(feed())
        compare(page.displayedArticle.id, "b")
        page.selected = "c"
        compare(page.displayedArticle.id, "b")
        verify(!page.settled)
        wait(100)
        page.selected = "a"
        tryCompare(page, "displayedArticle", page.article, Quick.ms(1000))
        compare(page.displayedArticle.id, "a")
        tryVerify(() => { answerImages(); return page.settled }, Quick.ms(3000))
        const panel = Quick.findItem(page, item => item.hasOwnProperty("articleOffset"))
        compare(panel.opacity, 1)
        compare(panel.articleOffset, 0)

        // A reload that still holds the article replaces it in place.
        const again = feed()
        again.entries[2].title = "Caves, revised"
        page.load(true)
        answerNews(again)
        compare(page.displayedArticle.title, "Caves, revised")
        verify(!panel.moving)

        // Motion switched off mid-fade shows the current article at once.
        page.selected = "b"
        verify(panel.moving)
        setSettings({ motion: false })
        verify(!panel.moving)
        compare(page.displayedArticle.id, "b")
        compare(panel.opacity, 1)
        page.selected = "c"
        compare(page.displayedArticle.id, "c")
    }

    function test_coverAndBadge_data() {
        return [
            { tag: "release", id: "b", badge: "Releases", colour: "#b4dcff", cover: true },
            { tag: "snapshot", id: "c", badge: "Snapshots", colour: "#e0c0ff", cover: true },
            { tag: "news without picture", id: "a", badge: "", colour: "#b7e6c9", cover: false },
            { tag: "unknown kind", id: "f", badge: "News", colour: "#b7e6c9", cover: true }
        ]
    }

    function test_coverAndBadge(data) {
        createPage()
        page.active = true
        answerNews(feed())
        page.selected = data.id
        const panel = Quick.findItem(page, item => item.hasOwnProperty("articleOffset"))
        verify(Qt.colorEqual(panel.kindColor, data.colour))
        const bullets = Quick.findAll(panel, item => item.text === "•" && item.visible)
        compare(bullets.length, page.article.points.length)
        for (const bullet of bullets)
            verify(Qt.colorEqual(bullet.color, data.colour))
        const frame = Quick.findItem(panel, item => item.hasOwnProperty("resolved") && item.hasOwnProperty("generation")
                                                   && typeof item.refresh === "function")
        compare(frame.height > 0, data.cover)
        if (data.badge !== "")
            verify(shown(panel, data.badge))
    }

    // A cover answer that comes after another article was displayed is dropped.
    function test_lateCoverDropped() {
        createPage()
        page.active = true
        answerNews(feed())
        const panel = Quick.findItem(page, item => item.hasOwnProperty("articleOffset"))
        const frame = Quick.findItem(panel, item => item.hasOwnProperty("resolved") && typeof item.refresh === "function")
        const trails = imageCalls().filter(c => c.args.url.endsWith("trails.png"))[0]
        page.selected = "c"
        compare(frame.resolved, "")
        core.reply(trails.id, pictures + "trails.png")
        compare(frame.resolved, "")
        const snapshot = imageCalls().filter(c => c.args.url.endsWith("snapshot.png"))[0]
        core.reply(snapshot.id, pictures + "snapshot.png")
        compare(frame.resolved, pictures + "snapshot.png")
        tryVerify(() => { answerImages(); return page.settled }, Quick.ms(3000))
    }

    function test_metaLine() {
        createPage()
        page.active = true
        answerNews(feed())
        const panel = Quick.findItem(page, item => item.hasOwnProperty("articleOffset"))
        verify(shown(panel, "Mojang Studios"))
        verify(shown(panel, "3 December 2024"))
        verify(shown(panel, "1.21.4"))
        page.selected = "a"
        verify(!shown(panel, "1.21.4"))
        verify(shown(panel, "<b>Caves</b> & cliffs"))
        const title = Quick.findItem(panel, item => item.text === "<b>Caves</b> & cliffs")
        compare(title.textFormat, Text.PlainText)
    }

    function test_openSource_data() {
        return [
            { tag: "https", url: "https://www.example.org/a", sent: true },
            { tag: "http", url: "http://www.example.org/a", sent: false },
            { tag: "file", url: "file:///etc/passwd", sent: false },
            { tag: "javascript", url: "javascript:alert(1)", sent: false },
            { tag: "https without host", url: "https:///a", sent: false },
            { tag: "https with only a port", url: "https://:443/a", sent: false },
            { tag: "missing", url: undefined, sent: false }
        ]
    }

    function test_openSource(data) {
        createPage()
        page.active = true
        const value = feed()
        value.entries[0].sourceUrl = data.url
        answerNews(value)
        const button = Quick.findItem(page, item => item.text === "Open article" && item.hasOwnProperty("trailingGlyph"))
        button.clicked()
        compare(sourceCalls().length, data.sent ? 1 : 0)
        compare(page.sourceError, !data.sent)
        if (!data.sent) {
            verify(shown(page, "The article's page could not be opened."))
            page.selected = "c"
            verify(!page.sourceError)
            return
        }
        compare(sourceCalls()[0].args.url, data.url)
        core.reply(sourceCalls()[0].id, null, "no browser")
        verify(page.sourceError)
        button.clicked()
        verify(!page.sourceError)
        compare(sourceCalls().length, 2)
    }

    // The list stays in sight while the page scrolls past a long article, and
    // never leaves the content frame.
    function test_stickyList() {
        createPage({ height: 600 })
        page.active = true
        const value = feed()
        for (let i = 0; i < 40; ++i)
            value.entries[0].points.push("Point " + i)
        answerNews(value)
        const scroll = page.children.filter(item => item.hasOwnProperty("contentY"))[0]
        const list = Quick.findItem(page, item => item.hasOwnProperty("shift"))
        const frame = list.parent.parent
        // Columns lay out on the next frame.
        tryVerify(() => scroll.contentHeight > frame.y + list.height + 400, Quick.ms(5000))
        compare(list.shift, 0)
        scroll.contentY = frame.y + 200
        compare(list.shift, 200)
        compare(Math.round(list.mapToItem(page, 0, 0).y), 0)
        scroll.contentY = scroll.contentHeight - scroll.height
        compare(Math.round(list.mapToItem(page, 0, 0).y), 0)
        verify(list.y + list.height <= frame.height)
        // A list taller than what is left of the frame stops at its end.
        scroll.contentY = frame.y + frame.height - list.height / 2
        compare(list.y + list.height, frame.height)
    }

    function test_compact() {
        createPage()
        page.active = true
        answerNews(feed())
        verify(!page.compact)
        store.width = 1100
        tryVerify(() => page.compact, Quick.ms(5000))
        const list = Quick.findItem(page, item => item.hasOwnProperty("shift"))
        compare(list.width, 290)
    }

    // The masked picture.
    Component {
        id: trackerComponent
        QtObject { property int paintPending: 0 }
    }

    Component {
        id: artworkComponent
        NewsArtwork {}
    }

    // A white card in the main window, which renders for sure, to hold one picture.
    Component {
        id: cardComponent
        Rectangle {
            z: 1000
            width: 140
            height: 100
            color: "white"
        }
    }

    function createArtwork(properties, shared) {
        const tracker = shared || createTemporaryObject(trackerComponent, testCase)
        const initial = { tracker: tracker, width: 120, height: 80 }
        for (const key in properties)
            initial[key] = properties[key]
        const card = createTemporaryObject(cardComponent, store.contentItem)
        initial.x = 10
        initial.y = 10
        return { tracker: tracker, artwork: artworkComponent.createObject(card, initial) }
    }

    property int decodeSeed: 200

    // A picture the shared image cache has not seen yet, so it really loads.
    function freshSize() {
        decodeSeed += 1
        return Qt.size(decodeSeed, decodeSeed)
    }

    function test_artworkCorners_data() {
        return [
            { tag: "round", roundBottom: true, settings: {}, top: 0, bottom: 0 },
            { tag: "square bottom", roundBottom: false, settings: {}, top: 0, bottom: 255 },
            { tag: "square corners setting", roundBottom: true, settings: { corners: "square" }, top: 255, bottom: 255 },
            { tag: "pixel style", roundBottom: true, settings: { controlStyle: "pixel" }, top: 255, bottom: 255 }
        ]
    }

    function test_artworkCorners(data) {
        UiTheme.settings = data.settings
        const made = createArtwork({ source: pictures + "trails.png", roundBottom: data.roundBottom, decodeSize: freshSize() })
        const artwork = made.artwork
        tryCompare(artwork, "loading", false, Quick.ms(5000))
        compare(made.tracker.paintPending, 0)
        wait(150)
        const image = grabImage(artwork)
        // The picture lies on a white card: a masked-off corner shows it,
        // the picture is dark. Edges are smoothed, so test clearly in or out.
        const brightness = (x, y) => Math.min(image.pixel(x, y).r, image.pixel(x, y).g, image.pixel(x, y).b)
        const expect = (x, y, opaque) => verify(opaque ? brightness(x, y) < 0.7 : brightness(x, y) > 0.95,
                                                x + "," + y + ": " + image.pixel(x, y))
        expect(1, 1, data.top === 255)
        expect(118, 1, data.top === 255)
        expect(1, 78, data.bottom === 255)
        expect(118, 78, data.bottom === 255)
        expect(60, 40, true)
        artwork.destroy()
    }

    function test_artworkReleasesItsCount() {
        const destroyed = createArtwork({ source: pictures + "trails.png", decodeSize: freshSize() })
        verify(destroyed.artwork.loading)
        compare(destroyed.tracker.paintPending, 1)
        destroyed.artwork.destroy()
        wait(0)
        compare(destroyed.tracker.paintPending, 0)

        const emptied = createArtwork({ source: pictures + "snapshot.png", decodeSize: freshSize() })
        const second = createArtwork({ source: pictures + "snapshot.png", decodeSize: emptied.artwork.decodeSize },
                                     emptied.tracker)
        verify(second.artwork.loading)
        compare(emptied.tracker.paintPending, 2)
        emptied.artwork.source = ""
        verify(!emptied.artwork.counted)
        compare(emptied.tracker.paintPending, 1)
        tryCompare(emptied.tracker, "paintPending", 0, Quick.ms(5000))
        emptied.artwork.destroy()
        second.artwork.destroy()

        const untracked = createArtwork({ source: pictures + "market.png", decodeSize: freshSize(), tracker: null })
        verify(!untracked.artwork.counted)
        untracked.artwork.destroy()
    }

    function test_artworkReveal() {
        UiMotion.enabled = false
        const still = createArtwork({ source: pictures + "market.png", reveal: true, decodeSize: freshSize() })
        tryCompare(still.artwork, "loading", false, Quick.ms(5000))
        verify(!still.artwork.animating)
        const result = Quick.findItem(still.artwork, item => item.hasOwnProperty("maskEnabled"))
        compare(result.opacity, 1)
        compare(result.scale, 1)
        still.artwork.destroy()

        UiMotion.enabled = true
        const moving = createArtwork({ source: pictures + "caves.png", reveal: true, decodeSize: freshSize() })
        tryCompare(moving.artwork, "animating", true, Quick.ms(5000))
        UiMotion.enabled = false
        verify(!moving.artwork.animating)
        const shownResult = Quick.findItem(moving.artwork, item => item.hasOwnProperty("maskEnabled"))
        compare(shownResult.opacity, 1)
        compare(shownResult.scale, 1)
        moving.artwork.destroy()
        UiMotion.enabled = true
    }

    // The page as the shell shows it, with every request answered from the
    // local pictures; written to the screenshot folder for a look by eye.
    function test_screenshot_data() {
        return [
            { tag: "dark-wide", theme: "dark", width: 1280, fail: false },
            { tag: "light-wide", theme: "light", width: 1280, fail: false },
            { tag: "dark-compact", theme: "dark", width: 1100, fail: false },
            { tag: "light-compact", theme: "light", width: 1100, fail: false },
            { tag: "dark-scrolled", theme: "dark", width: 1280, fail: false, scrolled: true },
            { tag: "light-scrolled", theme: "light", width: 1100, fail: false, scrolled: true },
            { tag: "dark-error", theme: "dark", width: 1280, fail: true },
            { tag: "light-error", theme: "light", width: 1280, fail: true }
        ]
    }

    function test_screenshot(data) {
        setSettings({ theme: data.theme, motion: true })
        store.width = data.width
        store.view = "news"
        tryVerify(() => store.surfaces.minecraftNews !== null && store.surfaces.minecraftNews !== undefined, Quick.ms(5000))
        const news = store.surfaces.minecraftNews
        verify(news.active)
        answerNews(data.fail ? null : feed(), data.fail ? "offline" : "")
        // Answer the pictures as they are asked for, two at a time.
        const answered = {}
        tryVerify(() => {
            for (const call of imageCalls()) {
                if (!answered[call.id]) {
                    answered[call.id] = true
                    core.reply(call.id, pictures + call.args.url.split("/").pop())
                }
            }
            return news.settled && news.imageQueue.length === 0 && news.imageActive === 0
        }, Quick.ms(5000))
        if (data.scrolled) {
            // The end of the article, with the source error; the list stays in sight.
            news.selected = "c"
            news.openSource()
            verify(news.sourceError)
            const scroll = news.children.filter(item => item.hasOwnProperty("contentY"))[0]
            scroll.contentY = scroll.contentHeight - scroll.height
        }
        store.update()
        verify(waitForRendering(store.contentItem, Quick.ms(10000)))
        wait(500)
        Quick.shoot(grabImage(store.contentItem), "news-" + data.tag)
        store.view = "library"
        verify(!news.visible)
        verify(!news.active)
    }
}
