# The instance editor: the dialog with its side panel and sections, its icon
# picker, the game version picker and the version sources dialog; the mod
# version picker, the instance import, the launch inspector and the journal.
set(AREA_QML
    EditorDraft.js
    EditorFields.js
    InstanceEditor.qml
    EditorSidePanel.qml
    EditorGeneralSection.qml
    EditorGameSection.qml
    EditorJavaSection.qml
    EditorWindowSection.qml
    IconPicker.qml
    IconPickerPanel.qml
    IconPickerGrid.qml
    VersionPicker.qml
    VersionSources.qml
    ModVersionPicker.qml
    InstanceImport.qml
    LaunchInspector.qml
    LogDialog.qml
)
