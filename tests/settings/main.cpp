#include <QByteArray>

#include "privatedisplay.h"
#include "setup.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(VynLauncherPlugin)

// Ctrl+F and the page's focus need the focus of a display: one of their own.
static PrivateDisplay display;

QUICK_TEST_MAIN_WITH_SETUP(vyn_settings, SettingsTestSetup)
