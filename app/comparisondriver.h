#pragma once

#include <QString>

class QObject;
class QQuickWindow;
class RenderComparison;

// Drives the comparison page once the settings have loaded: opens the render
// section, with runComparison also runs a comparison, then saves a picture of
// the window at capturePath and ends the event loop with 0.
void driveRenderComparison(QObject *root, QQuickWindow *window, RenderComparison *comparison, const QString &capturePath,
                           bool runComparison);
