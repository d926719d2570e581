#pragma once

#include <QObject>
#include <QTemporaryDir>

class QQmlEngine;

// A home with the catalogue fixture and one instance, a real bridge on the
// stand-in core in it, and fakes for the other host objects.
class CatalogFlowSetup : public QObject
{
    Q_OBJECT
public:
    CatalogFlowSetup();

public Q_SLOTS:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);

private:
    QTemporaryDir m_home;
};
