# The assistant's run store, its trace and the AI provider settings section.
set(AREA_QML
    AiRun.qml
    AgentTrace.qml
    AiProviderSettings.qml
)
