import QtQuick
import QtTest

TestCase {
    name: "Main"

    function cleanup() {
        i18n.configure("en")
    }

    function test_loadsFromModule() {
        const component = Qt.createComponent("VynLauncher", "Main")
        compare(component.status, Component.Ready, component.errorString())
        const window = component.createObject(null, { visible: false })
        verify(window)
        compare(window.title, "VYN Launcher")
        window.destroy()
    }

    // The real window with its own kit translates the core's coded texts in
    // the shipped catalogue of the language.
    function test_codedMessagesTranslated_data() {
        return [
            { tag: "en", language: "en" },
            { tag: "uk", language: "uk" },
        ]
    }

    function test_codedMessagesTranslated(data) {
        i18n.configure(data.language)
        const template = i18n.text("message.core.noInstance")
        verify(template.indexOf("{id}") >= 0, template)
        const window = Qt.createComponent("VynLauncher", "Main").createObject(null, { visible: false })
        verify(window)
        core.event("core_error", 'VYN_MESSAGE {"key":"message.core.noInstance","values":{"id":"Alpha"}}')
        compare(window.error, template.replace("{id}", "Alpha"))
        core.event("progress", { stage: 'VYN_MESSAGE {"key":"message.core.noInstance","values":{"id":"Beta"}}', done: 2 })
        compare(window.progress, { stage: template.replace("{id}", "Beta"), done: 2 })
        window.destroy()
    }
}
