#pragma once

#include <QObject>
#include <QTimer>

class QQmlEngine;
class QQuickWindow;

// Reclaims script and cache memory once the interface goes idle: 750 ms after
// the last request, with no input in between, it announces reclaiming (the
// start-up routine's handler collects script garbage) and then gives free heap
// memory back to the system.
class UiMemory : public QObject
{
    Q_OBJECT
public:
    explicit UiMemory(QObject *parent = nullptr);
    ~UiMemory() override;

    Q_INVOKABLE void reclaimLater();

    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    void reclaiming();

private:
    void reclaimNow();

    QTimer m_idleTimer;
};

// Connects the idle collection and the hide/minimise trigger for the main window.
void connectIdleReclaim(QQmlEngine *engine, UiMemory *memory, QQuickWindow *window);
