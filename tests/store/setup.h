#pragma once

#include <QObject>

class QQmlEngine;

// Puts fake host objects in the root context for the store under test.
class StoreTestSetup : public QObject
{
    Q_OBJECT
public:
    StoreTestSetup();

public Q_SLOTS:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);
};
