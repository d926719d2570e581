#include "cancel.h"
#include "dispatcher.h"

#include <QMap>
#include <QTimer>

namespace {

QMap<int, std::function<void()>> &enrolled()
{
    static QMap<int, std::function<void()>> stops;
    return stops;
}

// Answered at once; the work stops after the answer has gone out.
Outcome cancel(CoreState &, const QJsonObject &)
{
    QTimer::singleShot(0, [] { CancelRegistry::stopAll(); });
    return Outcome::ok();
}

} // namespace

namespace CancelRegistry {

int enroll(std::function<void()> stop)
{
    static int next = 0;
    enrolled().insert(++next, std::move(stop));
    return next;
}

void withdraw(int token)
{
    enrolled().remove(token);
}

void stopAll()
{
    const auto stops = std::exchange(enrolled(), {});
    for (const auto &stop : stops)
        stop();
}

} // namespace CancelRegistry

void addCancelHandlers(Dispatcher &dispatcher)
{
    dispatcher.add(QStringLiteral("cancel"), cancel);
}
