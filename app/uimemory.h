#pragma once

#include <QObject>

class QQmlEngine;
class QQuickWindow;

// Reclaims script and cache memory once the interface goes idle.
class UiMemory : public QObject
{
    Q_OBJECT
public:
    explicit UiMemory(QObject *parent = nullptr);

    Q_INVOKABLE void reclaimLater();

Q_SIGNALS:
    void reclaiming();
};

// Connects the idle collection and the hide/minimise trigger for the main window.
void connectIdleReclaim(QQmlEngine *engine, UiMemory *memory, QQuickWindow *window);
