#include "corerun.h"
#include "testtime.h"

#include <QDirIterator>
#include <QHostAddress>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

// LAN play between two cores on two homes: the host's relay and the guest's
// listener carry a loopback echo world's bytes.
class LanTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_hostHome;
    QTemporaryDir m_guestHome;
    QTcpServer m_world;

    static void signIn(const QTemporaryDir &home, const QString &id)
    {
        CoreRuns::writeFile(
            home.filePath(QStringLiteral("core/web-session.json")),
            QJsonObject{{QStringLiteral("account"), QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), id}}}});
    }
    static CoreRuns::CoreRun start(const QTemporaryDir &home)
    {
        return CoreRuns::startCore(home.path(), {{"VYN_LAUNCHER_TEST", "1"}});
    }
    static BridgeRecorder::Reply lan(CoreRuns::CoreRun &run, const QString &action, const QJsonObject &args = {})
    {
        return run.call(QStringLiteral("lan_session"), {{QStringLiteral("action"), action}, {QStringLiteral("args"), args}});
    }
    QJsonObject hostArgs(const QString &account = QStringLiteral("vyn-host")) const
    {
        return {{QStringLiteral("port"), int(m_world.serverPort())},
                {QStringLiteral("invite"), QString()},
                {QStringLiteral("accountId"), account}};
    }
    static QByteArray echoed(quint16 port, const QByteArray &payload)
    {
        QTcpSocket client;
        client.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
        if (!client.waitForConnected(3000))
            return {};
        client.write(payload);
        QByteArray back;
        // A short echo is the caller's failure to report: what came back is returned either way.
        (void)QTest::qWaitFor(
            [&] {
                back += client.readAll();
                return back.size() >= payload.size();
            },
            TestTime::scaled(5000));
        return back;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_hostHome.isValid() && m_guestHome.isValid());
        QVERIFY(m_world.listen(QHostAddress(QHostAddress::LocalHost), 0));
        connect(&m_world, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_world.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->write(socket->readAll()); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        signIn(m_hostHome, QStringLiteral("vyn-host"));
        signIn(m_guestHome, QStringLiteral("vyn-guest"));
    }

    void hostJoinEchoAndEnd()
    {
        CoreRuns::CoreRun host = start(m_hostHome);
        CoreRuns::CoreRun guest = start(m_guestHome);

        // No world on the port, and a claimed account that is not the signed-in one.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress(QHostAddress::LocalHost), 0));
        const int closedPort = closed.serverPort();
        closed.close();
        QVERIFY(lan(host, QStringLiteral("host"),
                    {{QStringLiteral("port"), closedPort}, {QStringLiteral("accountId"), QStringLiteral("vyn-host")}})
                    .error.contains(QLatin1String("message.core.lanNoWorld")));
        QVERIFY(lan(host, QStringLiteral("host"), hostArgs(QStringLiteral("vyn-guest")))
                    .error.contains(QLatin1String("lanAccountMismatch")));
        QCOMPARE(CoreRuns::object(lan(host, QStringLiteral("status")).value).value(QLatin1String("active")).toBool(), false);

        const BridgeRecorder::Reply hosted = lan(host, QStringLiteral("host"), hostArgs());
        QVERIFY2(hosted.error.isEmpty(), qPrintable(hosted.error));
        const QJsonObject session = CoreRuns::object(hosted.value);
        QCOMPARE(session.value(QLatin1String("role")).toString(), QStringLiteral("host"));
        QCOMPARE(session.value(QLatin1String("address")).toString(), QStringLiteral("127.0.0.1:%1").arg(m_world.serverPort()));
        const QString invite = session.value(QLatin1String("invite")).toString();
        QVERIFY(!invite.isEmpty() && invite.size() <= 64);
        QVERIFY(lan(host, QStringLiteral("host"), hostArgs()).error.contains(QLatin1String("lanActive")));

        // A changed code, and a claim to another account, get nowhere.
        QString changed = invite;
        changed[5] = changed[5] == u'A' ? u'B' : u'A';
        QVERIFY(lan(guest, QStringLiteral("join"), {{QStringLiteral("invite"), changed}})
                    .error.contains(QLatin1String("lanInviteUnknown")));
        QVERIFY(lan(guest, QStringLiteral("join"), {{QStringLiteral("invite"), QStringLiteral("not a code")}})
                    .error.contains(QLatin1String("lanInviteUnknown")));
        QVERIFY(lan(guest, QStringLiteral("join"),
                    {{QStringLiteral("invite"), invite}, {QStringLiteral("accountId"), QStringLiteral("vyn-host")}})
                    .error.contains(QLatin1String("lanAccountMismatch")));

        const BridgeRecorder::Reply joined = lan(guest, QStringLiteral("join"),
                                                 {{QStringLiteral("invite"), QStringLiteral("  ") + invite}});
        QVERIFY2(joined.error.isEmpty(), qPrintable(joined.error));
        const QJsonObject guestSession = CoreRuns::object(joined.value);
        QCOMPARE(guestSession.value(QLatin1String("role")).toString(), QStringLiteral("guest"));
        const quint16 guestPort = quint16(guestSession.value(QLatin1String("port")).toInt());
        QCOMPARE(guestSession.value(QLatin1String("address")).toString(), QStringLiteral("127.0.0.1:%1").arg(guestPort));
        QVERIFY(guestPort != m_world.serverPort());

        QByteArray payload(300 * 1024, '\0');
        for (int i = 0; i < payload.size(); ++i)
            payload[i] = char(i * 31 + 7);
        QCOMPARE(echoed(guestPort, payload), payload);

        const QJsonObject relay = CoreRuns::object(lan(host, QStringLiteral("status")).value).value(QLatin1String("relay")).toObject();
        QCOMPARE(relay.value(QLatin1String("accounts")).toInt(), 1);
        QCOMPARE(relay.value(QLatin1String("rooms")).toInt(), 1);

        const BridgeRecorder::Reply tested = lan(host, QStringLiteral("test"), hostArgs());
        QVERIFY2(tested.error.isEmpty(), qPrintable(tested.error));
        QVERIFY(CoreRuns::object(tested.value).contains(QLatin1String("elapsedMs")));
        QVERIFY(lan(guest, QStringLiteral("test"), {}).error.contains(QLatin1String("lanTestFailed")));

        // The guest leaves; the host's sign-out ends the hosted session.
        QCOMPARE(CoreRuns::object(lan(guest, QStringLiteral("stop"), {}).value).value(QLatin1String("active")).toBool(), false);
        QTRY_COMPARE_WITH_TIMEOUT(CoreRuns::object(lan(host, QStringLiteral("status")).value)
                                      .value(QLatin1String("relay"))
                                      .toObject()
                                      .value(QLatin1String("accounts"))
                                      .toInt(),
                                  0, TestTime::scaled(5000));
        QVERIFY(host.call(QStringLiteral("vyn_account"),
                          {{QStringLiteral("action"), QStringLiteral("logout")}, {QStringLiteral("args"), QJsonObject{}}})
                    .error.isEmpty());
        QCOMPARE(CoreRuns::object(lan(host, QStringLiteral("status")).value).value(QLatin1String("active")).toBool(), false);
        QVERIFY(lan(host, QStringLiteral("host"), hostArgs()).error.contains(QLatin1String("lanSignedOut")));

        // The codes are written nowhere.
        for (const QTemporaryDir *home : {&m_hostHome, &m_guestHome}) {
            QDirIterator it(home->path(), QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                QVERIFY2(!CoreRuns::readFile(path).contains(invite.toLatin1()), qPrintable(path));
            }
        }
    }

    void countersSurviveARestart()
    {
        const QJsonObject before = CoreRuns::readObject(m_hostHome.filePath(QStringLiteral("core/lan.json")));
        QCOMPARE(before.value(QLatin1String("sessions")).toInt(), 1);
        QVERIFY(before.value(QLatin1String("payloadBytes")).toDouble() >= 2 * 300 * 1024);
        QVERIFY(before.value(QLatin1String("since")).toDouble() > 0);

        signIn(m_hostHome, QStringLiteral("vyn-host"));
        CoreRuns::CoreRun host = start(m_hostHome);
        QVERIFY(lan(host, QStringLiteral("host"), hostArgs()).error.isEmpty());
        const QJsonObject after = CoreRuns::readObject(m_hostHome.filePath(QStringLiteral("core/lan.json")));
        QCOMPARE(after.value(QLatin1String("sessions")).toInt(), 2);
        QCOMPARE(after.value(QLatin1String("since")).toDouble(), before.value(QLatin1String("since")).toDouble());
        QVERIFY(after.value(QLatin1String("payloadBytes")).toDouble() >= before.value(QLatin1String("payloadBytes")).toDouble());
    }
};

QTEST_MAIN(LanTest)
#include "tst_lan.moc"
