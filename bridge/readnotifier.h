#pragma once

#include <QEvent>
#include <QSocketNotifier>

#include <functional>
#include <utility>

// A socket notifier that calls its function straight from the event loop's
// activation: no signal is emitted, which per small round trip costs about
// as much as reading the line.
class ReadNotifier : public QSocketNotifier
{
public:
    ReadNotifier(qintptr socket, std::function<void()> ready, QObject *parent)
        : QSocketNotifier(socket, QSocketNotifier::Read, parent)
        , m_ready(std::move(ready))
    {
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::SockAct) {
            m_ready();
            return true;
        }
        return QSocketNotifier::event(event);
    }

private:
    std::function<void()> m_ready;
};
