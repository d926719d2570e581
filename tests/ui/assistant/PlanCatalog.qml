import QtQml

// A stand-in the store's plan tests hand to the window's loader.
QtObject {
    property var store
    // The window's loader binds this to whether the catalogue is on show.
    property bool active: false
    property string kind: "shader"
    property var searches: []
    property var plans: []
    function searchFor(text) { searches = searches.concat([text]) }
    function enqueuePlan(plan, instance, done, fail) {
        plans = plans.concat([{ plan: plan, instance: instance, done: done, fail: fail }])
    }
}
