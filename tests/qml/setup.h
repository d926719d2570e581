#pragma once

#include <QObject>

class QQmlEngine;

// Puts the host's root-context objects in place for the interface under test.
class QmlTestSetup : public QObject
{
    Q_OBJECT
public:
    QmlTestSetup();

public Q_SLOTS:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);
};
