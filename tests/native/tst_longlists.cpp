#include "installqueue.h"
#include "messagerows.h"
#include "showntext.h"
#include "signallog.h"
#include "textfeed.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace {

// "i1/a" is a waiting row of project a for instance i1.
QVariantMap queueRow(const QString &entry, const QString &status = QStringLiteral("waiting"))
{
    const QString instance = entry.section(QLatin1Char('/'), 0, 0);
    const QString project = entry.section(QLatin1Char('/'), 1, 1);
    return {{QStringLiteral("key"), instance + QLatin1Char('/') + project + QStringLiteral("/mod/")},
            {QStringLiteral("instanceId"), instance},
            {QStringLiteral("instanceName"), QStringLiteral("Instance ") + instance},
            {QStringLiteral("gameVersion"), QStringLiteral("1.21.1")},
            {QStringLiteral("projectId"), project},
            {QStringLiteral("kind"), QStringLiteral("mod")},
            {QStringLiteral("world"), QString()},
            {QStringLiteral("status"), status},
            {QStringLiteral("error"), QString()}};
}

QVariantList queueRows(const QStringList &entries)
{
    QVariantList rows;
    for (const QString &entry : entries)
        rows.append(queueRow(entry));
    return rows;
}

QStringList shownKeys(const QAbstractItemModel &model)
{
    QStringList keys;
    for (int i = 0; i < model.rowCount(); ++i)
        keys << model.data(model.index(i, 0), Qt::UserRole + 1).toString();
    return keys;
}

QStringList keysOf(const QVariantList &rows, const QString &field = QStringLiteral("key"))
{
    QStringList keys;
    for (const QVariant &row : rows)
        keys << row.toMap().value(field).toString();
    return keys;
}

// A plan's mod as the bridge hands it over: a map of the core's fields.
QVariantMap planMod(const QString &project, const QString &title = QString(), const QString &icon = QString())
{
    return {{QStringLiteral("projectId"), project},
            {QStringLiteral("title"), title},
            {QStringLiteral("slug"), project + QStringLiteral("-slug")},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("versionId"), project + QStringLiteral("-1")},
            {QStringLiteral("version"), 1.5}};
}

QVariantMap instance(const QString &id)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), QStringLiteral("Instance ") + id},
            {QStringLiteral("gameVersion"), QStringLiteral("1.21.1")},
            {QStringLiteral("loader"), QStringLiteral("fabric")}};
}

QVariantList messages(int from, int to)
{
    QVariantList list;
    for (int seq = from; seq <= to; ++seq)
        list.append(QVariantMap{{QStringLiteral("id"), QStringLiteral("m%1").arg(seq)}, {QStringLiteral("seq"), seq}});
    return list;
}

} // namespace

class LongListsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The queue is shown grouped by instance; writing it whole keeps the rows
    // of kept keys in place and only adds or takes the others.
    void queueGroupsAndKeyedWrites()
    {
        InstallQueue queue;
        QAbstractItemModelTester tester(&queue, QAbstractItemModelTester::FailureReportingMode::QtTest);
        queue.setRows(queueRows({"A/a", "B/b", "A/c"}));
        QCOMPARE(shownKeys(queue), QStringList({"A/a/mod/", "A/c/mod/", "B/b/mod/"}));
        QCOMPARE(keysOf(queue.rows()), QStringList({"A/a/mod/", "B/b/mod/", "A/c/mod/"}));
        QCOMPARE(keysOf(queue.groups(), QStringLiteral("id")), QStringList({"A", "B"}));
        QCOMPARE(queue.group(QStringLiteral("B")).toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Instance B"));

        SignalLog log(&queue);
        QSignalSpy keys(&queue, &InstallQueue::keysChanged);
        queue.append({queueRow(QStringLiteral("B/d"))});
        QCOMPARE(log.log, QStringList({"insert 3-3"}));
        QCOMPARE(keys.count(), 1);
        log.log.clear();
        queue.remove(QStringLiteral("A/a/mod/"));
        // B now occurs first: its group moves up, by moves, not by taking rows out.
        QCOMPARE(log.log.first(), QStringLiteral("remove 0-0"));
        QVERIFY(std::all_of(log.log.cbegin() + 1, log.log.cend(), [](const QString &entry) { return entry.startsWith("move"); }));
        QCOMPARE(shownKeys(queue), QStringList({"B/b/mod/", "B/d/mod/", "A/c/mod/"}));
        log.log.clear();
        // Queueing a key again moves it to the queue's end.
        queue.append({queueRow(QStringLiteral("B/b"))});
        QVERIFY(std::all_of(log.log.cbegin(), log.log.cend(), [](const QString &entry) { return entry.startsWith("move"); }));
        QCOMPARE(keysOf(queue.rows()), QStringList({"A/c/mod/", "B/d/mod/", "B/b/mod/"}));
        QCOMPARE(shownKeys(queue), QStringList({"A/c/mod/", "B/d/mod/", "B/b/mod/"}));
        QCOMPARE(keys.count(), 2);
    }

    // A status change touches its row only: one change signal for that row,
    // nothing structural, and the counters follow.
    void queueStatusChangeTouchesOneRow()
    {
        InstallQueue queue;
        QAbstractItemModelTester tester(&queue, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QStringList entries;
        for (int i = 0; i < 200; ++i)
            entries << QStringLiteral("i%1/p%2").arg(i % 5).arg(i);
        queue.setRows(queueRows(entries));
        SignalLog log(&queue);
        QSignalSpy keys(&queue, &InstallQueue::keysChanged);
        QSignalSpy counts(&queue, &InstallQueue::countsChanged);

        const QString key = QStringLiteral("i2/p17/mod/");
        const int shown = int(shownKeys(queue).indexOf(key));
        QVERIFY(queue.update(
            key, {{QStringLiteral("status"), QStringLiteral("error")}, {QStringLiteral("error"), QStringLiteral("Disk full")}}));
        QCOMPARE(log.log, QStringList({QStringLiteral("change %1").arg(shown)}));
        QCOMPARE(keys.count(), 0);
        QCOMPARE(queue.errorCount(), 1);
        QCOMPARE(queue.waitingCount(), 199);
        QCOMPARE(queue.failedRow().toMap().value(QStringLiteral("key")).toString(), key);
        QCOMPARE(queue.row(key).toMap().value(QStringLiteral("error")).toString(), QStringLiteral("Disk full"));
        QVERIFY(counts.count() > 0);

        // The same fields again change nothing; an unknown key changes no row.
        log.log.clear();
        QVERIFY(queue.update(key, {{QStringLiteral("status"), QStringLiteral("error")}}));
        QVERIFY(!queue.update(QStringLiteral("nowhere"), {{QStringLiteral("status"), QStringLiteral("done")}}));
        QCOMPARE(log.log, QStringList());

        // A done row is not queued for its project any more.
        QVERIFY(queue.match("i2", "p17", "mod", "").isValid());
        queue.update(key, {{QStringLiteral("status"), QStringLiteral("done")}});
        QVERIFY(!queue.match("i2", "p17", "mod", "").isValid());
        QVERIFY(!queue.failedRow().isValid());
        QCOMPARE(queue.doneCount(), 1);
        queue.removeStatus(QStringLiteral("done"));
        QCOMPARE(queue.count(), 199);
        QCOMPARE(keys.count(), 1);
    }

    // A plan's rows are made from the maps the bridge hands over, in one
    // insertion; mods already installed as mods, the rows a run holds and
    // entries that are no records make none.
    void queuePlanFromTheBridge()
    {
        InstallQueue queue;
        QAbstractItemModelTester tester(&queue, QAbstractItemModelTester::FailureReportingMode::QtTest);
        SignalLog log(&queue);
        QSignalSpy keys(&queue, &InstallQueue::keysChanged);
        const QVariantList mods{planMod("a", "A", "https://cdn.test/a.png"),
                                planMod("b", QString(), "http://cdn.test/b.png"),
                                QVariant(),
                                QStringLiteral("c"),
                                planMod("d", "D"),
                                planMod("e", "E")};
        const QVariantList files{QVariantMap{{"kind", "mod"}, {"projectId", "d"}},
                                 QVariantMap{{"kind", "resourcepack"}, {"projectId", "a"}}};
        queue.appendPlan(instance("A"), mods, files, {QStringLiteral("A/e/mod/")});
        QCOMPARE(log.log, QStringList({"insert 0-1"}));
        QCOMPARE(keys.count(), 1);
        QCOMPARE(shownKeys(queue), QStringList({"A/a/mod/", "A/b/mod/"}));
        const QVariantMap first = queue.row(QStringLiteral("A/a/mod/")).toMap();
        const QVariantMap expected{{"key", "A/a/mod/"},
                                   {"instanceId", "A"},
                                   {"instanceName", "Instance A"},
                                   {"gameVersion", "1.21.1"},
                                   {"loader", "fabric"},
                                   {"projectId", "a"},
                                   {"title", "A"},
                                   {"icon", "https://cdn.test/a.png"},
                                   {"versionId", "a-1"},
                                   {"version", "1.5"},
                                   {"kind", "mod"},
                                   {"world", ""},
                                   {"status", "waiting"},
                                   {"error", ""}};
        QCOMPARE(first, expected);
        // Untitled: the slug stands in; a picture off the web is not fetched.
        const QVariantMap second = queue.row(QStringLiteral("A/b/mod/")).toMap();
        QCOMPARE(second.value("title").toString(), QStringLiteral("b-slug"));
        QCOMPARE(second.value("icon").toString(), QString());
        QCOMPARE(queue.data(queue.index(1), Qt::UserRole + 1 + 6).toString(), QStringLiteral("b-slug"));

        // A catalogue's overlong title and version are kept bounded.
        QVariantMap longMod = planMod("long", QString(5000, u'x'));
        longMod.insert(QStringLiteral("version"), QString(5000, u'9'));
        InstallQueue other;
        other.appendPlan(instance("L"), QVariantList{longMod}, QVariant(), {});
        const QVariantMap bounded = other.row(QStringLiteral("L/long/mod/")).toMap();
        QCOMPARE(bounded.value("title").toString(), ShownText::bound(QString(5000, u'x')));
        QCOMPARE(bounded.value("version").toString(), ShownText::bound(QString(5000, u'9')));
        QVERIFY(bounded.value("title").toString().size() <= ShownText::Limit);

        // Another instance's plan groups apart; the first instance's next plan
        // joins its group, and a mod queued again moves to the queue's end.
        queue.appendPlan(instance("B"), QVariantList{planMod("x", "X")}, QVariant(), {});
        log.log.clear();
        queue.appendPlan(instance("A"), QVariantList{planMod("a", "A again"), planMod("f", "F")}, QVariantList(), {});
        QCOMPARE(keysOf(queue.rows()), QStringList({"A/b/mod/", "B/x/mod/", "A/a/mod/", "A/f/mod/"}));
        QCOMPARE(shownKeys(queue), QStringList({"A/b/mod/", "A/a/mod/", "A/f/mod/", "B/x/mod/"}));
        QCOMPARE(keysOf(queue.groups(), QStringLiteral("id")), QStringList({"A", "B"}));
        QCOMPARE(queue.row(QStringLiteral("A/a/mod/")).toMap().value("title").toString(), QStringLiteral("A again"));
        // Nothing left the queue: the kept rows moved, their items with them.
        QVERIFY(std::none_of(log.log.cbegin(), log.log.cend(), [](const QString &entry) { return entry.startsWith("remove"); }));
    }

    // A row is found by its instance, project, kind and world: the first in
    // queue order that is not done, whatever its key.
    void queueMatchesByFields_data()
    {
        QTest::addColumn<QVariantList>("rows");
        QTest::addColumn<QString>("found");

        const auto keyed = [](const QString &key, const QString &status) {
            QVariantMap row = queueRow(QStringLiteral("A/a"), status);
            row.insert(QStringLiteral("key"), key);
            return row;
        };
        QTest::newRow("by its key") << QVariantList{queueRow("A/a")} << "A/a/mod/";
        QTest::newRow("done") << QVariantList{queueRow("A/a", "done")} << "";
        QTest::newRow("keyed otherwise") << QVariantList{keyed("other", "waiting")} << "other";
        QTest::newRow("keyed otherwise first") << QVariantList{keyed("other", "error"), queueRow("A/a")} << "other";
        QTest::newRow("keyed otherwise after") << QVariantList{queueRow("A/a"), keyed("other", "waiting")} << "A/a/mod/";
        QTest::newRow("the done one passed over") << QVariantList{queueRow("A/a", "done"), keyed("other", "waiting")} << "other";
        // A key that reads like the fields of another row is not that row.
        QVariantMap lookalike = queueRow(QStringLiteral("B/b"));
        lookalike.insert(QStringLiteral("key"), QStringLiteral("A/a/mod/"));
        QTest::newRow("a look-alike key") << QVariantList{lookalike} << "";
        QTest::newRow("other world") << QVariantList{[] {
            QVariantMap row = queueRow(QStringLiteral("A/a"));
            row.insert(QStringLiteral("world"), QStringLiteral("w"));
            return row;
        }()} << "";
    }

    void queueMatchesByFields()
    {
        QFETCH(QVariantList, rows);
        QFETCH(QString, found);
        InstallQueue queue;
        queue.setRows(rows);
        QCOMPARE(queue.match("A", "a", "mod", "").toMap().value(QStringLiteral("key")).toString(), found);
    }

    // An older page goes in front in one insertion; the rows shown stay as
    // they are. A fresh latest page rewrites the tail only.
    void olderPageGoesInFront()
    {
        MessageRows rows;
        QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        rows.setRows(messages(101, 200));
        SignalLog log(&rows);
        QVariantList page = messages(51, 100);
        page.append(messages(150, 150)); // already shown: left out
        QCOMPARE(rows.prepend(page), 50);
        QCOMPARE(log.log, QStringList({"insert 0-49"}));
        QCOMPARE(rows.rowCount(), 150);
        QVERIFY(rows.contains(QStringLiteral("m51")));

        log.log.clear();
        QVariantList latest = messages(181, 201);
        QVERIFY(rows.replaceFrom(130, latest));
        QCOMPARE(log.log, QStringList({"insert 150-150"}));
        QCOMPARE(rows.data(rows.index(150), MessageRows::ModelDataRole).toMap().value("id").toString(), QStringLiteral("m201"));

        // An id of the kept head may not come again in the tail.
        log.log.clear();
        QVERIFY(!rows.replaceFrom(140, messages(60, 60)));
        QCOMPARE(log.log, QStringList());
        QCOMPARE(rows.rowCount(), 151);
    }

    void feedAppendsAndCutsTheHead_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("next");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("appended");
        QTest::addColumn<int>("removed");
        QTest::addColumn<bool>("replaced");

        // Lines long enough that the kept part can be found by its start.
        const auto line = [](const char *tag) {
            return QString::fromLatin1(tag) + QString(70, QLatin1Char('.')) + QLatin1Char('\n');
        };
        const QString one = line("one"), two = line("two"), three = line("three");
        QTest::newRow("continued") << one + two << one + two + three << 0 << one + two + three << int(three.size()) << 0 << false;
        QTest::newRow("head cut") << one + two << two + three << 0 << two + three << int(three.size()) << int(one.size()) << false;
        QTest::newRow("unrelated") << one + two << three << 0 << three << int(three.size()) << int((one + two).size()) << true;
        QTest::newRow("emptied") << one << QString() << 0 << QString() << 0 << int(one.size()) << true;
        QTest::newRow("capped at a line") << QString() << one + two + three << int(three.size()) + 5 << three << int(three.size())
                                          << 0 << true;
        QTest::newRow("capped, continued") << one + two << one + two + three << int((two + three).size()) << two + three
                                           << int(three.size()) << int(one.size()) << false;
    }

    // A console that grows or rolls is edited, not set again; a selection in
    // the kept part stays on the same text.
    void feedAppendsAndCutsTheHead()
    {
        QFETCH(QString, shown);
        QFETCH(QString, next);
        QFETCH(int, limit);
        QFETCH(QString, result);
        QFETCH(int, appended);
        QFETCH(int, removed);
        QFETCH(bool, replaced);

        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nTextEdit { textFormat: TextEdit.PlainText; readOnly: true }", QUrl());
        std::unique_ptr<QObject> edit(component.create());
        QVERIFY2(edit, qPrintable(component.errorString()));
        auto *document = edit->property("textDocument").value<QQuickTextDocument *>();
        QVERIFY(document);

        TextFeed feed;
        feed.setLimit(limit);
        feed.setView(qobject_cast<QQuickItem *>(edit.get()));
        QVERIFY(qobject_cast<QQuickItem *>(edit.get())->flags().testFlag(QQuickItem::ItemObservesViewport));
        feed.setText(shown);
        const int before = feed.replacements();
        QTextCursor selection(document->textDocument());
        const QString kept = result.left(4);
        const qsizetype at = shown.indexOf(kept);
        if (!replaced && !kept.isEmpty() && at >= 0) {
            selection.setPosition(int(at));
            selection.setPosition(int(at + kept.size()), QTextCursor::KeepAnchor);
        }
        feed.setText(next);
        QCOMPARE(edit->property("text").toString(), result);
        QCOMPARE(feed.text(), result);
        QCOMPARE(feed.replacements() - before, replaced ? 1 : 0);
        QCOMPARE(feed.appended(), appended);
        QCOMPARE(feed.removed(), removed);
        if (!replaced && selection.hasSelection())
            QCOMPARE(selection.selectedText(), kept);
    }

    // Lines are held in a few long paragraphs, so an edit at either end moves
    // few blocks; the text read back, selected or copied has its line breaks.
    void feedHoldsLinesInParagraphs()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nTextEdit { textFormat: TextEdit.PlainText; readOnly: true }", QUrl());
        std::unique_ptr<QObject> edit(component.create());
        QVERIFY2(edit, qPrintable(component.errorString()));
        TextFeed feed;
        feed.setView(qobject_cast<QQuickItem *>(edit.get()));
        QString text;
        for (int n = 0; n < 4000; ++n)
            text += QStringLiteral("[12:00:00] [Server thread/INFO]: line %1\n").arg(n);
        feed.setText(text);
        QTextDocument *document = edit->property("textDocument").value<QQuickTextDocument *>()->textDocument();
        QVERIFY2(document->blockCount() < 100, qPrintable(QString::number(document->blockCount())));
        QCOMPARE(edit->property("text").toString(), text);
        const QString more = QStringLiteral("one more line\nand another\n");
        feed.setText(text.mid(text.indexOf(QLatin1Char('\n')) + 1) + more);
        QCOMPARE(feed.replacements(), 1);
        QCOMPARE(edit->property("text").toString(), text.mid(text.indexOf(QLatin1Char('\n')) + 1) + more);
        QTextCursor cursor(document);
        cursor.setPosition(0);
        cursor.setPosition(80, QTextCursor::KeepAnchor);
        QCOMPARE(cursor.selection().toPlainText(), text.mid(text.indexOf(QLatin1Char('\n')) + 1).left(80));
    }
};

QTEST_MAIN(LongListsTest)
#include "tst_longlists.moc"
