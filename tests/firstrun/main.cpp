#include <QByteArray>

#include "privatedisplay.h"
#include "setup.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(VynLauncherPlugin)

static PrivateDisplay display;

QUICK_TEST_MAIN_WITH_SETUP(vyn_firstrun, RoadSetup)
