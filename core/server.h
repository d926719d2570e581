#pragma once

#include "corestate.h"
#include "dispatcher.h"
#include "scenario.h"
#include "wire.h"

#include <QByteArrayList>
#include <QObject>

// Takes requests off the wire, answers each through the dispatch table and
// announces readiness; in test mode a scenario shapes timings and failures.
class CoreServer : public QObject
{
    Q_OBJECT
public:
    CoreServer(const QString &home, Scenario scenario, QObject *parent = nullptr);

    void start();

private:
    void becomeReady();
    void handle(QByteArrayView line);
    void refuseDropped(QByteArrayView read, qint64 number);
    void answer(const QJsonValue &id, const QString &command, const QJsonObject &args, const QString &failure);
    void send(const QJsonValue &id, const Outcome &outcome);
    void push(const Scenario::Event &event);
    void scheduleSocial(const QJsonArray &steps);

    Wire m_wire;
    CoreState m_state;
    Dispatcher m_dispatcher;
    Scenario m_scenario;
    bool m_ready = false;
    QByteArrayList m_early;
};
