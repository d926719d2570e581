# The catalogue page and the file details dialog of the content pages.
set(AREA_QML
    Catalog.qml
    CatalogCard.qml
    CatalogFilterPanel.qml
    CatalogHeader.qml
    CatalogKindSelector.qml
    CatalogPager.qml
    CatalogResults.qml
    CatalogStatusRow.qml
    CatalogTargetSection.qml
    CatalogSearch.js
    CatalogFilters.js
    CatalogTarget.js
    CatalogGrid.js
    FileDetails.qml
)
