#pragma once

#include <QObject>

class QQmlEngine;

// The shared host fakes in the root context, the English catalogue and the
// switchable colour scheme, for the settings page under test.
class SettingsTestSetup : public QObject
{
    Q_OBJECT
public:
    SettingsTestSetup();

public Q_SLOTS:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);
};
