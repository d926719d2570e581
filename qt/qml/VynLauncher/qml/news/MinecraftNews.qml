pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import VynLauncher
import "PictureAddress.js" as PictureAddress

// The game news in the player's language: kind chips, the article list and the
// chosen article. Feeds are cached per language and refetched after five
// minutes; pictures go through one small queue shared by the list and the
// cover. Everything the feed says is shown as plain text.
Item {
    id: page

    property Main store
    property bool active: false
    property var cache: ({})
    property var pending: ({})
    property var feed: null
    property bool error: false
    property bool sourceError: false
    readonly property bool unavailable: error && entries.length === 0
    property bool busy: false
    property string filter: "all"
    property string selected: ""
    property var displayedArticle: null
    property string displayedLanguage: ""
    property var imageCache: ({})
    property var imageWaiting: ({})
    property var imageQueue: []
    property int imageActive: 0
    property int paintPending: 0
    // Never detached while the page lives: a feed that comes in after the page
    // was left still fills the cache and ends its language's wait, and every
    // picture frees its slot.
    readonly property RequestScope requests: RequestScope {
        router: page.store && page.store.requests ? page.store.requests : null
    }

    readonly property string language: {
        const settings = store && store.settings ? store.settings : null
        const chosen = settings ? settings.language : ""
        return chosen === "ru" || chosen === "uk" ? chosen : "en"
    }
    // The news fixture of a self-check capture, through the store's host values.
    readonly property var newsFixture: store ? store.hostEnv.fixture("captureNewsResult") : ({})
    readonly property bool reviewing: !!newsFixture.feeds
    readonly property var entries: list(feed ? feed.entries : null)
    readonly property var rows: filter === "all" ? entries : entries.filter(entry => entry && entry.kind === filter)
    readonly property var article: {
        for (const row of rows) {
            if (row && row.id === selected)
                return row
        }
        return rows.length > 0 ? rows[0] : null
    }
    readonly property bool compact: store ? store.width <= 1150 : false
    readonly property bool settled: !busy && !articlePanel.moving && !articlePanel.coverAnimating
                                    && paintPending === 0 && imageActive === 0 && imageQueue.length === 0

    readonly property int freshness: 300000
    readonly property int imageSlots: 2
    readonly property int imageLimit: 48
    readonly property var kinds: [
        { id: "all", key: "minecraftNews.all" },
        { id: "news", key: "minecraftNews.news" },
        { id: "release", key: "minecraftNews.release" },
        { id: "snapshot", key: "minecraftNews.snapshot" }
    ]

    signal renderSettled()

    // Lists from the core arrive as sequence wrappers; pages work on plain arrays.
    function list(value) {
        return value !== null && typeof value === "object" && typeof value.length === "number" ? Array.from(value) : []
    }

    function has(map, key) {
        return Object.prototype.hasOwnProperty.call(map, key)
    }

    // A copy of a map with one key set, or removed when `value` is undefined.
    function withKey(map, key, value) {
        const copy = Object.assign({}, map)
        if (value === undefined)
            delete copy[key]
        else
            copy[key] = value
        return copy
    }

    function load(refresh: var): var {
        if (!active)
            return
        const lang = language
        const entry = has(cache, lang) ? cache[lang] : null
        feed = entry ? entry.value : null
        error = false
        if (reviewing) {
            review(lang)
            return
        }
        if (refresh !== true && entry && Date.now() - entry.at < freshness) {
            busy = false
            return
        }
        busy = true
        if (has(pending, lang))
            return
        pending = withKey(pending, lang, true)
        requests.request("minecraft_news", { language: lang, refresh: refresh === true }, function (value) {
            page.pending = page.withKey(page.pending, lang, undefined)
            page.cache = page.withKey(page.cache, lang, { value: value, at: Date.now() })
            if (!page.active || page.language !== lang)
                return
            page.feed = value
            page.error = false
            page.busy = false
        }, function () {
            page.pending = page.withKey(page.pending, lang, undefined)
            if (!page.active || page.language !== lang)
                return
            page.error = true
            page.busy = false
        })
    }

    // A capture of the self-checks: the fixture's feed, shaped by the mode.
    function review(lang: var): void {
        const feeds = newsFixture.feeds
        const value = feeds && has(feeds, lang) ? feeds[lang] : null
        const mode = store.hostEnv.captureName.substring(5)
        if (mode === "empty")
            feed = Object.assign({}, value, { entries: [] })
        else if (mode === "error")
            feed = null
        else if (mode === "cached")
            feed = Object.assign({}, value, { stale: true })
        else
            feed = value
        error = mode === "error"
        filter = mode === "release" ? "release" : "all"
        busy = false
        reviewTurn.restart()
    }

    function count(kind: var): var {
        if (kind === "all")
            return entries.length
        return entries.filter(entry => entry && entry.kind === kind).length
    }

    function date(value: var): var {
        const moment = new Date(value)
        if (isNaN(moment.getTime()))
            return ""
        return Qt.locale(language).toString(moment, "d MMMM yyyy")
    }

    // Only pictures the image element reads locally; anything else is no picture.
    function usableImage(value) {
        return value && PictureAddress.readable(value) ? String(value) : ""
    }

    function image(url, done) {
        const address = url ? String(url) : ""
        if (address === "") {
            done("")
            return
        }
        if (has(imageCache, address)) {
            done(imageCache[address])
            return
        }
        if (reviewing) {
            const images = newsFixture.images
            done(images && has(images, address) ? usableImage(images[address]) : "")
            return
        }
        if (has(imageWaiting, address)) {
            imageWaiting[address].push(done)
            return
        }
        if (imageQueue.length >= imageLimit) {
            done("")
            return
        }
        imageWaiting = withKey(imageWaiting, address, [done])
        imageQueue = imageQueue.concat([address])
        pumpImages()
    }

    function pumpImages(): void {
        while (requests.router && imageActive < imageSlots && imageQueue.length > 0) {
            const address = imageQueue[0]
            imageQueue = imageQueue.slice(1)
            imageActive += 1
            requests.request("minecraft_news_image", { url: address },
                             function (value) { page.finishImage(address, value) },
                             function () { page.finishImage(address, "") })
        }
    }

    function finishImage(address, value) {
        const waiting = has(imageWaiting, address) ? imageWaiting[address] : []
        imageWaiting = withKey(imageWaiting, address, undefined)
        imageActive = Math.max(0, imageActive - 1)
        const text = usableImage(value)
        if (text !== "") {
            const cached = withKey(imageCache, address, text)
            const keys = Object.keys(cached)
            if (keys.length > imageLimit)
                delete cached[keys[0]]
            imageCache = cached
        }
        for (const done of waiting)
            done(text)
        pumpImages()
    }

    // The feed's address is outside data: only a secure web address with a
    // host is passed on, and the core checks it again.
    function secureAddress(address: var): bool {
        const value = String(address || "")
        if (!value.startsWith("https://"))
            return false
        let authority = value.substring(8).split(/[\/?#]/)[0]
        authority = authority.substring(authority.lastIndexOf("@") + 1)
        const host = authority.startsWith("[") ? authority : authority.split(":")[0]
        return host !== "" && !/\s/.test(host)
    }

    function openSource(): var {
        if (!article || reviewing)
            return
        sourceError = false
        const address = String(article.sourceUrl || "")
        if (!secureAddress(address)) {
            sourceError = true
            return
        }
        requests.request("minecraft_news_source", { url: address }, function () {}, function () {
            page.sourceError = true
        })
    }

    onActiveChanged: if (active) load(false)
    onLanguageChanged: if (active) load(false)
    onSettledChanged: if (settled && active) renderSettled()
    onArticleChanged: articlePanel.follow()

    Timer {
        id: reviewTurn
        interval: 0
        onTriggered: page.renderSettled()
    }

    Flickable {
        id: newsScroll
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Column {
            id: column
            width: newsScroll.width
            spacing: 24

            Row {
                id: titleRow
                width: parent.width
                height: 46
                spacing: 24

                VynText {
                    width: titleRow.width - refreshButton.width - titleRow.spacing
                    anchors.verticalCenter: parent.verticalCenter
                    text: page.store.t("minecraftNews.title")
                    font.pixelSize: UiTheme.fontSize(32)
                    font.weight: 650
                    elide: Text.ElideRight
                }

                VynButton {
                    id: refreshButton
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: "refresh"
                    text: page.store.t("interface.refreshNews")
                    font.pixelSize: UiTheme.fontSize(14)
                    enabled: !page.busy
                    onClicked: page.load(true)
                }
            }

            Flow {
                width: parent.width
                spacing: 8

                Repeater {
                    model: page.kinds

                    VynButton {
                        id: kindButton
                        required property var modelData
                        required property string key
                        readonly property string kindId: modelData.id
                        text: page.store.t(key)
                        font.pixelSize: UiTheme.fontSize(14)
                        badge: String(page.count(kindId))
                        selected: page.filter === kindId
                        onClicked: page.filter = kindButton.kindId
                    }
                }
            }

            Row {
                width: parent.width
                spacing: 10
                visible: page.entries.length > 0 && (page.error || page.feed.stale === true)

                Glyph {
                    name: "clock"
                    color: UiTheme.muted
                    size: 20
                }

                VynText {
                    width: parent.width - 30
                    text: page.store.t("minecraftNews.cached")
                    color: UiTheme.muted
                    font.pixelSize: UiTheme.fontSize(14)
                    wrapMode: Text.Wrap
                }
            }

            Item {
                id: contentFrame
                width: parent.width
                height: page.article !== null ? Math.max(110, articlePanel.height) : 300

                Row {
                    id: readingRow
                    visible: page.article !== null
                    width: parent.width
                    spacing: page.compact ? 16 : 24

                    Flickable {
                        id: listScroll
                        readonly property real shift: Math.max(0, Math.min(newsScroll.contentY - contentFrame.y,
                                                                            contentFrame.height - height))
                        y: shift
                        width: page.compact ? 290 : 360
                        height: Math.max(0, Math.min((page.store ? page.store.height : page.height) - 235,
                                                     listRows.implicitHeight + 8))
                        clip: true
                        contentWidth: width
                        contentHeight: listRows.implicitHeight + 8
                        flickableDirection: Flickable.VerticalFlick
                        boundsBehavior: Flickable.StopAtBounds
                        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                        Column {
                            id: listRows
                            width: listScroll.width - 7
                            spacing: 8

                            Repeater {
                                model: page.rows

                                NewsRow {
                                    width: listRows.width
                                    news: page
                                    onClicked: page.selected = String(modelData.id || "")
                                }
                            }
                        }
                    }

                    Item {
                        id: articleScroll
                        width: Math.max(0, readingRow.width - listScroll.width - readingRow.spacing)
                        height: articlePanel.height

                        NewsArticle {
                            id: articlePanel
                            store: page.store
                            compact: page.compact
                            page: page
                            width: parent.width
                        }
                    }
                }

                NewsEmpty {
                    visible: page.article === null
                    width: parent.width
                    height: 300
                    store: page.store
                    busy: page.busy
                    unavailable: page.unavailable
                    hasEntries: page.entries.length > 0
                    onResetRequested: page.filter = "all"
                }
            }
        }
    }
}
