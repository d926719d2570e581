import QtQuick
import QtTest
import Vyn.Native
import VynLauncher

Item {
    id: root
    width: 400
    height: 300

    readonly property string placeholder: core.assets + "minecraft.svg"
    readonly property string png: "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="

    // A store whose caches answer only when the test says so, in any order.
    Component {
        id: storeComponent
        QtObject {
            property var asked: []
            property var waiting: []

            function loadContentIcon(url, done) { asked.push(url); waiting.push({ url: url, done: done }) }
            function loadFriendAvatar(url, done) { asked.push(url); waiting.push({ url: url, done: done }) }
            function answer(index, value) {
                const request = waiting[index]
                waiting.splice(index, 1)
                request.done(value)
            }
        }
    }
    // A store that has every picture cached and answers at once.
    Component {
        id: cachedStoreComponent
        QtObject {
            function loadContentIcon(url, done) { done("data:image/png;base64,cached:" + url) }
        }
    }
    Component { id: contentComponent; ContentImage {} }
    Component { id: artworkComponent; InstanceArtwork { width: 64; height: 64 } }
    Component { id: avatarComponent; FriendAvatar {} }

    TestCase {
        name: "ImageControls"
        when: windowShown

        function cleanup() { UiTheme.settings = {} }

        function makeStore() { return createTemporaryObject(storeComponent, root) }
        function art(control) { return control.children[0] }
        function letter(avatar) { return avatar.children[1] }

        // Each row: a source and what the picture item is given without any store.
        function test_contentSources_data() {
            return [
                { tag: "empty", source: "", shows: () => root.placeholder },
                { tag: "asset path", source: "/assets/loaders/fabric.svg", shows: () => core.assets + "loaders/fabric.svg" },
                { tag: "asset path going up", source: "/assets/../settings.json", shows: () => root.placeholder },
                { tag: "asset path with a backslash", source: "/assets/loaders\\..\\x.svg", shows: () => root.placeholder },
                { tag: "asset path with an empty segment", source: "/assets/loaders//fabric.svg", shows: () => root.placeholder },
                { tag: "data url", source: root.png, shows: () => root.png },
                { tag: "data url without base64", source: "data:image/svg+xml,<svg/>", shows: () => root.placeholder },
                { tag: "data url of text", source: "data:text/plain;base64,aGk=", shows: () => root.placeholder },
                { tag: "file url", source: "file:///tmp/icon.png", shows: () => "file:///tmp/icon.png" },
                { tag: "short file url", source: "file:/tmp/icon.png", shows: () => "file:/tmp/icon.png" },
                { tag: "file url with a host", source: "file://server/share/icon.png", shows: () => root.placeholder },
                { tag: "file url of a share", source: "file:////server/share/icon.png", shows: () => root.placeholder },
                { tag: "plain web address", source: "http://example.com/icon.png", shows: () => root.placeholder },
                { tag: "other scheme", source: "ftp://example.com/icon.png", shows: () => root.placeholder },
                { tag: "resource", source: "qrc:/icons/icon.png", shows: () => root.placeholder },
                { tag: "plain path", source: "/home/user/icon.png", shows: () => root.placeholder },
                { tag: "secure address without a store", source: "https://cdn.example.com/icon.png", shows: () => root.placeholder }
            ]
        }

        function test_contentSources(data) {
            const image = createTemporaryObject(contentComponent, root, { source: data.source })
            compare(image.resolved, data.shows())
            compare(art(image).source, image.resolved)
            compare(image.implicitWidth, 48)
            compare(image.objectName, "")
        }

        function test_contentLateAnswersOutOfOrder() {
            const store = makeStore()
            const image = createTemporaryObject(contentComponent, root, { store: store, source: "https://a.example/1.png" })
            compare(image.resolved, root.placeholder, "the placeholder shows while the picture loads")
            image.source = "https://a.example/2.png"
            image.source = "/assets/minecraft.svg"
            image.source = "https://a.example/3.png"
            compare(store.asked, ["https://a.example/1.png", "https://a.example/2.png", "https://a.example/3.png"])
            store.answer(2, "data:image/png;base64,three")
            compare(image.resolved, "data:image/png;base64,three")
            store.answer(0, "data:image/png;base64,one")
            store.answer(0, "data:image/png;base64,two")
            compare(image.resolved, "data:image/png;base64,three", "stale answers are dropped")

            image.source = "https://a.example/4.png"
            compare(image.resolved, root.placeholder)
            store.answer(0, "")
            compare(image.resolved, root.placeholder, "an empty answer keeps the placeholder")
        }

        function test_contentAnswerAfterDestruction() {
            const store = makeStore()
            const image = contentComponent.createObject(root, { store: store, source: "https://a.example/1.png" })
            image.destroy()
            wait(0)
            store.answer(0, "data:image/png;base64,late")
            compare(store.waiting.length, 0)
        }

        function test_contentCachedAnswer() {
            const store = createTemporaryObject(cachedStoreComponent, root)
            const image = createTemporaryObject(contentComponent, root, { store: store, source: "https://a.example/1.png" })
            compare(image.resolved, "data:image/png;base64,cached:https://a.example/1.png")
            image.source = ""
            compare(image.resolved, root.placeholder)
        }

        function test_artworkSources() {
            const artwork = createTemporaryObject(artworkComponent, root, { source: "https://a.example/pack.png" })
            compare(artwork.resolved, "", "without a store a web picture shows nothing")
            artwork.store = { name: "no caches here" }
            artwork.source = "https://a.example/other.png"
            compare(artwork.resolved, "")
            artwork.source = root.png
            compare(artwork.resolved, root.png)
            compare(art(artwork).source, root.png)
            artwork.source = ""
            compare(artwork.resolved, "")
        }

        function test_artworkLateAnswersOutOfOrder() {
            const store = makeStore()
            const artwork = createTemporaryObject(artworkComponent, root, { store: store, source: "https://a.example/1.png" })
            compare(artwork.resolved, "", "nothing shows while the picture loads")
            artwork.source = "https://a.example/2.png"
            store.answer(1, "data:image/png;base64,two")
            store.answer(0, "data:image/png;base64,one")
            compare(artwork.resolved, "data:image/png;base64,two")
            artwork.source = "file:///tmp/local.png"
            compare(artwork.resolved, "file:///tmp/local.png")
            compare(store.asked.length, 2, "local pictures ask nothing")
            artwork.source = "https://a.example/3.png"
            artwork.destroy()
            wait(0)
            store.answer(0, "data:image/png;base64,late")
        }

        function test_artworkCorners_data() {
            return [
                { tag: "square", width: 64, height: 64, radius: 10.5 },
                { tag: "nearly square", width: 64.3, height: 63.8, radius: 64.3 * 42 / 256 },
                { tag: "wide", width: 64, height: 40, radius: 16 },
                { tag: "square corners setting", width: 64, height: 64, radius: 3, settings: { corners: "square" } }
            ]
        }

        function test_artworkCorners(data) {
            UiTheme.settings = data.settings || {}
            const artwork = createTemporaryObject(artworkComponent, root, { width: data.width, height: data.height })
            fuzzyCompare(artwork.cornerRadius, data.radius, 1e-9)
            fuzzyCompare(art(artwork).cornerRadius, data.radius, 1e-9)
        }

        function test_artworkScene() {
            const scene = { version: 1, source: root.png, background: "#223344" }
            const artwork = createTemporaryObject(artworkComponent, root, { scene: scene, foreground: false, transparentBackground: true })
            const item = art(artwork)
            compare(item.scene.source, root.png, "the scene carries its own picture")
            compare(item.scene.background, "#223344")
            compare(item.source, "")
            compare(item.foreground, false)
            compare(item.transparentBackground, true)
            artwork.scene = null
            compare(Object.keys(item.scene).length, 0)
        }

        function test_avatarLetter_data() {
            return [
                { tag: "name", person: { name: "alex", username: "zed" }, letter: "A" },
                { tag: "user name", person: { name: "", username: "steve" }, letter: "S" },
                { tag: "neither", person: {}, letter: "?" },
                { tag: "no record", person: null, letter: "?" },
                { tag: "name not text", person: { name: 42, username: "kit" }, letter: "K" },
                { tag: "outside the basic plane", person: { name: "\ud83d\ude00 smile" }, letter: "\ud83d\ude00" },
                { tag: "markup", person: { name: "<b>x</b>" }, letter: "<" }
            ]
        }

        function test_avatarLetter(data) {
            const avatar = createTemporaryObject(avatarComponent, root, { person: data.person })
            compare(letter(avatar).text, data.letter)
            compare(letter(avatar).textFormat, Text.PlainText)
            verify(letter(avatar).visible)
            verify(!art(avatar).visible)
            compare(letter(avatar).font.pixelSize, Math.round(48 * 0.42))
            compare(letter(avatar).font.weight, 650)
        }

        function test_avatarLoads() {
            const store = makeStore()
            const avatar = createTemporaryObject(avatarComponent, root, { store: store, visible: false,
                                                                         person: { name: "Alex", avatarUrl: "https://a.example/alex.png" } })
            compare(store.asked.length, 0, "a hidden tile asks nothing")
            avatar.visible = true
            compare(store.asked, ["https://a.example/alex.png"])
            store.answer(0, "data:image/png;base64,alex")
            compare(avatar.image, "data:image/png;base64,alex")
            verify(art(avatar).visible)
            verify(!letter(avatar).visible)

            avatar.visible = false
            compare(avatar.image, "", "hiding drops the picture")
            avatar.visible = true
            compare(store.asked.length, 2)
            store.answer(0, "")
            compare(avatar.image, "", "an empty answer keeps the letter")
            verify(letter(avatar).visible)
        }

        function test_avatarLateAnswersOutOfOrder() {
            const store = makeStore()
            const avatar = createTemporaryObject(avatarComponent, root, { store: store, person: { name: "A", avatarUrl: "https://a.example/a.png" } })
            avatar.person = { name: "B", avatarUrl: "https://a.example/b.png" }
            avatar.person = { name: "C" }
            compare(store.asked.length, 2, "no address, no request")
            store.answer(1, "data:image/png;base64,b")
            store.answer(0, "data:image/png;base64,a")
            compare(avatar.image, "")
            compare(letter(avatar).text, "C")
            avatar.person = { name: "D", avatarUrl: "https://a.example/d.png" }
            avatar.destroy()
            wait(0)
            store.answer(0, "data:image/png;base64,d")
        }

        function test_avatarTile() {
            const avatar = createTemporaryObject(avatarComponent, root, { width: 64, height: 64 })
            compare(avatar.radius, 16)
            compare(avatar.border.width, 1)
            compare(Qt.color(avatar.color).toString(), Qt.color(UiTheme.raised).toString())
            compare(art(avatar).width, 62)
            UiTheme.settings = { controlStyle: "pixel" }
            compare(avatar.radius, 3)
        }
    }
}
