# The assistant's run store, its trace, the AI provider settings section and
# the result views of its tasks (pack plan, server import, log analysis,
# migration) with their shared text rules, and the assistant dialog with its
# parts and pure rules.
set(AREA_QML
    AiRun.qml
    AgentTrace.qml
    AiProviderSettings.qml
    AssistantText.js
    ReviewText.qml
    PlanModRow.qml
    PackPlanReview.qml
    ServerImportReview.qml
    LogAnalysisResult.qml
    MigrationReview.qml
    AssistantRuns.js
    AssistantTextBox.qml
    AssistantHeading.qml
    AssistantTaskStrip.qml
    AssistantComposer.qml
    AssistantEmptyState.qml
    AssistantPreview.qml
    InstanceAssistant.qml
)
