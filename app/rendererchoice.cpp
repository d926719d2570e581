#include "rendererchoice.h"

void applyRendererSettings(const QString &home, bool compareRenderer)
{
    Q_UNUSED(home)
    Q_UNUSED(compareRenderer)
}

void rendererDiagnosticsHook(QQuickWindow *window)
{
    Q_UNUSED(window)
}
