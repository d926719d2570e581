#include <QByteArray>

#include "privatedisplay.h"
#include "setup.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(VynLauncherPlugin)

// The frame's tests activate windows and type shortcuts, which need the focus
// of a display: one of their own keeps them from trading it with other suites.
static PrivateDisplay display;

QUICK_TEST_MAIN_WITH_SETUP(vyn_ui, UiTestSetup)
