#include "bridge.h"
#include "bridgeservices.h"

#include "testtime.h"

#include <QApplication>
#include <QJsonDocument>
#include <QTest>
#include <QUrl>

#include <memory>

// Answers the file dialog with a fixed choice.
class ChosenFiles : public NativeDialogs
{
public:
    QStringList answer;
    QString filter;

    QStringList openFiles(const QString &, const QString &f) override
    {
        filter = f;
        return answer;
    }
};

// The services as the interface reaches them through the bridge, on a core
// that answers every request with the request it got.
class BridgeCallsTest : public QObject
{
    Q_OBJECT

    ChosenFiles m_dialogs;
    std::unique_ptr<Bridge> m_bridge;
    QList<std::pair<int, QVariant>> m_replies;
    int m_coreErrors = 0;

    QVariant waitForReply(int id)
    {
        const auto find = [&]() -> const QVariant * {
            for (const auto &[replyId, value] : std::as_const(m_replies)) {
                if (replyId == id)
                    return &value;
            }
            return nullptr;
        };
        if (!QTest::qWaitFor([&] { return find() != nullptr; }, TestTime::scaled(10000)))
            return {};
        return *find();
    }

private Q_SLOTS:
    void init()
    {
        NativeDialogs::setInstance(&m_dialogs);
        m_replies.clear();
        m_coreErrors = 0;
        m_bridge = std::make_unique<Bridge>(QStringLiteral(VYN_RECORD_CORE));
        connect(m_bridge.get(), &Bridge::response, this,
                [this](int id, const QVariant &value, const QString &) { m_replies.append({id, value}); });
        connect(m_bridge.get(), &Bridge::event, this, [this](const QString &name, const QVariant &) {
            if (name == QLatin1String("core_error"))
                ++m_coreErrors;
        });
        QTRY_VERIFY_WITH_TIMEOUT(m_bridge->isReady(), TestTime::scaled(5000));
    }

    void cleanup()
    {
        m_bridge.reset();
        NativeDialogs::setInstance(nullptr);
    }

    void importCancelledSendsNothing()
    {
        m_dialogs.answer.clear();
        QCOMPARE(m_bridge->importFiles(QStringLiteral("inst"), QStringLiteral("mod"), QStringLiteral("Import")), 0);
        // No request went out: the next one is still the first of the run.
        QCOMPARE(m_bridge->invoke(QStringLiteral("probe")), 1);
        QCOMPARE(waitForReply(1).toMap().value("command").toString(), QStringLiteral("probe"));
    }

    void importSendsEveryChosenFile()
    {
        m_dialogs.answer = {QStringLiteral("/tmp/one.zip"), QStringLiteral("/tmp/two words.zip")};
        const int id = m_bridge->importFiles(QStringLiteral("inst-7"), QStringLiteral("modpack"), QStringLiteral("Import"));
        QCOMPARE(id, 1);
        QCOMPARE(m_dialogs.filter, QStringLiteral("Minecraft (*.zip)"));
        const QVariant request = waitForReply(id);
        QCOMPARE(QJsonDocument::fromVariant(request).toJson(QJsonDocument::Compact),
                 QByteArray(R"({"args":{"action":"import_files","args":{"id":"inst-7","kind":"modpack",)"
                            R"("paths":["/tmp/one.zip","/tmp/two words.zip"]}},"command":"minecraft","id":1})"));
    }

    void systemInfoFollowsTheCore()
    {
        QVERIFY(waitForReply(m_bridge->invoke(QStringLiteral("probe"))).isValid());
        const QVariantMap running = m_bridge->systemInfo();
        QVERIFY(running.value("coreMemory").toDouble() > 0);
        QCOMPARE(running.value("memoryMetric").toString(), QStringLiteral("privateResident"));

        m_bridge->invoke(QStringLiteral("exit"));
        QTRY_VERIFY_WITH_TIMEOUT(m_coreErrors > 0, TestTime::scaled(5000));
        const QVariantMap stopped = m_bridge->systemInfo();
        QCOMPARE(stopped.value("coreMemory").toDouble(), 0.0);
        QCOMPARE(stopped.value("memoryMetric").toString(), QStringLiteral("resident"));
        QCOMPARE(stopped.value("totalMemory").toDouble(), stopped.value("uiMemory").toDouble());
    }

    void rendererAndAssets()
    {
        qApp->setProperty("renderSoftwareDevice", QVariant());
        QVERIFY(!m_bridge->softwareRenderer());
        qApp->setProperty("renderSoftwareDevice", true);
        QVERIFY(m_bridge->softwareRenderer());

        const QString assets = m_bridge->assets();
        QCOMPARE(assets, QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + "/assets/").toString());
        QVERIFY(assets.startsWith(QLatin1String("file:///")) && assets.endsWith(QLatin1Char('/')));
    }
};

QTEST_MAIN(BridgeCallsTest)
#include "tst_bridgecalls.moc"
