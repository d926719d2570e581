#pragma once

#include "schemesetup.h"

// The settings page under test shows the host's own icons in its screenshots.
class SettingsTestSetup : public SchemeTestSetup
{
public:
    SettingsTestSetup()
        : SchemeTestSetup(GlyphSource::Host)
    {
    }
};
