#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QList>
#include <QObject>

#include <functional>

class QSocketNotifier;

// The core's end of the line protocol: request lines in on standard input,
// replies and events out on standard output, one compact JSON object per line.
class Wire : public QObject
{
    Q_OBJECT
public:
    // A request line longer than this is nothing the front end sends: it is
    // dropped, up to and including its line feed, rather than grow without end.
    static constexpr qsizetype MaxLine = 64 * 1024 * 1024;

    explicit Wire(QObject *parent = nullptr);

    // Called with each line before lineReceived is emitted, straight from
    // the read: the one receiver of every request pays no signal.
    void setLineHandler(std::function<void(QByteArrayView)> handler);

    void reply(const QJsonValue &id, const QJsonValue &result);
    // The same with the result already written as compact JSON.
    void replyWritten(const QJsonValue &id, QByteArrayView result);
    // The same; a long result is sent from where it lies, not copied into the line.
    void replyWritten(const QJsonValue &id, const QByteArray &result);
    void fail(const QJsonValue &id, const QString &error);
    void sendEvent(const QString &name, const QJsonValue &payload = QJsonValue::Undefined);

Q_SIGNALS:
    // One line without its line feed. The bytes live in the read buffer: a
    // receiver that keeps them copies them.
    void lineReceived(QByteArrayView line);
    // A line over MaxLine is being dropped: what was read of it (the whole
    // line when its line feed came with it), and its number on the input
    // counting from 1.
    void lineDropped(QByteArrayView read, qint64 number);
    // The front end closed our input: time to go.
    void inputClosed();

private:
    void readInput();
    void takeLines();
    QByteArray &startLine();
    void endLine();
    void flush();

    QSocketNotifier *m_notifier;
    std::function<void(QByteArrayView)> m_lineHandler;
    QByteArray m_buffer;
    qsizetype m_scanned = 0; // m_buffer holds no line feed before this
    bool m_dropping = false; // inside a line over the cap: skip to its end
    qint64 m_lines = 0; // lines ended so far
    int m_reading = 0; // handling lines of a read: replies wait for its end
    void writePieces();

    QByteArray m_out; // lines written and not sent yet
    // Before m_out, when a long result is sent as it lies: what goes first, in order.
    QList<QByteArray> m_pieces;
};
