import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick
import "ProductFixture.js" as Product

// The profile tab, a match, the add-ons tab and the web account dialog in both
// themes with the statistics fixture, written to build/screenshots/ for a look
// by eye.
Item {
    id: testCase
    width: 1280
    height: 860

    Rectangle {
        anchors.fill: parent
        color: UiTheme.base
    }

    property var fixture: null

    // One window over the fake core for every shot: the pages read it to the end.
    property var shell: null
    readonly property var signedOut: ({ account: null, providers: { google: true, discord: true } })

    QtObject {
        id: modeState
        property var stats: testCase.fixture
        property bool statsPending: false
        property var context: ({ playTime: { millis: 5400000 * 7, sessions: 42 } })
        function refreshStats() {}
    }

    Component { id: profileComponent; VynProfile { x: 24; y: 24; width: 1232; height: 812; store: testCase.shell } }
    Component { id: addonsComponent; VynAddons { x: 24; y: 24; width: 1232; height: 812; store: testCase.shell } }
    Component { id: matchComponent; VynMatch { store: testCase.shell } }
    Component { id: accountComponent; VynAccountDialog { store: testCase.shell } }

    TestCase {
        name: "ProfileScreenshots"
        when: windowShown

        function initTestCase() {
            shell = Product.createWindow()
            shell.settings = { name: "Steve", punchy: true, modMenu: true, optimizationPack: true }
            shell.vyn.snapshot = signedOut
            const request = new XMLHttpRequest()
            request.open("GET", Qt.resolvedUrl("../../fixtures/product/stats.json"), false)
            request.send()
            fixture = JSON.parse(request.responseText)
        }

        function cleanup() {
            UiTheme.settings = ({})
        }

        function cleanupTestCase() {
            shell.destroy()
            shell = null
        }

        function save(name) {
            wait(300)
            Quick.shoot(grabImage(testCase), name)
        }

        function test_shots_data() {
            return [{ tag: "dark", theme: "dark" }, { tag: "light", theme: "light" }]
        }

        function test_shots(data) {
            fakes.reset()
            verify(i18n.useCatalogue("en"))
            UiTheme.settings = ({ theme: data.theme, motion: false })

            const profile = profileComponent.createObject(testCase)
            profile.state = modeState
            const stand = Qt.createQmlObject("import QtQuick; Rectangle { anchors.fill: parent; anchors.margins: 40; radius: 12; "
                                             + "color: '#3a4a6a' }", profile.skinHost)
            save("product-profile-" + data.theme)
            const match = matchComponent.createObject(testCase)
            match.show(fixture.recent[0])
            tryCompare(match, "opened", true, Quick.ms(5000))
            save("product-match-" + data.theme)
            match.close()
            match.destroy()
            stand.destroy()
            profile.destroy()

            const addons = addonsComponent.createObject(testCase)
            addons.error = ""
            save("product-addons-" + data.theme)
            addons.destroy()

            const account = accountComponent.createObject(testCase)
            account.show("account")
            tryCompare(account, "opened", true, Quick.ms(5000))
            save("product-account-signin-" + data.theme)
            shell.vyn.snapshot = { account: { id: "w1", name: "Steve", avatar: "", providers: ["google"],
                                                minecraft: { name: "Steve" } },
                                     providers: { google: true, discord: true } }
            shell.vyn.link = { code: "AB12CD34" }
            tryCompare(account, "settled", true, Quick.ms(5000))
            save("product-account-" + data.theme)
            account.close()
            account.destroy()
            shell.vyn.snapshot = { account: null, providers: { google: true, discord: true } }
            shell.vyn.link = null
        }
    }
}
