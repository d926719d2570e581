#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>

class QSocketNotifier;

// The core's end of the line protocol: request lines in on standard input,
// replies and events out on standard output, one compact JSON object per line.
class Wire : public QObject
{
    Q_OBJECT
public:
    explicit Wire(QObject *parent = nullptr);

    void reply(const QJsonValue &id, const QJsonValue &result);
    void fail(const QJsonValue &id, const QString &error);
    void sendEvent(const QString &name, const QJsonValue &payload = QJsonValue::Undefined);

Q_SIGNALS:
    void lineReceived(const QByteArray &line);
    // The front end closed our input: time to go.
    void inputClosed();

private:
    void readInput();
    void write(const QJsonObject &object);

    QSocketNotifier *m_notifier;
    QByteArray m_buffer;
};
