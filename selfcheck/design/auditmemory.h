#pragma once

#include <QJsonObject>
#include <QString>

class QObject;
class QQuickWindow;
struct SelfCheckContext;

// The object census: counts frames, and every 5000 ms rewrites "objects.json"
// in the profile with what is alive. Never stops and never exits; whoever
// started the process reads the report and ends it.
void auditMemory(const SelfCheckContext &context);

// One census of the objects below the root, as written to "objects.json".
QJsonObject objectCensus(QObject *root, QQuickWindow *window, quint64 renderedFrames);
