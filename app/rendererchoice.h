#pragma once

#include <QString>
#include <QStringList>

class QQuickWindow;

// The graphics backend names, in the order the renderer comparison runs them.
// "software" stands for hardware acceleration being off; it is never stored as
// a "renderer" setting.
QStringList rendererChoices();

// Picks the graphics backend from the stored settings before any window exists,
// falling back when the previous start with that choice never presented a frame.
// A renderer benchmark child (compareRenderer) neither reads nor writes the
// start-up marker, so it can neither trigger nor leave a recovery.
void applyRendererSettings(const QString &home, bool compareRenderer);

// Reports the adapter the window actually renders with, once its renderer exists,
// and removes the start-up marker at the first presented frame.
void rendererDiagnosticsHook(QQuickWindow *window);
