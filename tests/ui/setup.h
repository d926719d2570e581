#pragma once

#include <QObject>

class QQmlEngine;

// Puts the shared host fakes in the root context for the store under test, with
// the host's own glyph provider.
class StoreTestSetup : public QObject
{
    Q_OBJECT
public:
    StoreTestSetup();

public Q_SLOTS:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);
};
