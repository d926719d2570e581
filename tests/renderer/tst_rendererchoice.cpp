#include "rendererchoice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A guiless application: no window can exist while the choice is applied.
class RendererChoiceTest : public QObject
{
    Q_OBJECT

    static constexpr const char *unset = "<unset>";

    static void writeFile(const QString &path, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(unset);
    }

    static QByteArray env(const char *name) { return qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray(unset); }

    static void presetEnv(const char *name, const QByteArray &value)
    {
        if (value == unset)
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    static QString markerPath(const QTemporaryDir &home) { return home.filePath(QStringLiteral("cache/renderer-startup.json")); }

private Q_SLOTS:
    void init()
    {
        qunsetenv("QSG_RHI_BACKEND");
        qunsetenv("QSG_RHI_PREFER_SOFTWARE_RENDERER");
    }

    void choices() { QCOMPARE(rendererChoices(), QStringList({"auto", "d3d11", "d3d12", "vulkan", "opengl", "software"})); }

    // settings.json as found -> the variables, the properties and the marker.
    void settingsToEnvironment_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QByteArray>("presetBackend");
        QTest::addColumn<QByteArray>("backend");
        QTest::addColumn<QByteArray>("software");
        QTest::addColumn<QString>("requested");
        QTest::addColumn<bool>("accelerated");
        QTest::addColumn<QByteArray>("marker");

        const QByteArray none(unset);
        QTest::newRow("no settings file") << none << none << none << none << "auto" << true << none;
        QTest::newRow("malformed") << QByteArray("{\"renderer\": ") << none << none << none << "auto" << true << none;
        QTest::newRow("not an object") << QByteArray("[\"vulkan\"]") << none << none << none << "auto" << true << none;
        QTest::newRow("empty object") << QByteArray("{}") << none << none << none << "auto" << true << none;
        QTest::newRow("auto keeps user's backend")
            << QByteArray(R"({"renderer":"auto","hardwareAcceleration":true})") << QByteArray("opengl") << QByteArray("opengl")
            << none << "auto" << true << none;
        QTest::newRow("software with acceleration is auto") << QByteArray(R"({"renderer":"software","hardwareAcceleration":true})")
                                                            << none << none << none << "auto" << true << none;
        QTest::newRow("letter case counts") << QByteArray(R"({"renderer":"Vulkan"})") << none << none << none << "auto" << true
                                            << none;
        QTest::newRow("unknown name") << QByteArray(R"({"renderer":"metal"})") << none << none << none << "auto" << true << none;
        QTest::newRow("renderer not text") << QByteArray(R"({"renderer":3})") << none << none << none << "auto" << true << none;
        QTest::newRow("acceleration not a bool") << QByteArray(R"({"renderer":"auto","hardwareAcceleration":"false"})") << none
                                                 << none << none << "auto" << true << none;
        QTest::newRow("auto without acceleration")
            << QByteArray(R"({"renderer":"auto","hardwareAcceleration":false})") << QByteArray("vulkan") << QByteArray("vulkan")
            << QByteArray("1") << "auto" << false << QByteArray(R"({"accelerated":false,"renderer":"auto"})");
        QTest::newRow("software without acceleration")
            << QByteArray(R"({"renderer":"software","hardwareAcceleration":false})") << none << none << QByteArray("1") << "auto"
            << false << QByteArray(R"({"accelerated":false,"renderer":"auto"})");
        QTest::newRow("vulkan") << QByteArray(R"({"renderer":"vulkan"})") << QByteArray("opengl") << QByteArray("vulkan") << none
                                << "vulkan" << true << QByteArray(R"({"accelerated":true,"renderer":"vulkan"})");
        QTest::newRow("opengl without acceleration")
            << QByteArray(R"({"renderer":"opengl","hardwareAcceleration":false})") << none << QByteArray("opengl")
            << QByteArray("1") << "opengl" << false << QByteArray(R"({"accelerated":false,"renderer":"opengl"})");
        QTest::newRow("d3d11") << QByteArray(R"({"renderer":"d3d11","hardwareAcceleration":true})") << none << QByteArray("d3d11")
                               << none << "d3d11" << true << QByteArray(R"({"accelerated":true,"renderer":"d3d11"})");
        QTest::newRow("d3d12") << QByteArray(R"({"renderer":"d3d12"})") << none << QByteArray("d3d12") << none << "d3d12" << true
                               << QByteArray(R"({"accelerated":true,"renderer":"d3d12"})");
    }

