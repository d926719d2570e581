#pragma once

#include <QObject>

class Bridge;
class QWindow;

// Shows, hides and reports the main window, and keeps it in the tray when asked.
class WindowController : public QObject
{
    Q_OBJECT
public:
    explicit WindowController(Bridge *bridge, QObject *parent = nullptr);

    void attachWindow(QWindow *window, bool offDesktop);
    Q_INVOKABLE void showWindow();

private:
    Bridge *m_bridge;
};
