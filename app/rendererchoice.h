#pragma once

#include <QString>

class QQuickWindow;

// Picks the graphics backend from the stored settings before any window exists,
// falling back when the previous start with that choice crashed.
void applyRendererSettings(const QString &home, bool compareRenderer);

// Reports the adapter the window actually renders with, once its renderer exists.
void rendererDiagnosticsHook(QQuickWindow *window);
