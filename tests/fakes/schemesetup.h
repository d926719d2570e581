#pragma once

#include <QObject>

class QQmlEngine;

// The set-up of the runners that switch colour schemes: the shared host fakes
// in the root context with the English catalogue, and a "glyph" image provider,
// the host's own (for screenshots with the real icons) or the fakes'.
class SchemeTestSetup : public QObject
{
    Q_OBJECT
public:
    enum class GlyphSource { Host, Fake };
    explicit SchemeTestSetup(GlyphSource glyphs);

public Q_SLOTS:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);

private:
    GlyphSource m_glyphs;
};
