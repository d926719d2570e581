#include "cancel.h"
#include "dispatcher.h"

#include <QMap>
#include <QTimer>

namespace {

struct Enrolled
{
    std::function<void()> stop;
    QJsonValue requestId;
};

QMap<int, Enrolled> &enrolled()
{
    static QMap<int, Enrolled> stops;
    return stops;
}

// Answered at once; the work stops after the answer has gone out.
Outcome cancel(CoreState &, const Args &args)
{
    const QJsonValue requestId = args.value(QLatin1String("requestId"));
    if (requestId.isUndefined() || requestId.isNull()) {
        QTimer::singleShot(0, [] { CancelRegistry::stopAll(); });
        return Outcome::ok();
    }
    if (!requestId.isDouble())
        return Outcome::fail(QStringLiteral("\"requestId\" must be a request number"));
    QTimer::singleShot(0, [requestId] { CancelRegistry::stopRequest(requestId); });
    return Outcome::ok();
}

} // namespace

namespace CancelRegistry {

int enroll(std::function<void()> stop, const QJsonValue &requestId)
{
    static int next = 0;
    enrolled().insert(++next, {std::move(stop), requestId});
    return next;
}

void withdraw(int token)
{
    enrolled().remove(token);
}

void stopAll()
{
    const auto stops = std::exchange(enrolled(), {});
    for (const auto &entry : stops)
        entry.stop();
}

void stopRequest(const QJsonValue &requestId)
{
    QList<std::function<void()>> due;
    for (auto it = enrolled().begin(); it != enrolled().end();) {
        if (it->requestId.isDouble() && it->requestId.toDouble() == requestId.toDouble()) {
            due.append(std::move(it->stop));
            it = enrolled().erase(it);
        } else {
            ++it;
        }
    }
    for (const auto &stop : due)
        stop();
}

} // namespace CancelRegistry

void addCancelHandlers(Dispatcher &dispatcher)
{
    dispatcher.add(QStringLiteral("cancel"), cancel);
}
