#include "scriptcollector.h"
#include "startup.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VynLauncherPlugin)

int main(int argc, char *argv[])
{
    // Before the application and its engine, and so for every program it starts.
    preferWholeScriptCollections();
    return runLauncher(argc, argv);
}
