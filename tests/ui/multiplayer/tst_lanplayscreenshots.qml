import QtQuick
import QtTest
import VynLauncher
import "../../support"
import "../../support/QuickFixture.js" as Quick

// The play-together dialog's host side and hosted session in both themes,
// written to build/screenshots/ for a look by eye.
TestCase {
    id: testCase
    name: "LanPlayScreenshots"
    when: windowShown
    width: 1100
    height: 860

    Rectangle {
        anchors.fill: parent
        color: UiTheme.light ? "#e6e9ee" : "#050505"
    }

    QtObject {
        id: webSession
        property string accountId: "vyn-1"
    }

    QtObject {
        id: miniStore
        property StoreHost hostEnv: StoreHost {}
        property bool busy: false
        property var vyn: webSession
        readonly property RecordingRouter requests: RecordingRouter {
            id: recording
            translations: i18n
        }
        property alias sent: recording.sent
        function request(command, args, done, fail) { return requests.request(command, args, done, fail) }
        function t(key) { return i18n.text(key) }
        function plural(key, count) { return t(key).replace("{count}", String(count)) }
        function openVynAccount() {}
    }

    Component {
        id: lanComponent
        LanPlay {}
    }

    function cleanup() {
        UiTheme.settings = ({})
    }

    // The dialog asks for the session's status every few seconds; on a slow
    // machine a poll comes before the picture and is answered with the state
    // shown, else the dialog waits for it.
    property int answered: 0
    function settle(lan, state) {
        tryVerify(() => {
            for (; answered < miniStore.sent.length; ++answered) {
                const call = miniStore.sent[answered]
                if (call.action === "status")
                    call.done(state)
            }
            return lan.settled
        }, Quick.ms(5000))
    }

    function test_shots_data() {
        return [{ tag: "dark", theme: "dark" }, { tag: "light", theme: "light" }]
    }

    function test_shots(data) {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
        UiTheme.settings = ({ theme: data.theme, motion: false })
        const lan = lanComponent.createObject(testCase, { store: miniStore })
        lan.port = "51234"
        lan.found = [{ port: 51234, version: "1.21.1" }, { port: 40000 }]
        lan.show("")
        tryCompare(lan, "opened", true, Quick.ms(5000))
        miniStore.sent[miniStore.sent.length - 1].done({ active: false })
        answered = miniStore.sent.length
        settle(lan, { active: false })
        wait(300)
        Quick.shoot(grabImage(testCase), "lan-host-" + data.theme)

        lan.session = { active: true, role: "host", port: 51234, invite: "GAYQEAAAAAAAAAAAAAAAAAAAAAAAA",
                        address: "127.0.0.1:51234", maxPlayers: 8 }
        lan.testResult = { elapsedMs: 4 }
        lan.details = true
        settle(lan, lan.session)
        wait(300)
        Quick.shoot(grabImage(testCase), "lan-active-" + data.theme)
        lan.close()
        lan.destroy()
    }
}
