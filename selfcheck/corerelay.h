#pragma once

#include "checkframe.h"

#include <QObject>

// Hands the bridge's signals to a run; owned by the run's window.
class CoreRelay : public QObject
{
    Q_OBJECT
public:
    CoreRelay(std::shared_ptr<CheckRun> run, QObject *parent)
        : QObject(parent)
        , m_run(std::move(run))
    {
    }

public slots:
    void response(int id, const QVariant &value, const QString &error)
    {
        if (!m_run->finished)
            m_run->onCoreResponse(id, value, error);
    }
    void event(const QString &name, const QVariant &payload)
    {
        if (!m_run->finished)
            m_run->onCoreEvent(name, payload);
    }
    void requested(int id, const QString &command, const QString &action)
    {
        if (!m_run->finished)
            m_run->onCoreRequest(id, command, action);
    }

private:
    std::shared_ptr<CheckRun> m_run;
};
