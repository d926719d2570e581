# Script libraries of the control kit: message texts, server messages of the
# day and the instance icon composition.
set(AREA_QML
    IconComposition.js
    Messages.js
    MinecraftMotd.js
)
# Messages is not a shared library (each importer has its own copy), so it stays
# out of the module's qmldir: listed there, it would be evaluated again for every
# document of the module. Importers name the file: import "Messages.js" as Messages.
set_source_files_properties(qml/kitdata/Messages.js PROPERTIES QT_QML_SKIP_QMLDIR_ENTRY TRUE)
