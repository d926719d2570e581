pragma ComponentBehavior: Bound

import QtQuick
import "StoreValues.js" as Values
import "Workshop.js" as Rules

// A capture run of the workshop: a recorded pack shown in one state (its mode,
// the part of the capture's name after "workshop-"), with no call to the core.
QtObject {
    id: review

    // The run's capture name and fixtures.
    required property StoreHost host
    required property WorkshopCatalog catalog
    required property WorkshopPreparation preparation
    required property Item composerBody

    readonly property string captureName: host ? host.captureName : ""
    readonly property var fixture: host && Values.isMap(host.fixtures.captureWorkshopResult)
                                   ? host.fixtures.captureWorkshopResult : null
    readonly property bool reviewing: captureName.startsWith("workshop-") && !!fixture && Values.isMap(fixture.pack)
    readonly property string mode: captureName.slice("workshop-".length)
    property bool replayReady: false

    // The recorded pack listed, and open unless the state is the new pack's.
    signal fixtureShown(var metadata, var record, var row, bool opened)
    // The composer open on the catalogue or on a local instance.
    signal proposalShown(string source)
    // The files tab preparing the download.
    signal preparationShown()

    function apply(): void {
        const record = fixture.pack
        fixtureShown(Values.isMap(fixture.metadata) ? Object.assign({}, fixture.metadata) : ({}), record,
                     Rules.rowFrom(record), captureName !== "workshop-create")
        Qt.callLater(review.replay)
    }

    function replay(): void {
        if (!reviewing)
            return
        if (mode.startsWith("catalog-") || mode === "local-proposal") {
            proposalShown(mode === "local-proposal" ? "instance" : "catalog")
            if (mode !== "local-proposal")
                catalog.replay(fixture.catalog, mode)
        } else if (mode.startsWith("preparation-")) {
            preparationShown()
            const states = Values.isMap(fixture.preparationStates) ? fixture.preparationStates : ({})
            preparation.reviewValue = Values.isMap(states[mode]) ? states[mode] : null
        }
        replayReady = true
    }

    // What the state is about, brought into view.
    function anchor(): var {
        return mode.startsWith("preparation-") ? preparation
               : mode === "catalog-selected" ? composerBody
               : mode === "catalog-plan" || mode === "catalog-issues" ? catalog.planAnchor : null
    }
}
