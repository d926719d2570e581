#pragma once

#include "corestate.h"
#include "dispatcher.h"
#include "scenario.h"
#include "wire.h"

#include <QByteArrayList>
#include <QObject>

#include <atomic>
#include <memory>

class QThread;

// Takes requests off the wire, answers each through the dispatch table and
// announces readiness; in test mode a scenario shapes timings and failures.
class CoreServer : public QObject
{
    Q_OBJECT
public:
    CoreServer(const QString &home, Scenario scenario, QObject *parent = nullptr);
    ~CoreServer() override;

    void start();

private:
    void becomeReady();
    void sweepsFinished();
    void beginScenario();
    void handle(QByteArrayView line);
    void handleWaiting(QByteArrayList &lines);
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
    // The start-up sweeps run beside the first answers; requests they concern wait in m_held.
    std::unique_ptr<QThread> m_sweeper;
    std::atomic_bool m_stopping = false;
    bool m_swept = false;
    QByteArrayList m_held;
};
