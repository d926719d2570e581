#include "corerun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;
using namespace CoreRuns;

// The stand-in core's news service, spoken to through the real bridge, on a
// home that holds the test feed of tests/core/news.
class NewsTest : public QObject
{
    Q_OBJECT

private:
    using Run = CoreRun;

    Run start() { return startCore(m_home.path(), {{"VYN_LAUNCHER_TEST", "1"}}); }

    static QString fixture(const QString &name) { return QStringLiteral(VYN_SOURCE_DIR "/tests/core/news/") + name; }

    static QJsonObject entry(const QJsonObject &feed, const QString &id)
    {
        for (const QJsonValue &value : feed.value("entries"_L1).toArray()) {
            if (value.toObject().value("id"_L1).toString() == id)
                return value.toObject();
        }
        return {};
    }

    QString source(const QString &language) const { return m_home.filePath(u"core/news/"_s + language + u".json"_s); }
    QString cached(const QString &language) const { return m_home.filePath(u"cache/core/news/"_s + language + u".json"_s); }

    QTemporaryDir m_home;

private Q_SLOTS:
    void init()
    {
        QDir(m_home.path()).removeRecursively();
        QDir().mkpath(m_home.path());
        QDir().mkpath(m_home.filePath(u"core/news"_s));
        for (const QString &language : {u"en"_s, u"ru"_s, u"uk"_s})
            QVERIFY(QFile::copy(fixture(language + u".json"_s), source(language)));
        QVERIFY(copyTree(fixture(u"pictures"_s), m_home.filePath(u"pictures"_s)));
    }

