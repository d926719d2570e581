# Packs: files fetched by hand that resume an installation, and the catalogue
# and channel updates of an instance, and the workshop of shared packs.
set(AREA_QML
    ManualDownloads.qml
    PackUpdates.qml
    PackUpdateRow.qml
    PackWorkshop.qml
    WorkshopTab.qml
    WorkshopFile.qml
    WorkshopPerson.qml
    WorkshopPreparation.qml
    Workshop.js
)
