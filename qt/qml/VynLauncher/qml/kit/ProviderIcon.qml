pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Effects
import VynLauncher

// The logo of an AI provider. The logos are drawn light for the dark themes; on
// the light theme they are turned solid black, except Gemini's coloured mark.
Image {
    id: icon

    property string provider: "xai"

    // Only known ids become part of a file name; anything else shows the custom mark.
    readonly property string logoId: ["xai", "openai", "gemini", "anthropic", "deepseek", "openrouter",
                                      "groq", "mistral", "custom"].indexOf(provider) >= 0 ? provider : "custom"

    // Root context: the kit reads the host's bridge itself.
    source: core.assets + "provider-" + logoId + ".svg" // qmllint disable unqualified
    fillMode: Image.PreserveAspectFit
    layer.enabled: UiTheme.light && logoId !== "gemini"
    layer.effect: MultiEffect {
        colorization: 1
        colorizationColor: "#000000"
    }
}
