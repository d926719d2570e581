#include "launcherrun.h"
#include "testtime.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The environment a process started with, one NAME=VALUE per entry.
QList<QByteArray> environmentOf(qint64 pid)
{
    QFile file(u"/proc/%1/environ"_s.arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A process in the middle of its exec reads as empty for a moment: not yet.
    const QByteArray block = file.readAll();
    if (block.isEmpty())
        return {};
    return block.split('\0');
}

qint64 childOf(qint64 parent)
{
    for (const QString &entry : QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile stat(u"/proc/%1/stat"_s.arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (name) state ppid ...: the name may hold spaces and brackets.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == parent)
            return pid;
    }
    return 0;
}

} // namespace

// The launcher's QML engine collects garbage whole, not in slices; what it
// sets before the engine is made, the programs it starts inherit, which is
// where it shows from outside.
class TestScriptCollector : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void launcherCollectsWhole_data()
    {
        QTest::addColumn<QByteArray>("own");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("unset") << QByteArray() << QByteArray("QV4_GC_TIMELIMIT=0");
        QTest::newRow("the player's own wins") << QByteArray("5") << QByteArray("QV4_GC_TIMELIMIT=5");
    }

    void launcherCollectsWhole()
    {
        QFETCH(QByteArray, own);
        QFETCH(QByteArray, expected);
        LauncherRun run;
        // This program runs with the setting itself.
        run.environment().remove(u"QV4_GC_TIMELIMIT"_s);
        if (!own.isEmpty())
            run.environment().insert(u"QV4_GC_TIMELIMIT"_s, QString::fromLatin1(own));
        run.start();
        // Any program it starts will do: the core comes first.
        QList<QByteArray> environment;
        QVERIFY(QTest::qWaitFor(
            [&]() {
                if (run.process().state() != QProcess::Running)
                    return true;
                if (const qint64 child = childOf(run.process().processId()))
                    environment = environmentOf(child);
                return !environment.isEmpty();
            },
            TestTime::scaled(30000)));
        QCOMPARE(run.process().state(), QProcess::Running);
        run.process().terminate();
        QVERIFY(run.finish());
        QList<QByteArray> settings;
        for (const QByteArray &entry : std::as_const(environment)) {
            if (entry.startsWith("QV4_GC_TIMELIMIT="))
                settings.append(entry);
        }
        QCOMPARE(settings, QList<QByteArray>{expected});
    }
};

QTEST_GUILESS_MAIN(TestScriptCollector)
#include "tst_scriptcollector.moc"
