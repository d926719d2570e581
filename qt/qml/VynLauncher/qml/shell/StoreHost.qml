pragma ComponentBehavior: Bound

import QtQml

// The host's root-context objects and start flags, read in one place. A name the
// host has not set reads as null or as the flag's default, so the window still
// loads in an engine that lacks one of them. Reading them is this file's job, so
// the unqualified names are expected here.
// qmllint disable unqualified
QtObject {
    readonly property var bridge: typeof core === "undefined" ? null : core
    readonly property var windowHost: typeof host === "undefined" ? null : host
    readonly property var translations: typeof i18n === "undefined" ? null : i18n
    readonly property var sounds: typeof audioFeedback === "undefined" ? null : audioFeedback
    readonly property var motion: typeof motionPreferences === "undefined" ? null : motionPreferences
    readonly property var memory: typeof uiMemory === "undefined" ? null : uiMemory
    readonly property var comparison: typeof renderComparison === "undefined" ? null : renderComparison

    readonly property bool checking: typeof checkingUi !== "undefined" && checkingUi === true
    readonly property bool isolated: typeof isolatedLauncher !== "undefined" && isolatedLauncher === true
    readonly property bool benchmarking: typeof renderBenchmark !== "undefined" && renderBenchmark === true
    readonly property string captureName: typeof captureAutomatic === "undefined" || !captureAutomatic
                                          ? "" : String(captureAutomatic)
    readonly property bool offDesktop: typeof captureOffdesktop !== "undefined" && captureOffdesktop === true
    readonly property string themeLink: typeof initialThemeLink === "undefined" || !initialThemeLink
                                        ? "" : String(initialThemeLink)
    readonly property bool startHidden: windowHost !== null && windowHost.startHidden === true
    // The chrome waits for the window's first frame, unless no frame is coming
    // or a capture run photographs a scene it has to find built.
    readonly property bool deferShell: typeof deferredShell !== "undefined" && deferredShell === true
                                       && !startHidden && !checking && captureName === ""
    readonly property bool systemFrame: windowHost !== null && windowHost.systemFrame === true
    readonly property string importPath: typeof captureImportPath === "undefined" || !captureImportPath
                                          ? "" : String(captureImportPath)
    // The host of shared-pack links, one value of the build.
    readonly property string linkHost: typeof shareLinkHost === "undefined" || !shareLinkHost ? "" : String(shareLinkHost)
    readonly property string captureFolder: typeof captureDirectory === "undefined" || !captureDirectory
                                            ? "" : String(captureDirectory)
    readonly property string catalogSource: typeof captureCatalogSource === "undefined" || !captureCatalogSource
                                            ? "modrinth" : String(captureCatalogSource)

    // The self-check fixture maps, constant for the run; an absent one reads as empty.
    readonly property var fixtures: ({
        captureLanResult: typeof captureLanResult === "undefined" ? null : captureLanResult,
        captureLogResult: typeof captureLogResult === "undefined" ? null : captureLogResult,
        captureMigrationResult: typeof captureMigrationResult === "undefined" ? null : captureMigrationResult,
        captureNewsResult: typeof captureNewsResult === "undefined" ? null : captureNewsResult,
        captureOrganizerResult: typeof captureOrganizerResult === "undefined" ? null : captureOrganizerResult,
        capturePackResult: typeof capturePackResult === "undefined" ? null : capturePackResult,
        captureReviewResult: typeof captureReviewResult === "undefined" ? null : captureReviewResult,
        captureServerResult: typeof captureServerResult === "undefined" ? null : captureServerResult,
        captureSocialResult: typeof captureSocialResult === "undefined" ? null : captureSocialResult,
        captureWorkshopResult: typeof captureWorkshopResult === "undefined" ? null : captureWorkshopResult
    })
    function fixture(name: string): var {
        const value = fixtures[name]
        return value !== null && typeof value === "object" ? value : {}
    }
}
