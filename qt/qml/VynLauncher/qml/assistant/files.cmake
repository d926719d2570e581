# The assistant's run store, its trace, the AI provider settings section with
# its parts and the result views of its tasks (pack plan, server import, log
# analysis, migration) with their shared text rules, the assistant dialog with its
# parts and pure rules, the library organizer with its rules
# and the instance name generator.
set(AREA_QML
    AiRun.qml
    AgentTrace.qml
    AiProviderSettings.qml
    AiProviderLabelled.qml
    AiProviderGrid.qml
    AiProviderKey.qml
    AiProviderModel.qml
    AiProviderActions.qml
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
    OrganizerRules.js
    LibraryOrganizer.qml
    InstanceName.qml
    MigrationNote.qml
    MigrationError.qml
    MigrationHeading.qml
    MigrationFileRow.qml
    MigrationConsent.qml
    MigrationConfirmation.qml
    MigrationFinished.qml
    AssistantCapture.qml
)
