import QtQuick
import QtTest

TestCase {
    name: "Main"

    function test_loadsFromModule() {
        const component = Qt.createComponent("VynLauncher", "Main")
        compare(component.status, Component.Ready, component.errorString())
        const window = component.createObject(null, { visible: false })
        verify(window)
        compare(window.title, "VYN Launcher")
        window.destroy()
    }
}
