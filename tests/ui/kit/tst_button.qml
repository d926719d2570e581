import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

Item {
    id: root
    width: 600
    height: 300

    Component { id: buttonComponent; VynButton { x: 200; y: 150 } }

    TestCase {
        name: "VynButton"
        when: windowShown

        function hex(c) { return Qt.color(c).toString() }
        function glyphUrl(name, c) { return "image://glyph/" + name + "/" + hex(c).substring(1) }

        function row(button) { return button.contentItem.children[0] }
        // The shown items of the content row in order, with what a loader made in
        // its place (the busy loader stays itself).
        function shown(button) {
            const out = []
            const visit = parent => {
                for (const child of parent.children) {
                    if (!child.visible || child.width === 0)
                        continue
                    const made = child.sourceComponent !== undefined ? child.item : null
                    if (made && made.text === undefined && made.record === undefined && made.spacing !== undefined)
                        visit(made)
                    else
                        out.push(made && (made.text !== undefined || made.record !== undefined) ? made : child)
                }
            }
            visit(row(button))
            return out
        }
        // The visible pieces of the content row, in order: "busy", icon sources, "label", "badge".
        function pieces(button) {
            const out = []
            for (const child of shown(button)) {
                if (child.record !== undefined)
                    out.push(child.source.toString())
                else if (child.sourceComponent !== undefined)
                    out.push("busy")
                else if (child.text === button.text && button.text !== "")
                    out.push("label")
                else if (child.text === button.badge && button.badge !== "")
                    out.push("badge")
            }
            return out
        }
        function labelOf(button) {
            for (const child of shown(button)) {
                if (child.text === button.text && child.elide !== undefined) return child
            }
            return null
        }

        function init() { UiMotion.enabled = false }
        function cleanup() {
            UiTheme.settings = {}
            UiMotion.enabled = true
            mouseMove(root, 1, 1)
        }

        function test_iconOnlyWithHint() {
            const button = createTemporaryObject(buttonComponent, root, { glyph: "close", hint: "Close" })
            compare(button.implicitHeight, 42)
            verify(button.implicitWidth >= 40)
            compare(button.implicitWidth, 24 + 28)
            compare(pieces(button), [glyphUrl("close", UiTheme.muted)])
            compare(button.Accessible.name, "Close")
            button.text = "Done"
            compare(button.Accessible.name, "Done")
            UiMotion.enabled = true
            mouseMove(button, 10, 10)
            tryVerify(() => UiToolTip.bubble.opened, Quick.ms(1000))
            compare(UiToolTip.displayedText, "Close")
            mouseMove(root, 1, 1)
            tryVerify(() => UiToolTip.current === null, Quick.ms(5000))
        }

        // The label, badge and trailing icons come and go with their properties,
        // and the button's width follows them both ways.
        function test_piecesFollowProperties() {
            const button = createTemporaryObject(buttonComponent, root, { glyph: "play" })
            const play = glyphUrl("play", UiTheme.muted)
            const chevron = glyphUrl("chevron-down", UiTheme.muted)
            const bare = button.implicitWidth
            const steps = [
                { props: { text: "Play" }, pieces: [play, "label"] },
                { props: { badge: "7" }, pieces: [play, "label", "badge"] },
                { props: { trailingGlyph: "chevron-down" }, pieces: [play, "label", "badge", chevron] },
                { props: { text: "" }, pieces: [play, "badge", chevron] },
                { props: { badge: "", trailingGlyph: "" }, pieces: [play] }
            ]
            let previous = bare
            for (const step of steps) {
                Object.assign(button, step.props)
                const tag = JSON.stringify(step.props)
                compare(pieces(button), step.pieces, tag)
                let width = 24 + 28
                for (const child of shown(button).slice(1))
                    width += child.width + button.contentSpacing
                tryCompare(button, "implicitWidth", width, Quick.ms(5000), tag)
                verify(button.implicitWidth !== previous, tag)
                previous = button.implicitWidth
            }
            compare(button.implicitWidth, bare)
        }

        // A hint that arrives while the pointer is already over the button still shows.
        function test_hintWhileHovered() {
            UiMotion.enabled = true
            const button = createTemporaryObject(buttonComponent, root, { glyph: "close" })
            mouseMove(button, 10, 10)
            tryVerify(() => button.hovered, Quick.ms(5000))
            verify(UiToolTip.current === null)
            button.hint = "Later"
            tryVerify(() => UiToolTip.bubble.opened, Quick.ms(1000))
            compare(UiToolTip.displayedText, "Later")
            mouseMove(root, 1, 1)
            tryVerify(() => UiToolTip.current === null, Quick.ms(5000))
        }

        function test_loadingOrder() {
            const button = createTemporaryObject(buttonComponent, root, {
                text: "Install", badge: "3", glyph: "download", loader: "quilt", artwork: "file:///art.png",
                trailingGlyph: "chevron-down" })
            compare(pieces(button), ["file:///art.png", core.assets + "loaders/quilt.svg", glyphUrl("download", UiTheme.muted),
                                     "label", "badge", glyphUrl("chevron-down", UiTheme.muted)])
            button.loading = true
            compare(pieces(button), ["busy", core.assets + "loaders/quilt.svg", "label", "badge", glyphUrl("chevron-down", UiTheme.muted)])
            button.loading = false
            compare(pieces(button)[0], "file:///art.png")
        }

        function test_colours_data() {
            return [
                { tag: "plain", props: {}, fg: () => UiTheme.text, glyph: () => UiTheme.muted, badge: () => UiTheme.muted, tint: () => UiTheme.accent, emphasized: false },
                { tag: "primary", props: { primary: true }, fg: () => UiTheme.accentInk, glyph: () => UiTheme.accentInk, badge: () => UiTheme.accentInk, tint: () => UiTheme.action, emphasized: true },
                { tag: "danger", props: { danger: true }, fg: () => UiTheme.danger, glyph: () => UiTheme.danger, badge: () => UiTheme.muted, tint: () => UiTheme.danger, emphasized: false },
                { tag: "primary danger", props: { primary: true, danger: true }, fg: () => UiTheme.accentInk, glyph: () => UiTheme.accentInk, badge: () => UiTheme.accentInk, tint: () => UiTheme.danger, emphasized: true },
                { tag: "own foreground, primary", props: { primary: true, foreground: "#123456" }, fg: () => "#123456", glyph: () => "#123456", badge: () => UiTheme.accentInk, tint: () => UiTheme.action, emphasized: true }
            ]
        }

        function test_colours(data) {
            const props = Object.assign({ text: "Go", badge: "2", glyph: "play" }, data.props)
            const button = createTemporaryObject(buttonComponent, root, props)
            compare(hex(button.foreground), hex(data.fg()), "foreground")
            compare(hex(labelOf(button).color), hex(data.fg()), "label")
            compare(button.leadingIcons[0].source, glyphUrl("play", data.glyph()), "glyph")
            let badge = null
            for (const child of shown(button)) if (child.text === "2") badge = child
            compare(hex(badge.color), hex(data.badge()), "badge")
            compare(hex(button.background.tint), hex(data.tint()), "tint")
            compare(button.background.emphasized, data.emphasized)
            // Focus shows the tint on the border, so a danger button gets a danger border.
            button.forceActiveFocus(Qt.TabFocusReason)
            verify(button.visualFocus)
            compare(hex(button.background.border.color), hex(data.tint()), "focus border")
        }

        function test_disabled() {
            const button = createTemporaryObject(buttonComponent, root, { text: "Off" })
            compare(button.opacity, 1)
            let handler = null
            for (const d of button.data) if (d.cursorShape !== undefined) handler = d
            compare(handler.cursorShape, Qt.PointingHandCursor)
            button.enabled = false
            compare(button.opacity, 0.45)
            compare(handler.cursorShape, Qt.ArrowCursor)
        }

        function test_maximumTextWidth() {
            const button = createTemporaryObject(buttonComponent, root, { text: "A rather long label that will not fit at all" })
            const label = labelOf(button)
            verify(label.width > 100)
            verify(!label.truncated)
            button.maximumTextWidth = 100
            compare(label.width, 100)
            verify(label.truncated)
            tryCompare(button, "implicitWidth", 100 + 28, Quick.ms(5000))
        }

        function test_loaderLogos_data() {
            return [
                { tag: "fabric dark", loader: "fabric", theme: "oled", file: "loaders/fabric.svg" },
                { tag: "fabric light", loader: "fabric", theme: "light", file: "loaders/fabric-light.svg" },
                { tag: "forge light", loader: "forge", theme: "light", file: "loaders/forge.svg" },
                { tag: "neoforge", loader: "neoforge", theme: "graphite", file: "loaders/neoforge.svg" },
                { tag: "vanilla light", loader: "vanilla", theme: "light", file: "minecraft.svg" },
                { tag: "vanilla dark", loader: "vanilla", theme: "oled", file: "minecraft.svg" },
                { tag: "unknown id", loader: "../../secret", theme: "oled", file: "minecraft.svg" }
            ]
        }

        function test_loaderLogos(data) {
            UiTheme.settings = { theme: data.theme }
            const button = createTemporaryObject(buttonComponent, root, { loader: data.loader, text: "x" })
            compare(button.leadingIcons.length, 1)
            compare(button.leadingIcons[0].source, core.assets + data.file)
            verify(button.leadingIcons[0].smooth !== true)
        }

        function test_chevronTurns() {
            const button = createTemporaryObject(buttonComponent, root, { text: "More", trailingGlyph: "chevron-down" })
            const icon = () => { for (const c of shown(button)) if (c.record !== undefined) return c }
            const chevron = icon()
            compare(chevron.rotation, 0)
            button.selected = true
            compare(icon(), chevron, "the icon is kept so that it can turn")
            compare(chevron.rotation, 180)
            UiMotion.enabled = true
            button.selected = false
            verify(chevron.rotation > 90, "turns back over time")
            tryCompare(chevron, "rotation", 0, Quick.ms(5000))
            button.trailingGlyph = "chevron-right"
            button.selected = true
            compare(button.trailingIcons[0].rotation, 0)
        }

        function test_pressDepth_data() {
            return [
                { tag: "calm", style: "calm", depth: 1, easing: Easing.OutCubic },
                { tag: "spring", style: "spring", depth: 1, easing: Easing.OutBack },
                { tag: "minimal", style: "minimal", depth: 0, easing: Easing.OutCubic }
            ]
        }

        function test_pressDepth(data) {
            UiTheme.settings = { motionStyle: data.style }
            UiMotion.enabled = true
            const button = createTemporaryObject(buttonComponent, root, { text: "Press" })
            const shift = button.contentItem.transform[0]
            mousePress(button, 20, 20)
            tryCompare(shift, "y", data.depth, Quick.ms(5000))
            mouseRelease(button, 20, 20)
            const press = button.data.find(d => d.easing !== undefined && d.property === "y")
            if (data.depth > 0) compare(press.easing.type, data.easing)
            tryCompare(shift, "y", 0, Quick.ms(5000))
        }

        function test_clickSignal() {
            const button = createTemporaryObject(buttonComponent, root, { text: "Go" })
            const spy = createTemporaryObject(spyComponent, root, { target: button, signalName: "clicked" })
            compare(button.uiSoundCue, "click")
            mouseClick(button)
            compare(spy.count, 1)
        }
    }

    Component { id: spyComponent; SignalSpy {} }
}
