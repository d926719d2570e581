# Packs: files fetched by hand that resume an installation, and the catalogue
# and channel updates of an instance, shared links with their config picker,
# and the workshop of shared packs.
set(AREA_QML
    ManualDownloads.qml
    PackUpdates.qml
    PackUpdateRow.qml
    DnaDialog.qml
    DnaConfigs.qml
    PackWorkshop.qml
    WorkshopTab.qml
    WorkshopFile.qml
    WorkshopPerson.qml
    WorkshopPreparation.qml
    WorkshopProposals.qml
    WorkshopCatalog.qml
    Workshop.js
    DnaFiles.js
    DnaTitle.qml
    DnaAuthor.qml
    DnaOptions.qml
    DnaContentRow.qml
    DnaContents.qml
    DnaFooter.qml
    PackUpdatesBar.qml
    PackChannelReview.qml
)
