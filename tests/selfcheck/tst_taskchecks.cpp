#include "library/taskchecks.h"

#include <QTest>

using namespace Qt::StringLiterals;
using TaskChecks::CancelWatch;

// Which core answer the download task checks take for their cancel's.
class TaskChecksTest : public QObject
{
    Q_OBJECT

private slots:
    void cancelAttribution_data()
    {
        QTest::addColumn<QStringList>("pending");
        // Before the arm, then after it: "request <id> <command>" or "answer <id> [error]".
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("outcome"); // of the last answer
        QTest::addColumn<bool>("acknowledged");

        QTest::newRow("the cancel's own answer")
            << QStringList{u"4"_s} << QStringList{} << QStringList{u"request 5 cancel"_s, u"answer 5"_s}
            << u"acknowledged"_s << true;
        QTest::newRow("a background answer")
            << QStringList{u"4"_s} << QStringList{}
            << QStringList{u"request 5 cancel"_s, u"request 6 minecraft"_s, u"answer 6"_s} << u"ignored"_s
            << false;
        QTest::newRow("an answer to a pending id")
            << QStringList{u"4"_s} << QStringList{} << QStringList{u"request 5 cancel"_s, u"answer 4"_s}
            << u"ignored"_s << false;
        QTest::newRow("a cancel sent before the click")
            << QStringList{} << QStringList{u"request 3 cancel"_s} << QStringList{u"answer 3"_s}
            << u"ignored"_s << false;
        QTest::newRow("only the first cancel after the click")
            << QStringList{} << QStringList{}
            << QStringList{u"request 5 cancel"_s, u"request 6 cancel"_s, u"answer 6"_s} << u"ignored"_s << false;
        QTest::newRow("an error answer")
            << QStringList{} << QStringList{} << QStringList{u"request 5 cancel"_s, u"answer 5 refused"_s}
            << u"failed"_s << false;
        QTest::newRow("answered once")
            << QStringList{} << QStringList{}
            << QStringList{u"request 5 cancel"_s, u"answer 5"_s, u"answer 5 late"_s} << u"ignored"_s << true;
    }

    void cancelAttribution()
    {
        QFETCH(QStringList, pending);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QString, outcome);
        QFETCH(bool, acknowledged);
        CancelWatch watch;
        CancelWatch::Answer last = CancelWatch::Answer::Ignored;
        const auto play = [&](const QStringList &events) {
            for (const QString &event : events) {
                const QStringList parts = event.split(u' ');
                if (parts.at(0) == "request"_L1)
                    watch.requested(parts.at(1).toInt(), parts.at(2));
                else
                    last = watch.response(parts.at(1).toInt(), parts.value(2));
            }
        };
        play(before);
        watch.arm(pending);
        play(after);
        const QString seen = last == CancelWatch::Answer::Acknowledged ? u"acknowledged"_s
                           : last == CancelWatch::Answer::Failed       ? u"failed"_s
                                                                       : u"ignored"_s;
        QCOMPARE(seen, outcome);
        QCOMPARE(watch.acknowledged(), acknowledged);
    }
};

QTEST_GUILESS_MAIN(TaskChecksTest)
#include "tst_taskchecks.moc"
