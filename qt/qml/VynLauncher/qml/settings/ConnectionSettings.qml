pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// Region, download route and transfer limits. The section writes nothing
// itself: every change goes to its host as a patch, and the rows show the
// store's settings once the host's write has been answered. The only request
// of its own is the region detection.
ColumnLayout {
    id: section

    property Main store
    property bool active: false
    property real overlayLayer: 0
    property bool saving: false
    property var region: ({})
    property bool checking: false
    property alias generation: requests.round
    property string error: ""
    readonly property var countries: ["RU", "UA", "KZ", "BY", "LV", "AM", "AZ", "KG", "MD", "TJ", "TM", "UZ",
                                      "US", "PL", "DE", "GB"]
    readonly property var settings: store && store.settings ? store.settings : ({})
    readonly property bool manual: settings.regionMode === "manual"

    signal changed(var patch)

    spacing: 16

    function country(code: var): var {
        const locale = store ? store.hostEnv.translations : null
        if (!locale)
            return ""
        void locale.revision
        if (code === undefined || code === null || code === "")
            return store.t("common.unknown")
        const name = locale.message("countries." + code)
        return name !== undefined && name !== null ? String(name) : String(code)
    }

    function limit(key: var): var {
        const stored = Number(settings[key])
        return stored ? Math.round(stored) : 6
    }

    readonly property RequestScope requests: RequestScope {
        id: requests
        router: section.store && section.store.requests ? section.store.requests : null
        onSettled: section.checking = false
    }

    function check(refresh: var): var {
        if (checking || !store)
            return
        checking = true
        error = ""
        requests.next()
        requests.request("launcher_region", { refresh: refresh === true }, function (answer) {
            section.region = answer && typeof answer === "object" ? answer : ({})
        }, function (message) {
            section.error = String(message)
        })
    }

    // The country that goes with a region-mode pick: the stored one, else the
    // detected one when it is one the list offers, else "US".
    function regionCountry(): var {
        if (settings.regionCountry)
            return settings.regionCountry
        const detected = region ? region.country : ""
        return countries.indexOf(detected) >= 0 ? detected : "US"
    }

    onActiveChanged: {
        if (active)
            check(false)
    }
    Component.onCompleted: {
        if (active)
            check(false)
    }

    // A labelled choice row. Inline components do not see the section's ids:
    // what they need of it is handed in.
    component Field: Rectangle {
        id: field

        property var store
        property bool saving: false
        property string label: ""
        property alias value: choice.value
        property alias options: choice.options

        signal chosen(string value)

        Layout.fillWidth: true
        implicitHeight: 66
        radius: UiTheme.radius(12)
        color: UiTheme.surface
        border.color: UiTheme.line

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 10
            spacing: 20

            VynText {
                Layout.fillWidth: true
                Layout.preferredWidth: 350
                Layout.minimumWidth: 100
                Layout.alignment: Qt.AlignVCenter
                text: field.label
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
            }

            Choice {
                id: choice
                objectName: field.objectName !== "" ? field.objectName + "-choice" : ""
                Layout.fillWidth: true
                Layout.preferredWidth: 350
                Layout.minimumWidth: 200
                store: field.store
                label: field.label
                enabled: !field.saving
                onChosen: picked => field.chosen(picked)

                background: Rectangle {
                    radius: UiTheme.radius(9)
                    color: choice.hovered ? UiTheme.hover : "transparent"
                    border.width: choice.activeFocus ? 1 : 0
                    border.color: UiTheme.edge
                }
            }
        }
    }

    // A labelled integer slider that commits once per gesture.
    component Limit: ColumnLayout {
        id: limit

        property var store
        property bool saving: false
        property string label: ""
        property string glyph: "download"
        property int value: 6

        signal chosen(int value)

        function offer(n: var): void {
            if (n !== value)
                chosen(n)
        }

        // Back to the stored value once nothing of the user's is in flight.
        function resynchronise(): void {
            if (!slider.pressed)
                slider.value = Math.min(16, Math.max(1, value))
        }

        onValueChanged: resynchronise()

        Layout.fillWidth: true
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            Glyph {
                name: limit.glyph
                color: UiTheme.muted
            }

            VynText {
                Layout.fillWidth: true
                text: limit.label
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.weight: UiTheme.pixelFont ? Font.Normal : 600
            }

            Rectangle {
                implicitWidth: 48
                implicitHeight: 34
                radius: UiTheme.radius(8)
                color: UiTheme.surface
                border.color: UiTheme.line

                VynText {
                    objectName: limit.objectName !== "" ? limit.objectName + "-badge" : ""
                    anchors.centerIn: parent
                    text: String(Math.round(slider.value))
                    textFormat: Text.PlainText
                    font.weight: UiTheme.pixelFont ? Font.Normal : 650
                }
            }
        }

        VynSlider {
            id: slider
            objectName: limit.objectName !== "" ? limit.objectName + "-slider" : ""
            Layout.fillWidth: true
            from: 1
            to: 16
            stepSize: 1
            value: Math.min(16, Math.max(1, limit.value))
            enabled: !limit.saving
            Accessible.name: limit.label

            onMoved: {
                if (!pressed)
                    limit.offer(Math.round(value))
            }
            onPressedChanged: {
                if (!pressed)
                    limit.offer(Math.round(value))
            }
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Home || event.key === Qt.Key_End) {
                    event.accepted = true
                    limit.offer(event.key === Qt.Key_Home ? 1 : 16)
                }
            }
        }

        onSavingChanged: {
            if (!saving)
                resynchronise()
        }

        Connections {
            target: limit.store ?? null
            ignoreUnknownSignals: true
            function onSettingsChanged() { limit.resynchronise() }
        }
    }

    PanelSurface {
        Layout.fillWidth: true
        implicitHeight: regionColumn.implicitHeight + 32
        color: UiTheme.raised
        border.color: UiTheme.line
        radius: UiTheme.radius(14)

        ColumnLayout {
            id: regionColumn
            anchors.fill: parent
            anchors.margins: 16
            spacing: 12

            Field {
                objectName: "connection-region"
                store: section.store
                saving: section.saving
                label: section.store ? section.store.t("settings.region") : ""
                options: [
                    { value: "auto", label: (section.store ? section.store.t("common.automatic") : "") },
                    { value: "manual", label: (section.store ? section.store.t("common.manual") : "") }
                ]
                value: section.settings.regionMode || "auto"
                onChosen: picked => section.changed({ regionMode: picked, regionCountry: section.regionCountry() })
            }

            Field {
                objectName: "connection-country"
                store: section.store
                saving: section.saving
                visible: section.manual
                label: section.store ? section.store.t("settings.country") : ""
                options: section.countries.map(code => ({ value: code, label: section.country(code) }))
                value: section.settings.regionCountry || "US"
                onChosen: picked => section.changed({ regionCountry: picked })
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                VynText {
                    objectName: "connection-detected"
                    Layout.fillWidth: true
                    visible: !section.manual
                    text: (section.store ? section.store.t("settings.country") : "") + ": " + section.country(section.region ? section.region.country : "")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: UiTheme.muted
                }

                Item {
                    Layout.fillWidth: true
                    visible: section.manual
                }

                VynButton {
                    objectName: "connection-check"
                    text: section.store ? section.store.t("settings.checkConnection") : ""
                    glyph: "refresh"
                    loading: section.checking
                    enabled: !section.checking && !section.saving
                    onClicked: section.check(true)
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: UiTheme.line
            }

            Field {
                objectName: "connection-route"
                store: section.store
                saving: section.saving
                label: section.store ? section.store.t("settings.aiRoute") : ""
                options: [
                    { value: "auto", label: (section.store ? section.store.t("common.automatic") : "") },
                    { value: "direct", label: (section.store ? section.store.t("settings.directRoute") : "") },
                    { value: "ru", label: (section.store ? section.store.t("settings.russianMirror") : "") }
                ]
                value: section.settings.mirrorMode || "auto"
                onChosen: picked => section.changed({ mirrorMode: picked })
            }

            VynError {
                objectName: "connection-error"
                Layout.fillWidth: true
                message: section.error
                maximumBodyHeight: 80
            }
        }
    }

    VynText {
        Layout.fillWidth: true
        Layout.topMargin: 8
        text: section.store ? section.store.t("settings.downloads") : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 22
        font.weight: UiTheme.pixelFont ? Font.Normal : 650
    }

    PanelSurface {
        Layout.fillWidth: true
        implicitHeight: limitColumn.implicitHeight + 36
        color: UiTheme.raised
        border.color: UiTheme.line
        radius: UiTheme.radius(14)

        ColumnLayout {
            id: limitColumn
            anchors.fill: parent
            anchors.margins: 18
            spacing: 16

            Limit {
                objectName: "connection-download-limit"
                store: section.store
                saving: section.saving
                label: section.store ? section.store.t("settings.concurrentDownloads") : ""
                glyph: "download"
                value: section.limit("concurrentDownloads")
                onChosen: n => section.changed({ concurrentDownloads: n })
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: UiTheme.line
            }

            Limit {
                objectName: "connection-write-limit"
                store: section.store
                saving: section.saving
                label: section.store ? section.store.t("settings.concurrentWrites") : ""
                glyph: "file"
                value: section.limit("concurrentWrites")
                onChosen: n => section.changed({ concurrentWrites: n })
            }

            VynText {
                Layout.fillWidth: true
                text: section.store ? section.store.t("settings.transferLimitsHint") : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: UiTheme.muted
            }
        }
    }
}
