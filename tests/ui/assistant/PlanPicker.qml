import QtQml

// A stand-in the store's plan tests hand to the window's loader.
QtObject {
    property var store
    property var shown: []
    function show(instance, file) { shown = shown.concat([{ instance: instance, file: file }]) }
}
