#pragma once

#include "bridge.h"
#include "testtime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QList>
#include <QTest>

#include <memory>

// Keeps everything a bridge emits, in order, for a test to look at.
class BridgeRecorder : public QObject
{
public:
    struct Reply
    {
        int id = 0;
        QVariant value;
        QString error;
    };
    struct Pushed
    {
        QString name;
        QVariant payload;
    };

    explicit BridgeRecorder(Bridge *bridge)
        : m_bridge(bridge)
    {
        connect(bridge, &Bridge::response, this,
                [this](int id, const QVariant &value, const QString &error) { replies.append({id, value, error}); });
        connect(bridge, &Bridge::event, this,
                [this](const QString &name, const QVariant &payload) { events.append({name, payload}); });
        connect(bridge, &Bridge::readyChanged, this, [this] { ++readyChanges; });
    }

    bool hasReply(int id) const { return indexOf(id) >= 0; }
    Reply reply(int id) const
    {
        const qsizetype i = indexOf(id);
        return i >= 0 ? replies.at(i) : Reply{};
    }
    // Bounds past which a wait gives up, stretched by the machine's slow-down.
    bool waitForReply(int id, int timeoutMs = 10000)
    {
        return QTest::qWaitFor([&] { return hasReply(id); }, TestTime::scaled(timeoutMs));
    }
    // Sends the command and waits for its answer.
    Reply call(const QString &command, const QJsonObject &args = {}, int timeoutMs = 10000)
    {
        const int id = m_bridge->invoke(command, args);
        waitForReply(id, timeoutMs);
        return reply(id);
    }
    int eventCount(const QString &name) const
    {
        return int(std::count_if(events.cbegin(), events.cend(), [&](const Pushed &e) { return e.name == name; }));
    }
    bool waitForEvent(const QString &name, int count = 1, int timeoutMs = 10000)
    {
        return QTest::qWaitFor([&] { return eventCount(name) >= count; }, TestTime::scaled(timeoutMs));
    }

    // "undefined" for a missing value, else its compact JSON.
    static QString describe(const QVariant &value)
    {
        if (!value.isValid())
            return QStringLiteral("undefined");
        const QJsonValue json = QJsonValue::fromVariant(value);
        if (json.isArray() || json.isObject()) {
            const QJsonDocument document = json.isArray() ? QJsonDocument(json.toArray()) : QJsonDocument(json.toObject());
            return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
        }
        return QString::fromUtf8(QJsonDocument(QJsonArray{json}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    }

    QList<Reply> replies;
    QList<Pushed> events;
    int readyChanges = 0;

private:
    qsizetype indexOf(int id) const
    {
        for (qsizetype i = 0; i < replies.size(); ++i) {
            if (replies.at(i).id == id)
                return i;
        }
        return -1;
    }

    Bridge *m_bridge;
};

#ifdef VYN_FAKE_CORE
// Starts a bridge on the scripted core with the given variables set for it.
inline std::unique_ptr<Bridge> startFakeCore(const QList<std::pair<const char *, QByteArray>> &variables = {})
{
    for (const auto &[name, value] : variables)
        qputenv(name, value);
    auto bridge = std::make_unique<Bridge>(QStringLiteral(VYN_FAKE_CORE));
    for (const auto &[name, value] : variables)
        qunsetenv(name);
    return bridge;
}
#endif
