#include "wire.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTest>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

// The core's line reader, over a pipe put in place of standard input, fed in
// small pieces so that every piece is its own read.
class WireTest : public QObject
{
    Q_OBJECT

    int m_writer = -1;
    int m_reader = -1;

    static qint64 threadCpuNs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

    // Writes the bytes a piece at a time, each read by the wire before the next.
    bool feed(QByteArrayView bytes, qsizetype piece)
    {
        for (qsizetype at = 0; at < bytes.size(); at += piece) {
            const qsizetype count = std::min(piece, bytes.size() - at);
            if (::write(m_writer, bytes.constData() + at, size_t(count)) != count)
                return false;
            int waiting = 1;
            while (::ioctl(m_reader, FIONREAD, &waiting) == 0 && waiting > 0)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        int ends[2];
        QCOMPARE(::pipe(ends), 0);
        m_reader = ends[0];
        m_writer = ends[1];
        QVERIFY(::dup2(m_reader, STDIN_FILENO) >= 0);
    }

    // A line that comes in many reads is searched once, not from its start on
    // every read: sixteen times the length costs about sixteen times as much,
    // where searching again would cost over a hundred times.
    void longLineReadInLinearTime()
    {
        Wire wire;
        QList<qsizetype> lines;
        connect(&wire, &Wire::lineReceived, this, [&](QByteArrayView line) { lines.append(line.size()); });
        const auto cost = [&](qsizetype size) {
            const QByteArray line = QByteArray(size, 'a') + '\n';
            qint64 best = std::numeric_limits<qint64>::max();
            for (int round = 0; round < 3; ++round) {
                const qint64 before = threadCpuNs();
                if (!feed(line, 4096))
                    return std::numeric_limits<qint64>::max();
                best = std::min(best, threadCpuNs() - before);
            }
            return best;
        };
        const qint64 shorter = cost(1024 * 1024);
        const qint64 longer = cost(16 * 1024 * 1024);
        QCOMPARE(lines, QList<qsizetype>({1 << 20, 1 << 20, 1 << 20, 16 << 20, 16 << 20, 16 << 20}));
        QVERIFY2(longer < 48 * shorter,
                 qPrintable(QStringLiteral("1 MiB: %1 us, 16 MiB: %2 us").arg(shorter / 1000).arg(longer / 1000)));
    }

    // What is answered while a read is handled leaves at its end, a long
    // result from where it lies, and all of it in the order answered, as
    // what is answered at any other time leaves at once.
    void answersLeaveInOrder()
    {
        int ends[2];
        QCOMPARE(::pipe(ends), 0);
        const int savedOut = ::dup(STDOUT_FILENO);
        QVERIFY(::dup2(ends[1], STDOUT_FILENO) >= 0);
        ::close(ends[1]);
        const auto restore = qScopeGuard([&] {
            ::dup2(savedOut, STDOUT_FILENO);
            ::close(savedOut);
            ::close(ends[0]);
        });
        const auto sent = [&] {
            QByteArray bytes;
            char chunk[65536];
            int waiting = 0;
            while (::ioctl(ends[0], FIONREAD, &waiting) == 0 && waiting > 0) {
                const ssize_t count = ::read(ends[0], chunk, sizeof chunk);
                if (count <= 0)
                    break;
                bytes.append(chunk, count);
            }
            return bytes;
        };

        Wire wire;
        const QByteArray longResult = "[\"" + QByteArray(200 * 1024, 'x') + "\"]";
        const QByteArray shortResult = "{\"a\":1}";
        connect(&wire, &Wire::lineReceived, this, [&](QByteArrayView line) {
            if (line == "go") {
                wire.reply(1, QJsonValue::Null);
                wire.replyWritten(2, longResult);
                wire.fail(3, QStringLiteral("no"));
                wire.replyWritten(4, shortResult);
                wire.replyWritten(5, longResult);
                wire.sendEvent(QStringLiteral("e"), 6);
            }
        });
        const QByteArray expected = "{\"id\":1,\"result\":null}\n{\"id\":2,\"result\":" + longResult
            + "}\n{\"error\":\"no\",\"id\":3}\n{\"id\":4,\"result\":" + shortResult + "}\n{\"id\":5,\"result\":" + longResult
            + "}\n{\"event\":\"e\",\"payload\":6}\n";
        QVERIFY(feed("go\n", 3));
        QCOMPARE(sent(), expected);

        wire.replyWritten(7, longResult);
        QCOMPARE(sent(), "{\"id\":7,\"result\":" + longResult + "}\n");
        wire.reply(8, QJsonObject{{QStringLiteral("k"), QStringLiteral("v")}});
        QCOMPARE(sent(), QByteArray("{\"id\":8,\"result\":{\"k\":\"v\"}}\n"));
    }
};

QTEST_GUILESS_MAIN(WireTest)
#include "tst_wire.moc"
