import QtQuick
import QtQuick.Layouts
import QtTest
import VynLauncher
import "../kit"
import "../../support/QuickFixture.js" as Quick

// The kit's gallery with the transfer cards, server messages, pictures and a
// result panel added, shot in each theme for a person to look at.
Item {
    id: root
    width: 1560
    height: 1260

    // The window over the fake core (not started, so never shown) as the store
    // of the two web pictures, made before they ask; the core answers each with
    // a local file.
    readonly property var store: Quick.createWindow()

    Gallery {
        id: gallery
        anchors.fill: parent

        extraContent: ColumnLayout {
            id: section
            width: parent.width
            spacing: 12

            VynText {
                text: "Transfers · server messages · pictures · result panel"
                color: UiTheme.muted
                font.pixelSize: UiTheme.fontSize(14)
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                TransferProgress {
                    Layout.fillWidth: true
                    cancellable: true
                    value: ({ stage: "Installing Fabric 0.16.9", detail: "mods/sodium-fabric-0.6.0+mc1.21.1.jar",
                              transferred: 1.45 * 1048576, totalBytes: 4 * 1048576 })
                }
                TransferProgress {
                    Layout.fillWidth: true
                    value: ({})
                }
            }
            TransferProgress {
                Layout.fillWidth: true
                value: ({ stage: "Libraries", detail: "org/lwjgl/lwjgl/3.3.3/lwjgl-3.3.3-natives-linux.jar", done: 37, total: 52 })
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: [
                        "§6§lVyn Network§r §7— §aSurvival §7& §bSkyblock\n§eSummer event: §fdouble XP all week",
                        { text: "", extra: [{ text: "Hub ", color: "gold", bold: true }, { text: "1.21 <b>", color: "#55FFFF" },
                                            "\n", { text: "Maintenance at 18:00", color: "red", italic: true }] }
                    ]
                    Rectangle {
                        required property var modelData
                        Layout.fillWidth: true
                        implicitHeight: 62
                        radius: UiTheme.radius(10)
                        color: "#1d1f24"
                        ServerMotd { anchors.fill: parent; anchors.margins: 6; value: parent.modelData }
                    }
                }
            }

            RowLayout {
                spacing: 14
                ContentImage { source: "https://cdn.example.com/pending.png" }
                ContentImage { source: "/assets/loaders/fabric.svg" }
                ContentImage { source: "https://cdn.example.com/sodium.webp"; store: root.store }
                ContentImage { source: "http://cdn.example.com/insecure.png" }
                InstanceArtwork { width: 64; height: 64; source: core.assets + "instance-icons/grass_block.png" }
                InstanceArtwork {
                    width: 64
                    height: 64
                    scene: ({ source: core.assetPath("instance-icons/diamond_ore.png"), color: "#2f6f8f",
                              relief: true, block: true, rotation: 20 })
                }
                InstanceArtwork { width: 96; height: 64; source: core.assets + "instance-icons/bookshelf.png" }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 14
                FriendAvatar { person: ({ name: "alex" }) }
                FriendAvatar { person: ({ name: "", username: "steve" }) }
                FriendAvatar { person: ({}) }
                FriendAvatar { width: 40; height: 40; store: root.store; person: ({ name: "Creeper", avatarUrl: "https://a.example/c.png" }) }

                Item {
                    Layout.fillWidth: true
                    implicitHeight: 66

                    ResultPresence {
                        id: presence
                        value: ({ summary: "Sodium needs Fabric API 0.100 or newer." })
                    }
                    PanelSurface {
                        width: parent.width
                        height: 66
                        visible: presence.retained
                        opacity: presence.alpha
                        transform: Translate { y: presence.offset }
                        VynText {
                            anchors.fill: parent
                            anchors.margins: 16
                            verticalAlignment: Text.AlignVCenter
                            text: presence.displayed ? presence.displayed.summary : ""
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }
    }

    TestCase {
        name: "KitGalleryContent"
        when: windowShown

        function initTestCase() {
            tryVerify(() => Quick.lastCall("minecraft", "icon") && Quick.lastCall("social", "avatar"), Quick.ms(5000))
            Quick.answer("minecraft", "icon", core.assets + "mod-sodium.webp")
            Quick.answer("social", "avatar", core.assets + "instance-icons/creeper_head.png")
        }
        function cleanupTestCase() { root.store.destroy() }

        function cleanup() {
            UiTheme.settings = {}
            UiMotion.enabled = true
        }

        function test_screenshots() {
            const directory = testHost.screenshotDirectory
            verify(testHost.ensureDirectory(directory))
            UiMotion.enabled = false
            const looks = [
                { name: "oled-sculpted", settings: { theme: "oled", controlStyle: "sculpted", accent: "mint" } },
                { name: "light-matte", settings: { theme: "light", controlStyle: "matte", accent: "indigo", corners: "square" } },
                { name: "graphite-pixel", settings: { theme: "graphite", controlStyle: "pixel", accent: "amber", font: "pixel" } }
            ]
            for (const look of looks) {
                UiTheme.settings = look.settings
                waitForRendering(gallery, Quick.ms(5000))
                wait(50)
                let saved = false
                const path = directory + "/kitcontent-" + look.name + ".png"
                verify(Window.window.contentItem.grabToImage(result => { saved = result.saveToFile(path) }))
                tryVerify(() => saved, Quick.ms(5000), path)
                // The added part alone, at full size.
                let sectionSaved = false
                const sectionPath = directory + "/kitcontent-" + look.name + "-section.png"
                verify(section.grabToImage(result => { sectionSaved = result.saveToFile(sectionPath) }))
                tryVerify(() => sectionSaved, Quick.ms(5000), sectionPath)
            }
        }
    }
}
