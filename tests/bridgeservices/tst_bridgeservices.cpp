#include "bridgeservices.h"

#include "testtime.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QJsonDocument>
#include <QProcess>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <ctime>
#include <memory>
#include <vector>

// Answers the pickers and remembers how it was asked.
class FakeDialogs : public NativeDialogs
{
public:
    QString call;
    QString caption;
    QString directory;
    QString filter;
    QColor initialColor;
    QStringList answer;
    QColor colorAnswer;

    QString openFile(const QString &c, const QString &d, const QString &f) override
    {
        record(QStringLiteral("openFile"), c, d, f);
        return answer.value(0);
    }
    QStringList openFiles(const QString &c, const QString &f) override
    {
        record(QStringLiteral("openFiles"), c, QString(), f);
        return answer;
    }
    QString existingDirectory(const QString &c) override
    {
        record(QStringLiteral("existingDirectory"), c, QString(), QString());
        return answer.value(0);
    }
    QString saveFile(const QString &c, const QString &s, const QString &f) override
    {
        record(QStringLiteral("saveFile"), c, s, f);
        return answer.value(0);
    }
    QColor color(const QColor &initial) override
    {
        record(QStringLiteral("color"), QString(), QString(), QString());
        initialColor = initial;
        return colorAnswer;
    }

private:
    void record(const QString &name, const QString &c, const QString &d, const QString &f)
    {
        call = name;
        caption = c;
        directory = d;
        filter = f;
    }
};

class BridgeServicesTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_base; // the executable's folder, holding "assets"
    QString m_root; // canonical assets folder
    FakeDialogs m_dialogs;

    static void writeFile(const QString &path, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    static const QStringList &systemInfoKeys()
    {
        static const QStringList keys{"adapter",
                                      "architecture",
                                      "coreDisplayMemory",
                                      "coreMemory",
                                      "cpuMicros",
                                      "displayMemory",
                                      "hardwareAcceleration",
                                      "logicalCpus",
                                      "memoryMetric",
                                      "os",
                                      "privateMemory",
                                      "qt",
                                      "renderRecovered",
                                      "renderer",
                                      "requestedRenderer",
                                      "softwareDevice",
                                      "totalMemory",
                                      "uiDisplayMemory",
                                      "uiMemory"};
        return keys;
    }

    static std::unique_ptr<QQuickWindow> shownWindow(const QColor &color)
    {
        auto window = std::make_unique<QQuickWindow>();
        // Other tests share the display; this window must not take their focus.
        window->setFlag(Qt::WindowDoesNotAcceptFocus);
        window->setColor(color);
        window->resize(200, 120);
        QSignalSpy swapped(window.get(), &QQuickWindow::frameSwapped);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get(), TestTime::scaled(5000)) || !swapped.wait(TestTime::scaled(10000)))
            return {};
        return window;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_base = m_dir.filePath(QStringLiteral("bin"));
        const QString assets = m_base + QStringLiteral("/assets");
        writeFile(assets + QStringLiteral("/a.png"), "a");
        writeFile(assets + QStringLiteral("/sub/b.png"), "b");
        writeFile(assets + QStringLiteral("/a..b.png"), "dots");
        writeFile(m_base + QStringLiteral("/secret.txt"), "outside");
        writeFile(m_base + QStringLiteral("/assets-other/c.png"), "sibling");
        QVERIFY(QFile::link(assets + QStringLiteral("/a.png"), assets + QStringLiteral("/inner")));
        QVERIFY(QFile::link(m_base + QStringLiteral("/secret.txt"), assets + QStringLiteral("/out")));
        QVERIFY(QFile::link(m_base + QStringLiteral("/assets-other"), assets + QStringLiteral("/outdir")));
        QVERIFY(QFile::link(m_base, m_dir.filePath(QStringLiteral("bin-link"))));
        QDir().mkpath(m_dir.filePath(QStringLiteral("bare")));
        m_root = QFileInfo(assets).canonicalFilePath();
        NativeDialogs::setInstance(&m_dialogs);
    }

    void cleanupTestCase() { NativeDialogs::setInstance(nullptr); }

    void assetPath_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("inside"); // below the canonical root; "-" for refused

        QTest::newRow("file") << "bin" << "a.png" << "a.png";
        QTest::newRow("nested file") << "bin" << "sub/b.png" << "sub/b.png";
        QTest::newRow("folder") << "bin" << "sub" << "sub";
        QTest::newRow("dot segments") << "bin" << "./sub//b.png" << "sub/b.png";
        QTest::newRow("link staying inside") << "bin" << "inner" << "a.png";
        QTest::newRow("folder reached through a link") << "bin-link" << "sub/b.png" << "sub/b.png";
        QTest::newRow("empty is the root itself") << "bin" << "" << "-";
        QTest::newRow("the root through a dot") << "bin" << "." << "-";
        QTest::newRow("leading slash") << "bin" << "/etc/passwd" << "-";
        QTest::newRow("parent") << "bin" << "../secret.txt" << "-";
        QTest::newRow("parent inside") << "bin" << "sub/../a.png" << "-";
        QTest::newRow("two dots in a name") << "bin" << "a..b.png" << "-";
        QTest::newRow("backslash") << "bin" << "sub\\b.png" << "-";
        QTest::newRow("missing") << "bin" << "missing.png" << "-";
        QTest::newRow("link to a file outside") << "bin" << "out" << "-";
        QTest::newRow("link to a sibling folder") << "bin" << "outdir/c.png" << "-";
        QTest::newRow("no assets folder") << "bare" << "etc/passwd" << "-";
    }

    void assetPath()
    {
        QFETCH(QString, base);
        QFETCH(QString, relative);
        QFETCH(QString, inside);
        const QString expected = inside == QLatin1String("-") ? QString() : m_root + QLatin1Char('/') + inside;
        QCOMPARE(BridgeServices::assetPath(m_dir.filePath(base), relative), expected);
    }

    // Read again until a catalogue with entries has been found, then kept.
    void iconCatalog()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("assets/instance-icons/catalog.json"));
        QVariantList cache;
        QCOMPARE(BridgeServices::iconCatalog(cache, dir.path()), QVariantList());

        writeFile(file, "[]");
        QCOMPARE(BridgeServices::iconCatalog(cache, dir.path()), QVariantList());
        writeFile(file, R"({"id":"stone"})");
        QCOMPARE(BridgeServices::iconCatalog(cache, dir.path()), QVariantList());
        QVERIFY(cache.isEmpty());

        writeFile(file, R"([{"id":"stone","src":"/assets/instance-icons/stone.png","category":"blocks","name":"Stone"}])");
        const QVariantList first = BridgeServices::iconCatalog(cache, dir.path());
        QCOMPARE(first.size(), 1);
        const QVariantMap entry = first.first().toMap();
        QCOMPARE(entry.value("id").toString(), QStringLiteral("stone"));
        QCOMPARE(entry.value("src").toString(), QStringLiteral("/assets/instance-icons/stone.png"));
        QCOMPARE(entry.value("category").toString(), QStringLiteral("blocks"));

        writeFile(file, R"([{"id":"dirt"},{"id":"sand"}])");
        QCOMPARE(BridgeServices::iconCatalog(cache, dir.path()), first);
    }

    void processFigures()
    {
        const qint64 pid = QCoreApplication::applicationPid();
        const std::clock_t clockBefore = std::clock();
        const qint64 before = BridgeServices::processCpuMicros(pid);
        QElapsedTimer burn;
        burn.start();
        volatile quint64 sink = 0;
        while (burn.elapsed() < 300)
            sink = sink + 1;
        const qint64 after = BridgeServices::processCpuMicros(pid);
        const double clockMicros = double(std::clock() - clockBefore) * 1e6 / CLOCKS_PER_SEC;
        // The counters tick in hundredths of a second.
        QVERIFY2(qAbs(double(after - before) - clockMicros) < 40000,
                 qPrintable(QStringLiteral("%1 against %2").arg(after - before).arg(clockMicros)));

        const ProcessMemory small = BridgeServices::processMemory(pid);
        QVERIFY(small.hasPrivateWorkingSet);
        QVERIFY(small.privateWorkingSet > 0 && small.privateWorkingSet <= small.workingSet);
        const size_t size = 96 * 1024 * 1024;
        std::vector<char> block(size, 1);
        const ProcessMemory large = BridgeServices::processMemory(pid);
        const quint64 grown = 80 * 1024 * 1024;
        QVERIFY(large.workingSet >= small.workingSet + grown);
        QVERIFY(large.privateWorkingSet >= small.privateWorkingSet + grown);
        QVERIFY(large.privateUsage >= small.privateUsage + grown);
        QCOMPARE(block[size - 1], char(1));

        for (qint64 absent : {qint64(0), qint64(-4), qint64(99999999)}) {
            QCOMPARE(BridgeServices::processCpuMicros(absent), qint64(0));
            const ProcessMemory none = BridgeServices::processMemory(absent);
            QCOMPARE(none.workingSet, quint64(0));
            QCOMPARE(none.privateUsage, quint64(0));
            QCOMPARE(none.privateWorkingSet, quint64(0));
            QVERIFY(!none.hasPrivateWorkingSet);
        }
    }

    void systemInfoCoreStopped()
    {
        const QVariantMap info = BridgeServices::systemInfo(0);
        QCOMPARE(info.keys(), systemInfoKeys());
        QCOMPARE(info.value("coreMemory").toDouble(), 0.0);
        QCOMPARE(info.value("coreDisplayMemory").toDouble(), 0.0);
        QCOMPARE(info.value("memoryMetric").toString(), QStringLiteral("resident"));
        const double ui = info.value("uiMemory").toDouble();
        QVERIFY(ui > 1e6);
        QCOMPARE(info.value("uiDisplayMemory").toDouble(), ui);
        QCOMPARE(info.value("displayMemory").toDouble(), ui);
        QCOMPARE(info.value("totalMemory").toDouble(), ui);
        QVERIFY(info.value("privateMemory").toDouble() > 0);
        QVERIFY(info.value("cpuMicros").toDouble() > 0);
        QCOMPARE(info.value("logicalCpus").toInt(), QThread::idealThreadCount());
        QCOMPARE(info.value("qt").toString(), QString::fromLatin1(qVersion()));
        QVERIFY(!info.value("os").toString().isEmpty());
        QVERIFY(!info.value("architecture").toString().isEmpty());
        QCOMPARE(info.value("renderer").toString(), QStringLiteral("Unknown"));
        // Properties nobody has set read as undefined.
        QVERIFY(!info.value("adapter").isValid());
        QVERIFY(!info.value("renderRecovered").isValid());
    }

    void systemInfoCoreRunning()
    {
        QProcess core;
        core.start(QStringLiteral(VYN_CORE_PATH), {});
        QVERIFY(core.waitForStarted());
        // Sample once the core is up and running, not while it is still loading.
        QVERIFY(core.waitForReadyRead(10000));
        QVERIFY(core.readAll().contains("__ready"));
        qApp->setProperty("requestedRenderer", QStringLiteral("opengl"));
        qApp->setProperty("hardwareAcceleration", false);
        qApp->setProperty("renderRecovered", true);
        qApp->setProperty("renderAdapter", QStringLiteral("Test adapter"));
        qApp->setProperty("renderSoftwareDevice", true);
        const qint64 ownCpu = BridgeServices::processCpuMicros(QCoreApplication::applicationPid());

        const QVariantMap info = BridgeServices::systemInfo(core.processId());
        core.closeWriteChannel();
        QVERIFY(core.waitForFinished());

        QCOMPARE(info.keys(), systemInfoKeys());
        const double ui = info.value("uiMemory").toDouble();
        const double coreMemory = info.value("coreMemory").toDouble();
        QVERIFY(coreMemory > 1e5);
        QCOMPARE(info.value("totalMemory").toDouble(), ui + coreMemory);
        QCOMPARE(info.value("memoryMetric").toString(), QStringLiteral("privateResident"));
        const double uiDisplay = info.value("uiDisplayMemory").toDouble();
        const double coreDisplay = info.value("coreDisplayMemory").toDouble();
        QVERIFY(uiDisplay > 0 && uiDisplay <= ui);
        QVERIFY(coreDisplay > 0 && coreDisplay <= coreMemory);
        QCOMPARE(info.value("displayMemory").toDouble(), uiDisplay + coreDisplay);
        QVERIFY(info.value("cpuMicros").toDouble() >= double(ownCpu));
        QCOMPARE(info.value("requestedRenderer"), QVariant(QStringLiteral("opengl")));
        QCOMPARE(info.value("hardwareAcceleration"), QVariant(false));
        QCOMPARE(info.value("renderRecovered"), QVariant(true));
        QCOMPARE(info.value("adapter"), QVariant(QStringLiteral("Test adapter")));
        QCOMPARE(info.value("softwareDevice"), QVariant(true));
    }

    void screenshotWithoutWindow()
    {
        const QString path = m_dir.filePath(QStringLiteral("none.png"));
        BridgeServices::screenshot(path);
        QVERIFY(!QFile::exists(path));
    }

    void screenshot()
    {
        const auto window = shownWindow(QColor(200, 30, 40));
        QVERIFY(window);
        QCOMPARE(BridgeServices::systemInfo(0).value("renderer").toString(), QStringLiteral("OpenGL"));

        const QString path = m_dir.filePath(QStringLiteral("shot.png"));
        BridgeServices::screenshot(path);
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), window->size() * window->devicePixelRatio());
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2).rgb(), QColor(200, 30, 40).rgb());
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("shot.png*")}, QDir::Files | QDir::Hidden).size(), 1);

        const QString unreachable = m_dir.filePath(QStringLiteral("missing-folder/shot.png"));
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Native capture failed: \"%1\"").arg(unreachable)));
        BridgeServices::screenshot(unreachable);
        QVERIFY(!QFile::exists(unreachable));
    }

    void importFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("filter");
        QTest::newRow("mod") << "mod" << "Minecraft (*.jar)";
        QTest::newRow("modpack") << "modpack" << "Minecraft (*.zip)";
        QTest::newRow("letter case") << "Mod" << "Minecraft (*.zip)";
    }

    void importFiles()
    {
        QFETCH(QString, kind);
        m_dialogs.answer = {QStringLiteral("/home/u/a file.jar"), QStringLiteral("/home/u/b.jar")};
        const QStringList chosen = BridgeServices::chooseImportFiles(kind, QStringLiteral("Import"));
        QCOMPARE(m_dialogs.call, QStringLiteral("openFiles"));
        QCOMPARE(m_dialogs.caption, QStringLiteral("Import"));
        QTEST(m_dialogs.filter, "filter");
        QCOMPARE(chosen, m_dialogs.answer);

        const QJsonObject args = BridgeServices::importFilesArgs(QStringLiteral("inst-1"), kind, chosen);
        const QByteArray expected = QStringLiteral(R"({"action":"import_files","args":{"id":"inst-1","kind":"%1",)"
                                                   R"("paths":["/home/u/a file.jar","/home/u/b.jar"]}})")
                                        .arg(kind)
                                        .toUtf8();
        QCOMPARE(QJsonDocument(args).toJson(QJsonDocument::Compact), expected);
    }

    void pickers_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("filter");

        QTest::newRow("content file") << "content" << "openFile"
                                      << QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)
                                      << "Minecraft (*.jar *.zip)";
        QTest::newRow("directory") << "directory" << "existingDirectory" << "" << "";
        QTest::newRow("image") << "image" << "openFile" << "" << "Images (*.png *.jpg *.jpeg *.webp)";
        QTest::newRow("java") << "java" << "openFile" << "" << "Java (java);;Programs (*)";
        QTest::newRow("chat") << "chat" << "saveFile" << "chat.txt" << "Text (*.txt)";
    }

    void pickers()
    {
        QFETCH(QString, picker);
        const auto pick = [&picker](const QString &title) {
            if (picker == QLatin1String("content"))
                return BridgeServices::pickContentFile(title);
            if (picker == QLatin1String("directory"))
                return BridgeServices::pickDirectory(title);
            if (picker == QLatin1String("image"))
                return BridgeServices::pickImage(title);
            if (picker == QLatin1String("java"))
                return BridgeServices::pickJava(title);
            return BridgeServices::saveChat(title);
        };
        m_dialogs.answer = {QStringLiteral("/chosen/path")};
        QCOMPARE(pick(QStringLiteral("Choose")), QStringLiteral("/chosen/path"));
        QTEST(m_dialogs.call, "call");
        QCOMPARE(m_dialogs.caption, QStringLiteral("Choose"));
        QTEST(m_dialogs.directory, "directory");
        QTEST(m_dialogs.filter, "filter");

        m_dialogs.answer.clear();
        QCOMPARE(pick(QStringLiteral("Choose")), QString());
    }

    void pickColor()
    {
        m_dialogs.colorAnswer = QColor(0xFF, 0xAA, 0x0B);
        QCOMPARE(BridgeServices::pickColor(QStringLiteral("#FFAA0B")), QStringLiteral("#ffaa0b"));
        QCOMPARE(m_dialogs.initialColor, QColor(0xFF, 0xAA, 0x0B));

        m_dialogs.colorAnswer = QColor(10, 20, 30, 40);
        QCOMPARE(BridgeServices::pickColor(QStringLiteral("not a colour")), QStringLiteral("#0a141e"));
        QVERIFY(!m_dialogs.initialColor.isValid());

        m_dialogs.colorAnswer = QColor();
        QCOMPARE(BridgeServices::pickColor(QStringLiteral("#000000")), QString());
    }

    void copyText()
    {
        BridgeServices::copyText(QStringLiteral("seed 1234"));
        QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Clipboard), QStringLiteral("seed 1234"));
    }
};

QTEST_MAIN(BridgeServicesTest)
#include "tst_bridgeservices.moc"