    void settingsToEnvironment()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QByteArray, presetBackend);
        QTemporaryDir home;
        if (settings != unset)
            writeFile(home.filePath(QStringLiteral("settings.json")), settings);
        presetEnv("QSG_RHI_BACKEND", presetBackend);

        applyRendererSettings(home.path(), false);

        QTEST(env("QSG_RHI_BACKEND"), "backend");
        QTEST(env("QSG_RHI_PREFER_SOFTWARE_RENDERER"), "software");
        QTEST(QCoreApplication::instance()->property("requestedRenderer").toString(), "requested");
        QTEST(QCoreApplication::instance()->property("hardwareAcceleration").toBool(), "accelerated");
        QCOMPARE(QCoreApplication::instance()->property("renderRecovered"), QVariant(false));
        QCOMPARE(QCoreApplication::instance()->property("rendererMarker").toString(), markerPath(home));
        QTEST(readFile(markerPath(home)), "marker");
        // Written through a temporary file that is gone once it is in place.
        const QStringList cache = QDir(home.filePath(QStringLiteral("cache"))).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(cache.size(), readFile(markerPath(home)) == unset ? 0 : 1);
    }

    // A marker left by the previous start, against the settings of this one.
    void leftoverMarker_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QByteArray>("leftover");
        QTest::addColumn<bool>("skipMarker");
        QTest::addColumn<bool>("recovered");
        QTest::addColumn<QString>("requested");
        QTest::addColumn<bool>("accelerated");
        QTest::addColumn<QByteArray>("backend");
        QTest::addColumn<QByteArray>("software");
        QTest::addColumn<QByteArray>("markerAfter");

        const QByteArray none(unset);
        const QByteArray vulkanMarker(R"({"accelerated":true,"renderer":"vulkan"})");
        // Every row starts with both variables set by the user's environment.
        const QByteArray presetBackend("opengl");
        const QByteArray presetSoftware("1");

        QTest::newRow("same choice falls back") << QByteArray(R"({"renderer":"vulkan","hardwareAcceleration":true})")
                                                << vulkanMarker << false << true << "auto" << true << none << none << none;
        QTest::newRow("stored d3d11 that failed falls back")
            << QByteArray(R"({"renderer":"d3d11"})") << QByteArray(R"({"accelerated":true,"renderer":"d3d11"})") << false << true
            << "auto" << true << none << none << none;
        QTest::newRow("software-only start that failed falls back")
            << QByteArray(R"({"hardwareAcceleration":false})") << QByteArray(R"({"accelerated":false,"renderer":"auto"})")
            << false << true << "auto" << true << none << none << none;
        QTest::newRow("changed backend replaces the marker")
            << QByteArray(R"({"renderer":"opengl"})") << vulkanMarker << false << false << "opengl" << true
            << QByteArray("opengl") << presetSoftware << QByteArray(R"({"accelerated":true,"renderer":"opengl"})");
        QTest::newRow("changed acceleration replaces the marker")
            << QByteArray(R"({"renderer":"vulkan","hardwareAcceleration":false})") << vulkanMarker << false << false << "vulkan"
            << false << QByteArray("vulkan") << QByteArray("1") << QByteArray(R"({"accelerated":false,"renderer":"vulkan"})");
        QTest::newRow("auto leaves the leftover for the first frame")
            << QByteArray(R"({"renderer":"auto"})") << vulkanMarker << false << false << "auto" << true << presetBackend
            << presetSoftware << vulkanMarker;
        QTest::newRow("unparsable marker never matches")
            << QByteArray(R"({"renderer":"vulkan"})") << QByteArray("{\"renderer\":\"vulk") << false << false << "vulkan" << true
            << QByteArray("vulkan") << presetSoftware << vulkanMarker;
        QTest::newRow("accelerated as text never matches")
            << QByteArray(R"({"renderer":"vulkan"})") << QByteArray(R"({"accelerated":"true","renderer":"vulkan"})") << false
            << false << "vulkan" << true << QByteArray("vulkan") << presetSoftware << vulkanMarker;
        QTest::newRow("benchmark child ignores a matching marker")
            << QByteArray(R"({"renderer":"vulkan"})") << vulkanMarker << true << false << "vulkan" << true << QByteArray("vulkan")
            << presetSoftware << vulkanMarker;
        QTest::newRow("benchmark child writes none")
            << QByteArray(R"({"renderer":"vulkan","hardwareAcceleration":false})") << none << true << false << "vulkan" << false
            << QByteArray("vulkan") << QByteArray("1") << none;
    }

    void leftoverMarker()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QByteArray, leftover);
        QFETCH(bool, skipMarker);
        QTemporaryDir home;
        writeFile(home.filePath(QStringLiteral("settings.json")), settings);
        if (leftover != unset)
            writeFile(markerPath(home), leftover);
        qputenv("QSG_RHI_BACKEND", "opengl");
        qputenv("QSG_RHI_PREFER_SOFTWARE_RENDERER", "1");

        applyRendererSettings(home.path(), skipMarker);

        QTEST(QCoreApplication::instance()->property("renderRecovered").toBool(), "recovered");
        QTEST(QCoreApplication::instance()->property("requestedRenderer").toString(), "requested");
        QTEST(QCoreApplication::instance()->property("hardwareAcceleration").toBool(), "accelerated");
        QCOMPARE(QCoreApplication::instance()->property("rendererMarker").toString(), markerPath(home));
        QTEST(env("QSG_RHI_BACKEND"), "backend");
        QTEST(env("QSG_RHI_PREFER_SOFTWARE_RENDERER"), "software");
        QTEST(readFile(markerPath(home)), "markerAfter");
    }

    void unwritableCacheGoesOn()
    {
        QTemporaryDir home;
        writeFile(home.filePath(QStringLiteral("settings.json")), R"({"renderer":"vulkan"})");
        writeFile(home.filePath(QStringLiteral("cache")), "a file where the folder belongs");

        applyRendererSettings(home.path(), false);

        QCOMPARE(env("QSG_RHI_BACKEND"), QByteArray("vulkan"));
        QCOMPARE(QCoreApplication::instance()->property("requestedRenderer").toString(), QStringLiteral("vulkan"));
        QVERIFY(QFileInfo(home.filePath(QStringLiteral("cache"))).isFile());
    }
};

QTEST_GUILESS_MAIN(RendererChoiceTest)
#include "tst_rendererchoice.moc"