    // Served checked and kept: insecure addresses go, texts stay texts, the
    // copy in the cache is what was served; every request reads the source again.
    void feedIsCheckedAndCached()
    {
        Run run = start();
        const BridgeRecorder::Reply reply = run.call(u"minecraft_news"_s, {{"language"_L1, "en"_L1}, {"refresh"_L1, false}});
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        const QJsonObject feed = object(reply.value);
        QCOMPARE(feed.value("entries"_L1).toArray().size(), 6);
        QVERIFY(!feed.contains("stale"_L1));
        QCOMPARE(entry(feed, u"article-c"_s).value("sourceUrl"_L1).toString(), QString());
        QCOMPARE(entry(feed, u"article-f"_s).value("sourceUrl"_L1).toString(), QString());
        QCOMPARE(entry(feed, u"article-b"_s).value("sourceUrl"_L1).toString(), u"https://www.example.org/article/java-1-21-4"_s);
        QCOMPARE(entry(feed, u"article-d"_s).value("title"_L1).toString(), u"<b>Bold</b> & <i>markup</i> stays as text"_s);
        QCOMPARE(entry(feed, u"article-e"_s).value("image"_L1).toString(), QString());
        QCOMPARE(entry(feed, u"article-a"_s).value("version"_L1).toString(), QString());

        QFile file(cached(u"en"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(file.readAll()).object(), feed);
        file.close();

        // A hostile source: more entries than served, fields of the wrong type.
        QJsonArray entries;
        for (int i = 0; i < 130; ++i) {
            entries.append(QJsonObject{{"id"_L1, u"n%1"_s.arg(i)},
                                       {"kind"_L1, "news"_L1},
                                       {"title"_L1, 42},
                                       {"points"_L1, QJsonArray{u"one"_s, 2, QJsonObject()}},
                                       {"image"_L1, "https:///no-host.png"_L1},
                                       {"sourceUrl"_L1, "file:///etc/passwd"_L1}});
        }
        entries.append(u"not an entry"_s);
        writeFile(source(u"en"_s), QJsonDocument(QJsonObject{{"entries"_L1, entries}}).toJson());
        const QJsonObject checked = object(run.call(u"minecraft_news"_s, {{"language"_L1, "en"_L1}, {"refresh"_L1, true}}).value);
        const QJsonArray served = checked.value("entries"_L1).toArray();
        QCOMPARE(served.size(), 100);
        const QJsonObject first = served.first().toObject();
        QCOMPARE(first.value("title"_L1), QJsonValue(QString()));
        QCOMPARE(first.value("points"_L1).toArray(), QJsonArray{u"one"_s});
        QCOMPARE(first.value("image"_L1).toString(), QString());
        QCOMPARE(first.value("sourceUrl"_L1).toString(), QString());
    }

    void staleFromCacheOrError_data()
    {
        QTest::addColumn<QByteArray>("replacement");
        QTest::newRow("source removed") << QByteArray();
        QTest::newRow("source unreadable") << QByteArray("{ no json");
        QTest::newRow("source without a feed") << QByteArray("{\"entries\": 3}");
    }

    void staleFromCacheOrError()
    {
        QFETCH(QByteArray, replacement);
        Run run = start();
        const QJsonObject fresh = object(run.call(u"minecraft_news"_s, {{"language"_L1, "ru"_L1}, {"refresh"_L1, false}}).value);
        QVERIFY(!fresh.isEmpty());
        QFile::remove(source(u"ru"_s));
        if (!replacement.isEmpty())
            writeFile(source(u"ru"_s), replacement);

        const BridgeRecorder::Reply stale = run.call(u"minecraft_news"_s, {{"language"_L1, "ru"_L1}, {"refresh"_L1, true}});
        QVERIFY2(stale.error.isEmpty(), qPrintable(stale.error));
        QJsonObject expected = fresh;
        expected.insert("stale"_L1, true);
        QCOMPARE(object(stale.value), expected);

        // Neither source nor copy: an error, also for a language never served.
        QVERIFY(QFile::remove(cached(u"ru"_s)));
        QVERIFY(!run.call(u"minecraft_news"_s, {{"language"_L1, "ru"_L1}, {"refresh"_L1, false}}).error.isEmpty());
        QFile::remove(source(u"uk"_s));
        QVERIFY(!run.call(u"minecraft_news"_s, {{"language"_L1, "uk"_L1}, {"refresh"_L1, false}}).error.isEmpty());
    }

    void languagesAreChecked()
    {
        Run run = start();
        for (const QJsonValue &language : {QJsonValue("de"_L1), QJsonValue("../en"_L1), QJsonValue(), QJsonValue(1)})
            QVERIFY(!run.call(u"minecraft_news"_s, {{"language"_L1, language}}).error.isEmpty());
        for (const QString &language : {u"en"_s, u"ru"_s, u"uk"_s})
            QVERIFY(run.call(u"minecraft_news"_s, {{"language"_L1, language}}).error.isEmpty());
    }

    void images_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("failure");
        QTest::addColumn<QString>("picture");
        QTest::newRow("local picture") << u"https://news.example.org/art/caves.png"_s << false
                                       << u"pictures/news.example.org/art/caves.png"_s;
        QTest::newRow("not there") << u"https://news.example.org/art/missing.png"_s << false << QString();
        QTest::newRow("climbing out") << u"https://news.example.org/%2e%2e/%2e%2e/core/news/en.json"_s << false << QString();
        QTest::newRow("plain web") << u"http://news.example.org/art/caves.png"_s << true << QString();
        QTest::newRow("file") << u"file:///etc/passwd"_s << true << QString();
        QTest::newRow("no host") << u"https:///art/caves.png"_s << true << QString();
    }

    void images()
    {
        QFETCH(QString, url);
        QFETCH(bool, failure);
        QFETCH(QString, picture);
        Run run = start();
        const BridgeRecorder::Reply reply = run.call(u"minecraft_news_image"_s, {{"url"_L1, url}});
        QCOMPARE(!reply.error.isEmpty(), failure);
        if (failure)
            return;
        const QString value = reply.value.toString();
        QCOMPARE(value.isEmpty(), picture.isEmpty());
        if (!picture.isEmpty())
            QCOMPARE(QUrl(value).toLocalFile(), m_home.filePath(picture));
    }

    // Test runs only check the address; the desktop's opener is never started.
    void sourceRule_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << u"https://www.example.org/article/caves"_s << true;
        QTest::newRow("http") << u"http://www.example.org/article/caves"_s << false;
        QTest::newRow("file") << u"file:///etc/passwd"_s << false;
        QTest::newRow("script") << u"javascript:alert(1)"_s << false;
        QTest::newRow("https without host") << u"https:///article"_s << false;
        QTest::newRow("option lookalike") << u"--help"_s << false;
        QTest::newRow("empty") << QString() << false;
    }

    void sourceRule()
    {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        Run run = start();
        QCOMPARE(run.call(u"minecraft_news_source"_s, {{"url"_L1, url}}).error.isEmpty(), accepted);
    }
};

QTEST_GUILESS_MAIN(NewsTest)
#include "tst_news.moc"
