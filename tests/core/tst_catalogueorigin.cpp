#include "corerun.h"

#include "testtime.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace CoreRuns;

namespace {

// A loopback catalogue of the test's own: fixed bodies by path; the
// "/versions/" answers can be held until released.
class Origin : public QTcpServer
{
public:
    QHash<QString, QByteArray> bodies;
    bool hold = false;
    QStringList requested;

    Origin()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
        });
    }

    QString origin() const { return u"http://127.0.0.1:"_s + QString::number(serverPort()); }

    void release()
    {
        hold = false;
        for (const auto &[socket, path] : std::exchange(m_held, {})) {
            if (socket)
                answer(socket, path);
        }
    }

private:
    void read(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QString path = QString::fromLatin1(buffer.split(' ').value(1));
        m_buffers.remove(socket);
        requested.append(path);
        if (hold && path.startsWith("/versions/"_L1))
            m_held.append({socket, path});
        else
            answer(socket, path);
    }

    void answer(QTcpSocket *socket, const QString &path)
    {
        const bool found = bodies.contains(path);
        const QByteArray body = bodies.value(path, "{}");
        socket->write((found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") + "Content-Length: "_ba
                      + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<std::pair<QPointer<QTcpSocket>, QString>> m_held;
};

QString sha1Of(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

} // namespace

// The CurseForge catalogue read from a loopback origin in test mode: only
// that exact form is honoured, the install's version record may be held and
// cancelled, and the origin's bytes are checked before anything is committed.
class CatalogueOriginTest : public QObject
{
    Q_OBJECT

private:
    const QByteArray m_restricted = "restricted fixture bytes";
    const QByteArray m_override = "Owned modpack fixture\n";
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<Origin> m_origin;

    QString home(const QString &relative) const { return m_home->filePath(relative); }

    static QJsonObject version(const QString &id, const QJsonArray &files, const QJsonObject &pack = {})
    {
        QJsonObject record{{u"id"_s, id},
                           {u"version_number"_s, id},
                           {u"game_versions"_s, QJsonArray{u"1.21.1"_s}},
                           {u"loaders"_s, QJsonArray{u"fabric"_s}},
                           {u"files"_s, files}};
        if (!pack.isEmpty())
            record.insert(u"pack"_s, pack);
        return record;
    }

    QJsonObject document() const
    {
        const QJsonArray file{QJsonObject{
            {u"filename"_s, u"manual-fixture.jar"_s}, {u"sha1"_s, sha1Of(m_restricted)}, {u"size"_s, m_restricted.size()}}};
        const QJsonObject pack{
            {u"gameVersion"_s, u"1.21.1"_s},
            {u"loader"_s, u"fabric"_s},
            {u"mods"_s, QJsonArray{QJsonObject{{u"project_id"_s, u"cf-12"_s}, {u"version_id"_s, u"cf-12-34"_s}}}},
            {u"overrides"_s, QJsonArray{QJsonObject{{u"path"_s, u"config/fixture.txt"_s}, {u"sha1"_s, sha1Of(m_override)}}}}};
        return {{u"categories"_s, QJsonArray()},
                {u"projects"_s,
                 QJsonArray{QJsonObject{{u"project_id"_s, u"cf-12"_s},
                                        {u"project_type"_s, u"mod"_s},
                                        {u"title"_s, u"Fixture"_s},
                                        {u"downloadAllowed"_s, false},
                                        {u"versions"_s, QJsonArray{version(u"cf-12-34"_s, file)}}},
                            QJsonObject{{u"project_id"_s, u"cf-12"_s},
                                        {u"project_type"_s, u"modpack"_s},
                                        {u"title"_s, u"Pack fixture"_s},
                                        {u"versions"_s, QJsonArray{version(u"cf-12-60"_s, {}, pack)}}}}}};
    }

    using Run = CoreRun;

    Run start(const QByteArray &origin, bool testMode = true)
    {
        Variables variables{{"VYN_CURSEFORGE_TEST_ORIGIN", origin}};
        variables.append({"VYN_LAUNCHER_TEST", testMode ? "1" : QByteArray()});
        return startCore<Run>(m_home->path(), variables);
    }

    static BridgeRecorder::Reply answerOf(Run &run, int id, int timeoutMs = 10000)
    {
        run.recorder->waitForReply(id, timeoutMs);
        return run.recorder->reply(id);
    }

    int install(Run &run, const QString &kind)
    {
        const bool modpack = kind == "modpack"_L1;
        return run.sendMc(u"install"_s,
                          {{u"id"_s, modpack ? QString() : u"alpha"_s},
                           {u"kind"_s, kind},
                           {u"projectId"_s, u"cf-12"_s},
                           {u"versionId"_s, modpack ? u"cf-12-60"_s : u"cf-12-34"_s},
                           {u"world"_s, QString()}});
    }

    QStringList stagingLeft() const { return QDir(home(u"core/staging"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        writeFile(home(u"instances/alpha/instance.json"_s), R"({"name": "Alpha", "gameVersion": "1.21.1", "loader": "fabric"})");
        writeFile(home(u"cache/core/verified/"_s + sha1Of(m_restricted)), m_restricted);
        // The offline file: what the core reads whenever the origin does not apply.
        writeFile(home(u"core/catalog/curseforge.json"_s),
                  QJsonObject{{u"categories"_s, QJsonArray{u"offline"_s}}, {u"projects"_s, QJsonArray()}});
        m_origin = std::make_unique<Origin>();
        QVERIFY(m_origin->isListening());
        m_origin->bodies.insert(u"/curseforge.json"_s, QJsonDocument(document()).toJson());
        m_origin->bodies.insert(u"/versions/cf-12-34.json"_s, R"({"id": "cf-12-34"})");
        m_origin->bodies.insert(u"/versions/cf-12-60.json"_s, R"({"id": "cf-12-60"})");
        m_origin->bodies.insert(u"/blobs/"_s + sha1Of(m_override), m_override);
    }

    // Anything but the exact loopback form in test mode leaves the offline file in charge.
    void originForm_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("testMode");
        QTest::addColumn<bool>("honoured");
        QTest::newRow("loopback") << u"%1"_s << true << true;
        QTest::newRow("without test mode") << u"%1"_s << false << false;
        QTest::newRow("other host") << u"http://10.0.0.1:%2"_s << true << false;
        QTest::newRow("https") << u"https://127.0.0.1:%2"_s << true << false;
        QTest::newRow("user-info") << u"http://user@127.0.0.1:%2"_s << true << false;
        QTest::newRow("path") << u"%1/catalog"_s << true << false;
    }

    void originForm()
    {
        QFETCH(QString, value);
        QFETCH(bool, testMode);
        QFETCH(bool, honoured);
        const QString origin = value.arg(m_origin->origin(), QString::number(m_origin->serverPort()));
        Run run = start(origin.toUtf8(), testMode);
        const auto answer = run.mc(u"categories"_s, {{u"source"_s, u"curseforge"_s}});
        QCOMPARE(answer.error, QString());
        QCOMPARE(answer.value.toList().isEmpty(), honoured);
        QCOMPARE(m_origin->requested.contains(u"/curseforge.json"_s), honoured);
    }

    // Held at its version record, the install is cancelled: the cancel is
    // answered first, nothing is committed, and the origin's late answer is
    // dropped. A retry then installs the exact verified bytes.
    void heldCancelThenRetry()
    {
        m_origin->hold = true;
        Run run = start(m_origin->origin().toUtf8());
        const int first = install(run, u"mod"_s);
        QVERIFY(
            QTest::qWaitFor([&] { return m_origin->requested.contains(u"/versions/cf-12-34.json"_s); }, TestTime::scaled(10000)));
        QVERIFY(!run.recorder->hasReply(first));
        const int cancel = run.bridge->invoke(u"cancel"_s, {});
        QVERIFY(run.recorder->waitForReply(first));
        QCOMPARE(run.recorder->reply(cancel).error, QString());
        QVERIFY(run.order(cancel) < run.order(first));
        QVERIFY2(run.recorder->reply(first).error.contains("message.core.cancelled"_L1),
                 qPrintable(run.recorder->reply(first).error));
        m_origin->release();
        QTest::qWait(200);
        QCOMPARE(run.recorder->replies.size(), 2);
        QVERIFY(!QFileInfo::exists(home(u"instances/alpha/game/mods/manual-fixture.jar"_s)));
        QVERIFY(stagingLeft().isEmpty());

        const auto retried = answerOf(run, install(run, u"mod"_s), 10000);
        QCOMPARE(retried.error, QString());
        QCOMPARE(object(retried.value).value("servedBy"_L1).toString(), u"local test origin"_s);
        QCOMPARE(readFile(home(u"instances/alpha/game/mods/manual-fixture.jar"_s)), m_restricted);
    }

    // A modpack and a mod share the id: the modpack becomes one new instance
    // carrying the override fetched from the origin.
    void modpack()
    {
        Run run = start(m_origin->origin().toUtf8());
        const QStringList before = QDir(home(u"instances"_s)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        const auto answer = answerOf(run, install(run, u"modpack"_s), 10000);
        QCOMPARE(answer.error, QString());
        const QString id = object(answer.value).value("id"_L1).toString();
        QVERIFY(!id.isEmpty() && !before.contains(id));
        QCOMPARE(object(answer.value).value("servedBy"_L1).toString(), u"local test origin"_s);
        QCOMPARE(QDir(home(u"instances"_s)).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), before.size() + 1);
        QCOMPARE(readFile(home(u"instances/"_s + id + u"/game/config/fixture.txt"_s)), m_override);
        QCOMPARE(readFile(home(u"instances/"_s + id + u"/game/mods/manual-fixture.jar"_s)), m_restricted);
    }

    // What the origin sends is outside input: too large a document, an
    // override whose bytes differ, a record for another version.
    void refusals_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("oversize document") << u"/curseforge.json"_s << QByteArray(8 * 1024 * 1024 + 1, ' ') << u"mod"_s
                                           << u"larger than"_s;
        QTest::newRow("damaged override") << u"/blobs/"_s + sha1Of(m_override) << QByteArray("Other bytes!!!!!!!!!!\n")
                                          << u"modpack"_s << u"damaged"_s;
        QTest::newRow("other version record")
            << u"/versions/cf-12-34.json"_s << QByteArray(R"({"id": "cf-99"})") << u"mod"_s << u"does not match"_s;
    }

    void refusals()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        m_origin->bodies.insert(path, body);
        const QStringList before = QDir(home(u"instances"_s)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        Run run = start(m_origin->origin().toUtf8());
        const auto answer = answerOf(run, install(run, kind), 15000);
        QVERIFY2(answer.error.contains(message), qPrintable(answer.error));
        QCOMPARE(QDir(home(u"instances"_s)).entryList(QDir::Dirs | QDir::NoDotAndDotDot), before);
        QVERIFY(!QFileInfo::exists(home(u"instances/alpha/game/mods/manual-fixture.jar"_s)));
        QVERIFY(stagingLeft().isEmpty());
    }
};

QTEST_GUILESS_MAIN(CatalogueOriginTest)
#include "tst_catalogueorigin.moc"
