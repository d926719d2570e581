#include "startup.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VynLauncherPlugin)

int main(int argc, char *argv[])
{
    return runLauncher(argc, argv);
}
