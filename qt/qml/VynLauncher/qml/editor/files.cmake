# The instance editor: the dialog with its side panel and sections, the game
# version picker and the version sources dialog.
set(AREA_QML
    EditorDraft.js
    InstanceEditor.qml
    EditorSidePanel.qml
    EditorGeneralSection.qml
    EditorGameSection.qml
    VersionPicker.qml
    VersionSources.qml
)
