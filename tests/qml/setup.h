#pragma once

#include "schemesetup.h"

// The interface module under test, with the fakes' glyph provider.
class QmlTestSetup : public SchemeTestSetup
{
public:
    QmlTestSetup()
        : SchemeTestSetup(GlyphSource::Fake)
    {
    }
};
