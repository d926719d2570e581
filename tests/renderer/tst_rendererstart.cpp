#include "rendererchoice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

const char childOption[] = "--renderer-start-child";

QString markerIn(const QString &home)
{
    return home + QStringLiteral("/cache/renderer-startup.json");
}

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// One start as the launcher makes it: the choice, then a window with the hook.
// Prints what it saw as one JSON line once the first frame is on screen.
int runChild(int argc, char **argv)
{
    const QString home = QString::fromLocal8Bit(argv[2]);
    QGuiApplication app(argc, argv);
    applyRendererSettings(home, false);

    QJsonObject seen;
    seen.insert(QStringLiteral("markerBeforeWindow"), readText(markerIn(home)));

    QQuickWindow window;
    // Other tests share the display; this window must not take their focus.
    window.setFlag(Qt::WindowDoesNotAcceptFocus);
    window.setColor(Qt::darkCyan);
    window.resize(240, 160);
    rendererDiagnosticsHook(&window);
    seen.insert(QStringLiteral("adapterBeforeShow"), app.property("renderAdapter").isValid());

    // Both hook handlers end up on this thread, the marker removal last.
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &app,
        [&] {
            QTimer::singleShot(0, &app, [&] {
                for (const char *name :
                     {"requestedRenderer", "hardwareAcceleration", "renderRecovered", "renderAdapter", "renderSoftwareDevice"})
                    seen.insert(QLatin1String(name), QJsonValue::fromVariant(app.property(name)));
                seen.insert(QStringLiteral("markerAfterFrame"), QFile::exists(markerIn(home)));
                std::fputs(QJsonDocument(seen).toJson(QJsonDocument::Compact).append('\n').constData(), stdout);
                std::fflush(stdout);
                app.exit(0);
            });
        },
        Qt::SingleShotConnection);
    QTimer::singleShot(30000, &app, [&] { app.exit(3); });
    window.show();
    return app.exec();
}

} // namespace

class RendererStartTest : public QObject
{
    Q_OBJECT

    struct Start
    {
        int exitCode = -1;
        QProcess::ExitStatus status = QProcess::CrashExit;
        QJsonObject seen;
        QString errors;
    };

    static Start start(const QString &home)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QSG_RHI_BACKEND"));
        env.remove(QStringLiteral("QSG_RHI_PREFER_SOFTWARE_RENDERER"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(childOption), home});
        Start result;
        if (!child.waitForFinished(60000)) {
            child.kill();
            child.waitForFinished();
        }
        result.exitCode = child.exitCode();
        result.status = child.exitStatus();
        result.seen = QJsonDocument::fromJson(child.readAllStandardOutput()).object();
        result.errors = QString::fromLocal8Bit(child.readAllStandardError());
        return result;
    }

    static void writeSettings(const QString &home, const QByteArray &settings)
    {
        QFile file(home + QStringLiteral("/settings.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(settings);
    }

private Q_SLOTS:
    // Under Xvfb the only device is the llvmpipe rasteriser.
    void hookReportsTheAdapter_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("markerBeforeWindow");
        QTest::newRow("automatic") << QByteArray("{}") << "auto" << QString();
        QTest::newRow("opengl") << QByteArray(R"({"renderer":"opengl"})") << "opengl"
                                << QStringLiteral(R"({"accelerated":true,"renderer":"opengl"})");
    }

    void hookReportsTheAdapter()
    {
        QFETCH(QByteArray, settings);
        QTemporaryDir home;
        writeSettings(home.path(), settings);

        const Start run = start(home.path());

        QVERIFY2(run.status == QProcess::NormalExit && run.exitCode == 0, qPrintable(run.errors));
        QTEST(run.seen.value(QLatin1String("markerBeforeWindow")).toString(), "markerBeforeWindow");
        QCOMPARE(run.seen.value(QLatin1String("adapterBeforeShow")), QJsonValue(false));
        QTEST(run.seen.value(QLatin1String("requestedRenderer")).toString(), "requested");
        QCOMPARE(run.seen.value(QLatin1String("hardwareAcceleration")), QJsonValue(true));
        QCOMPARE(run.seen.value(QLatin1String("renderRecovered")), QJsonValue(false));
        const QString adapter = run.seen.value(QLatin1String("renderAdapter")).toString();
        QVERIFY2(adapter.contains(QLatin1String("llvmpipe")), qPrintable(adapter));
        QCOMPARE(run.seen.value(QLatin1String("renderSoftwareDevice")), QJsonValue(true));
        QCOMPARE(run.seen.value(QLatin1String("markerAfterFrame")), QJsonValue(false));
    }

    // A backend this platform lacks never presents a frame: the marker
    // outlives that start and the next start falls back on its own.
    void failedStartRecovers_data()
    {
        QTest::addColumn<QString>("renderer");
        QTest::newRow("d3d11") << "d3d11";
        QTest::newRow("d3d12") << "d3d12";
    }

    void failedStartRecovers()
    {
#ifdef Q_OS_WIN
        QSKIP("Direct3D exists here");
#endif
        QFETCH(QString, renderer);
        QTemporaryDir home;
        writeSettings(home.path(), QStringLiteral(R"({"renderer":"%1"})").arg(renderer).toUtf8());
        const QString marker = QStringLiteral(R"({"accelerated":true,"renderer":"%1"})").arg(renderer);

        const Start failed = start(home.path());
        QVERIFY2(failed.status == QProcess::CrashExit || failed.exitCode != 0, qPrintable(failed.errors));
        QVERIFY(failed.seen.isEmpty());
        QCOMPARE(readText(markerIn(home.path())), marker);

        const Start next = start(home.path());
        QVERIFY2(next.status == QProcess::NormalExit && next.exitCode == 0, qPrintable(next.errors));
        QCOMPARE(next.seen.value(QLatin1String("markerBeforeWindow")).toString(), QString());
        QCOMPARE(next.seen.value(QLatin1String("renderRecovered")), QJsonValue(true));
        QCOMPARE(next.seen.value(QLatin1String("requestedRenderer")).toString(), QStringLiteral("auto"));
        QCOMPARE(next.seen.value(QLatin1String("hardwareAcceleration")), QJsonValue(true));
        QVERIFY(next.seen.value(QLatin1String("renderAdapter")).toString().contains(QLatin1String("llvmpipe")));
        QCOMPARE(next.seen.value(QLatin1String("markerAfterFrame")), QJsonValue(false));
    }
};

int main(int argc, char **argv)
{
    if (argc >= 3 && qstrcmp(argv[1], childOption) == 0)
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    RendererStartTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_rendererstart.moc"
