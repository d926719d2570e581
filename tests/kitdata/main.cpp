#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(VynLauncherPlugin)

QUICK_TEST_MAIN(kitdata)
