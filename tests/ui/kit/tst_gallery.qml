import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

// Renders the kit's gallery in each theme and control style and writes the
// pictures to the build's screenshots folder for a person to look at.
Item {
    id: root
    width: 1560
    height: 1000

    Gallery { id: gallery; anchors.fill: parent }

    TestCase {
        name: "KitGallery"
        when: windowShown

        function cleanup() {
            UiTheme.settings = {}
            UiMotion.enabled = true
        }

        function test_screenshots() {
            const directory = testHost.screenshotDirectory
            verify(testHost.ensureDirectory(directory))
            UiMotion.enabled = false
            // The scene's tooltip asked before the window was shown; ask again now.
            gallery.tooltipOwner.requested = false
            gallery.tooltipOwner.requested = true
            tryVerify(() => UiToolTip.bubble.opened, Quick.ms(2000))
            const themes = ["oled", "light", "graphite"]
            const styles = ["sculpted", "matte", "pixel"]
            for (let t = 0; t < themes.length; ++t) {
                for (let s = 0; s < styles.length; ++s) {
                    const accent = UiTheme.accents[(t * 3 + s) % UiTheme.accents.length].id
                    UiTheme.settings = { theme: themes[t], controlStyle: styles[s], accent: accent,
                                         corners: s === 1 ? "square" : "rounded", font: s === 2 ? "pixel" : "onest" }
                    waitForRendering(gallery, Quick.ms(5000))
                    wait(50)
                    let saved = false
                    const path = directory + "/kit-" + themes[t] + "-" + styles[s] + ".png"
                    // The window's content holds the popup overlay too, so the tooltip shows.
                    verify(Window.window.contentItem.grabToImage(result => { saved = result.saveToFile(path) }))
                    tryVerify(() => saved, Quick.ms(5000), path)
                }
            }
        }

        function shoot(path) {
            waitForRendering(gallery, Quick.ms(5000))
            wait(50)
            let saved = false
            verify(Window.window.contentItem.grabToImage(result => { saved = result.saveToFile(path) }))
            tryVerify(() => saved, Quick.ms(5000), path)
        }

        function test_popupScreenshots() {
            const directory = testHost.screenshotDirectory
            verify(testHost.ensureDirectory(directory))
            UiMotion.enabled = false
            for (const theme of ["oled", "light", "graphite"]) {
                UiTheme.settings = { theme: theme, accent: theme === "light" ? "indigo" : "mint" }
                gallery.choice.openMenu()
                tryVerify(() => gallery.choice.menuOpen, Quick.ms(5000))
                gallery.menu.popup(gallery, 470, 560)
                tryVerify(() => gallery.menu.opened, Quick.ms(5000))
                shoot(directory + "/kit-popups-" + theme + ".png")
                gallery.menu.close()
                findChild(gallery.choice, "choice-popup").close()
                tryVerify(() => !gallery.choice.menuOpen, Quick.ms(5000))
                gallery.confirm.open()
                tryVerify(() => gallery.confirm.opened, Quick.ms(5000))
                shoot(directory + "/kit-confirm-" + theme + ".png")
                gallery.confirm.close()
                tryVerify(() => !gallery.confirm.visible, Quick.ms(5000))
            }
        }
    }
}
