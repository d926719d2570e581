#pragma once

#include <QObject>

class Bridge;

// Shows, hides and reports the main window, and keeps it in the tray when asked.
class WindowController : public QObject
{
    Q_OBJECT
public:
    explicit WindowController(Bridge *bridge, QObject *parent = nullptr);

private:
    Bridge *m_bridge;
};
