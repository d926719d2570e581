#include "corerun.h"
#include "testtime.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace CoreRuns;

// "open_link": the core opens only its own fixed https pages, by id.
class CoreLinksTest : public QObject
{
    Q_OBJECT

private:
    using Run = CoreRun;

    Run start(const Variables &variables) { return startCore(m_home.path(), variables); }

    QTemporaryDir m_home;

private Q_SLOTS:
    void targets_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("known");
        QTest::newRow("guide") << QStringLiteral("guide") << true;
        QTest::newRow("buy") << QStringLiteral("minecraft-buy") << true;
        QTest::newRow("discord") << QStringLiteral("discord") << true;
        QTest::newRow("eula") << QStringLiteral("minecraft-eula") << true;
        QTest::newRow("an address") << QStringLiteral("https://example.org/") << false;
        QTest::newRow("a file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("empty") << QString() << false;
    }

    // In test mode the id is validated and nothing is started.
    void targets()
    {
        QFETCH(QString, target);
        QFETCH(bool, known);
        Run run = start({{"VYN_LAUNCHER_TEST", "1"}});
        const BridgeRecorder::Reply reply = run.recorder->call(QStringLiteral("open_link"), {{QStringLiteral("target"), target}});
        QVERIFY(run.recorder->hasReply(reply.id));
        if (known) {
            QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        } else {
            QVERIFY(!reply.error.isEmpty());
        }
    }

    void opensTheFixedAddress_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("address");
        QTest::newRow("eula") << QStringLiteral("minecraft-eula") << QByteArray("https://www.minecraft.net/eula");
        // The build's own pages, as it was configured.
        QTest::newRow("guide") << QStringLiteral("guide") << QByteArray(VYN_GUIDE_URL);
        QTest::newRow("discord") << QStringLiteral("discord") << QByteArray(VYN_DISCORD_URL);
    }

    // Outside test mode the opener gets the core's own address as one argument.
    void opensTheFixedAddress()
    {
        QFETCH(QString, target);
        QFETCH(QByteArray, address);
        QTemporaryDir bin;
        const QString log = bin.filePath(QStringLiteral("opened"));
        QFile script(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s|' \"$@\" > \"" + log.toUtf8() + ".part\"\nmv \"" + log.toUtf8() + ".part\" \""
                     + log.toUtf8() + "\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        Run run = start({{"VYN_LAUNCHER_TEST", ""}, {"PATH", bin.path().toUtf8() + ":/usr/bin:/bin"}});
        const BridgeRecorder::Reply reply = run.recorder->call(QStringLiteral("open_link"), {{QStringLiteral("target"), target}});
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(log), TestTime::scaled(5000));
        QFile opened(log);
        QVERIFY(opened.open(QIODevice::ReadOnly));
        QCOMPARE(opened.readAll(), address + '|');
    }
};

QTEST_GUILESS_MAIN(CoreLinksTest)
#include "tst_corelinks.moc"
