# Packs: files fetched by hand that resume an installation, and the catalogue
# and channel updates of an instance; shared links and their config picker.
set(AREA_QML
    ManualDownloads.qml
    PackUpdates.qml
    PackUpdateRow.qml
    DnaDialog.qml
    DnaConfigs.qml
)
