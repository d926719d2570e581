import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

// The animated name: the first value shows at once, quick changes make one
// leave and one enter ending on the latest value, motion off settles.
TestCase {
    name: "InstanceTitle"
    when: windowShown
    width: 300
    height: 100

    Component {
        id: titleComponent
        InstanceTitle {}
    }

    function cleanup() {
        UiMotion.enabled = true
    }

    function test_firstValueShowsAtOnce() {
        const title = createTemporaryObject(titleComponent, this, { value: "Alpha" })
        compare(title.text, "Alpha")
        compare(title.mounted, true)
        compare(title.opacity, 1)
        verify(!title.animating)
    }

    function test_quickChangesEndOnTheLast() {
        const title = createTemporaryObject(titleComponent, this, { value: "One" })
        const texts = []
        title.textChanged.connect(() => texts.push(title.text))
        // A machine that stalls past a whole leave shows that value on its way.
        let stalled = false
        let changed = Date.now()
        title.value = "Two"
        wait(40)
        stalled = stalled || !Quick.stillBefore(changed, 180)
        changed = Date.now()
        title.value = "Three"
        wait(40)
        stalled = stalled || !Quick.stillBefore(changed, 180)
        title.value = "Four"
        verify(title.animating)
        tryVerify(() => !title.animating, Quick.ms(2000))
        if (stalled)
            compare(texts[texts.length - 1], "Four")
        else
            compare(texts, ["Four"])
        compare(title.opacity, 1)
        compare(title.offset.y, 0)
    }

    function test_motionOffMidSwap() {
        const title = createTemporaryObject(titleComponent, this, { value: "One" })
        const changed = Date.now()
        title.value = "Two"
        wait(60)
        // Past the leave and the enter the swap is over.
        if (Quick.stillBefore(changed, 360))
            verify(title.animating)
        title.value = "Three"
        UiMotion.enabled = false
        compare(title.text, "Three")
        compare(title.opacity, 1)
        compare(title.offset.y, 0)
        verify(!title.animating)
        title.value = "Four"
        compare(title.text, "Four")
        verify(!title.animating)
    }
}
