#include "corerun.h"

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace CoreRuns;

// The community activity record of the stand-in core: the authored file,
// checked, or an honest empty record.
class ActivityTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QString path() const { return m_home.filePath(QStringLiteral("core/vyn/activity.json")); }

private Q_SLOTS:
    void init()
    {
        QDir(m_home.path()).removeRecursively();
        QDir().mkpath(m_home.path());
    }

    void withoutTheFile()
    {
        CoreRun run = startCore(m_home.path());
        const QVariantMap record = run.call(QStringLiteral("launcher_activity")).value.toMap();
        QCOMPARE(record.value("stale").toBool(), true);
        // Nothing was ever taken: no time that could pass for saved figures.
        QVERIFY(!record.contains("updatedAt"));
        QCOMPARE(record.value("online").toInt(), 0);
        const QVariantList series = record.value("series").toList();
        QCOMPARE(series.size(), 14);
        QCOMPARE(series.last().toMap().value("day").toString(), QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate));
    }

    void authoredFileIsChecked()
    {
        QJsonArray series{QJsonObject{{"day", "2025-06-01"}, {"new", 4}}, QJsonObject{{"day", "June 2"}, {"new", 1}},
                          QJsonObject{{"day", "2025-06-03"}}, QJsonObject{{"day", "2025-06-04"}, {"new", 2.5}},
                          QJsonObject{{"day", "2025-02-30"}, {"new", 1}}};
        for (int i = 0; i < 450; ++i)
            series.append(QJsonObject{{"day", QDate(2024, 1, 1).addDays(i).toString(Qt::ISODate)}, {"new", i}});
        writeFile(path(),
                  QJsonObject{{"online", -3},
                              {"playing", 2},
                              {"total", 1.5},
                              {"today", QJsonObject{{"active", 7}}},
                              {"trackingSince", "2025-01-05T00:00:00Z"},
                              {"updatedAt", 1000},
                              {"stale", false},
                              {"series", series}});
        CoreRun run = startCore(m_home.path());
        const QVariantMap record = run.call(QStringLiteral("launcher_activity")).value.toMap();
        QCOMPARE(record.value("online").toInt(), 0);
        QCOMPARE(record.value("playing").toInt(), 2);
        QCOMPARE(record.value("total").toInt(), 0);
        QCOMPARE(record.value("today").toMap().value("active").toInt(), 7);
        QCOMPARE(record.value("updatedAt").toLongLong(), 1000);
        QCOMPARE(record.value("stale").toBool(), false);
        QCOMPARE(record.value("trackingSince").toString(), QStringLiteral("2025-01-05T00:00:00Z"));
        const QVariantList kept = record.value("series").toList();
        QCOMPARE(kept.size(), 400);
        QCOMPARE(kept.last().toMap().value("new").toInt(), 449);
    }

    void unreadableFileIsLeftAlone()
    {
        const QByteArray bytes = "{ not json";
        writeFile(path(), bytes);
        CoreRun run = startCore(m_home.path());
        const QVariantMap record = run.call(QStringLiteral("launcher_activity")).value.toMap();
        QCOMPARE(record.value("stale").toBool(), true);
        QCOMPARE(readFile(path()), bytes);
    }
};

QTEST_GUILESS_MAIN(ActivityTest)
#include "tst_activity.moc"
