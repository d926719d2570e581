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
    WorkshopRequests.qml
    WorkshopMetadata.qml
    WorkshopLabels.qml
    WorkshopReview.qml
    WorkshopTabScroll.qml
    WorkshopPicture.qml
    WorkshopSignedOut.qml
    WorkshopSidebar.qml
    WorkshopPackHeader.qml
    WorkshopSectionTab.qml
    WorkshopCreate.qml
    WorkshopInvitation.qml
    WorkshopFiles.qml
    WorkshopMembers.qml
    WorkshopHistory.qml
    WorkshopTab.qml
    WorkshopFile.qml
    WorkshopPerson.qml
    WorkshopPreparation.qml
    WorkshopProposals.qml
    WorkshopCatalog.qml
    WorkshopCatalogHits.qml
    WorkshopCatalogPlan.qml
    Workshop.js
)
