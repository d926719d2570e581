#pragma once

#include <QObject>

class QQmlEngine;

// Puts the shared host fakes in the root context and a "glyph" image provider.
// VYN_UI_SETUP picks what the case was written against:
//   (unset)              the bare message keys and the host's own icons
//   english              the English catalogue, the host's icons and a colour
//                        scheme the test can switch
//   english-fake-glyphs  the same with the fakes' icons, which draw a mark for
//                        a missing icon
class UiTestSetup : public QObject
{
    Q_OBJECT
public:
    UiTestSetup();

public Q_SLOTS:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);

private:
    bool m_english = false;
    bool m_fakeGlyphs = false;
};
