#include "schemesetup.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(VynLauncherPlugin)

// The screenshots show the host's own icons.
class AssistantTestSetup : public SchemeTestSetup
{
public:
    AssistantTestSetup()
        : SchemeTestSetup(GlyphSource::Host)
    {
    }
};

QUICK_TEST_MAIN_WITH_SETUP(vyn_assistant, AssistantTestSetup)
