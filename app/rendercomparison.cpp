#include "rendercomparison.h"

#include "jsonfile.h"
#include "rendererchoice.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcessEnvironment>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

const QLatin1StringView appearanceKeys[] = {
    "language"_L1, "theme"_L1, "accent"_L1,          "customAccent"_L1,        "accentStyle"_L1,
    "corners"_L1,  "font"_L1,  "backgroundStyle"_L1, "backgroundIntensity"_L1,
};

QString reportFile(const QString &home)
{
    return home + "/cache/render-comparison.json"_L1;
}

QString reportFolders(const QString &home)
{
    return home + "/cache/render-comparison"_L1;
}

// The settings a run's child starts with.
QJsonObject runSettings(const QJsonObject &appearance, const QString &name)
{
    QJsonObject settings = appearance;
    const bool software = name == "software"_L1;
    // The software run measures what adopting it stores: there "auto" would
    // mean OpenGL on this system, which ignores the software preference.
#ifdef Q_OS_WIN
    const QString softwareRenderer = u"auto"_s;
#else
    const QString softwareRenderer = u"vulkan"_s;
#endif
    settings.insert("renderer"_L1, software ? softwareRenderer : name);
    settings.insert("hardwareAcceleration"_L1, !software);
    for (const auto key : {"intro"_L1, "introSound"_L1, "uiSounds"_L1, "telemetry"_L1, "prepareAhead"_L1, "recentLaunches"_L1})
        settings.insert(key, false);
    settings.insert("motion"_L1, true);
    settings.insert("background"_L1, u"animated"_s);
    settings.insert("onboardingComplete"_L1, true);
    settings.insert("launcherMode"_L1, u"minecraft"_s);
    settings.insert("regionMode"_L1, u"manual"_s);
    settings.insert("regionCountry"_L1, u"US"_s);
    settings.insert("discord"_L1, QJsonObject{{"enabled"_L1, false}});
    return settings;
}

QString pictureUrl(const QString &path)
{
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    return "data:image/png;base64,"_L1 + QString::fromLatin1(bytes.toBase64());
}

// Twelve instances, the first with 40 mods: what the benchmark child waits for.
void writeLibrary(const QString &profile)
{
    static const char *const pictures[] = {"stone.png",     "diamond_block.png",    "item-apple.png",
                                           "bookshelf.png", "item-diamond_axe.png", "emerald_block.png"};
    static const char *const colors[] = {"mint", "cyan", "rose", "amber", "amethyst", "mint"};
    static const char *const tints[] = {"#439b83", "#50b9d5", "#e45a7b", "#e8b754", "#9964dd", "#439b83"};
    const QString assets = QCoreApplication::applicationDirPath() + "/assets/"_L1;
    QString urls[6];
    for (int p = 0; p < 6; ++p)
        urls[p] = pictureUrl(assets + "instance-icons/"_L1 + QLatin1StringView(pictures[p]));

    for (int i = 0; i < 12; ++i) {
        const QString id = "11111111-1111-4111-8111-"_L1 + u"%1"_s.arg(i + 1, 12, 10, QChar(u'0'));
        const QString folder = profile + "/instances/"_L1 + id;
        QDir().mkpath(folder + "/game/mods"_L1);
        const int p = i % 6;
        const bool relief = p == 2 || p == 4;
        const QJsonObject scene{
            {"source"_L1, urls[p]},
            {"rotation"_L1, 0},
            {"block"_L1, !relief},
            {"relief"_L1, relief},
            {"shadow"_L1, true},
            {"light"_L1, u"left"_s},
            {"color"_L1, QLatin1StringView(tints[p])},
        };
        const QJsonObject instance{
            {"id"_L1, id},
            {"name"_L1, u"Render %1"_s.arg(i + 1)},
            {"gameVersion"_L1, u"1.21.1"_s},
            {"loader"_L1, i % 3 == 0 ? u"vanilla"_s : u"fabric"_s},
            {"memory"_L1, 4},
            {"color"_L1, QLatin1StringView(colors[p])},
            {"icon"_L1, urls[p]},
            {"createdAt"_L1, 1},
            {"iconScene"_L1, scene},
        };
        saveJsonObject(folder + "/instance.json"_L1, instance, QJsonDocument::Indented);
        if (i == 0) {
            for (int m = 0; m < 40; ++m)
                QFile::copy(assets + "render-benchmark.jar"_L1, folder + u"/game/mods/benchmark-%1.jar"_s.arg(m));
        }
    }
}

QProcessEnvironment childEnvironment()
{
    const QProcessEnvironment own = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment env;
    for (const QString &name : own.keys()) {
        if (name.startsWith("VYN_QT_CAPTURE_"_L1) || name.startsWith("QSG_"_L1) || name == "QT_QUICK_BACKEND"_L1)
            continue;
        env.insert(name, own.value(name));
    }
    return env;
}

} // namespace

bool writeRunProfile(const QString &profile, const QJsonObject &appearance, const QString &name)
{
    QDir().mkpath(profile);
    if (!saveJsonObject(profile + "/settings.json"_L1, runSettings(appearance, name), QJsonDocument::Indented))
        return false;
    writeLibrary(profile);
    return true;
}

RenderComparison::RenderComparison(const QString &home, QObject *parent)
    : QObject(parent)
    , m_home(home)
    , m_stage(u"render.startup"_s)
    , m_program(QCoreApplication::applicationFilePath())
{
    m_runTimer.setSingleShot(true);
    m_runTimer.setInterval(DefaultRunLimitMs);
    m_pollTimer.setInterval(500);
    m_gapTimer.setSingleShot(true);
    m_gapTimer.setInterval(200);
    connect(&m_gapTimer, &QTimer::timeout, this, &RenderComparison::runNextBackend);

    const QJsonObject report = readJsonObject(reportFile(home), MaxReportBytes);
    const QJsonValue schema = report.value("schema"_L1);
    if (schema.isDouble() && schema.toDouble() == 1) {
        for (const QJsonValue &entry : report.value("results"_L1).toArray())
            m_results.append(entry.toObject().toVariantMap());
    }

    // Nothing reads the child's output; its standard error is kept for diagnosis.
    m_child.setStandardOutputFile(QProcess::nullDevice());
    connect(&m_child, &QProcess::readyReadStandardError, this, &RenderComparison::readErrorTail);
    connect(&m_child, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        finishRun(status == QProcess::CrashExit ? -1 : exitCode, false);
    });
    connect(&m_child, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finishRun(-1, false);
    });
    connect(&m_runTimer, &QTimer::timeout, this, [this] {
        m_timedOut = true;
        if (m_child.state() != QProcess::NotRunning)
            m_child.kill();
        else
            finishRun(-1, true);
    });
    connect(&m_pollTimer, &QTimer::timeout, this, &RenderComparison::pollProgress);
}

RenderComparison::~RenderComparison()
{
    m_busy = false;
    m_child.disconnect(this);
    if (m_child.state() != QProcess::NotRunning) {
        m_child.kill();
        m_child.waitForFinished(1500);
    }
    m_profileRoot.reset();
}

QStringList RenderComparison::backends() const
{
    QStringList names = rendererChoices();
    names.removeAll(u"software"_s);
    return names;
}

int RenderComparison::total() const
{
    return int(rendererChoices().size());
}

void RenderComparison::start(const QJsonObject &appearance)
{
    if (m_busy || m_child.state() != QProcess::NotRunning)
        return;
    m_gapTimer.stop();
    m_profileRoot.reset();
    auto root = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/vyn-render-XXXXXX"_L1);
    if (!root->isValid()) {
        m_error = u"render.testFailed"_s;
        Q_EMIT changed();
        return;
    }
    m_profileRoot = std::move(root);

    const QString stamp = QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd-HHmmss"_s);
    const QString tag = QUuid::createUuid().toString(QUuid::Id128).left(6);
    const QString folder = reportFolders(m_home) + u'/' + stamp + u'-' + tag;
    if (!QDir().mkpath(folder)) {
        m_error = u"render.testFailed"_s;
        Q_EMIT changed();
        return;
    }
    m_reportFolder = folder;

    m_appearance = {};
    for (const auto key : appearanceKeys) {
        if (appearance.contains(key))
            m_appearance.insert(key, appearance.value(key));
    }
    m_results.clear();
    m_error.clear();
    m_busy = true;
    Q_EMIT changed();
    runNextBackend();
}

void RenderComparison::cancel()
{
    if (!m_busy)
        return;
    m_busy = false;
    m_runActive = false;
    m_runTimer.stop();
    m_pollTimer.stop();
    m_gapTimer.stop();
    if (m_child.state() != QProcess::NotRunning) {
        m_child.kill();
        m_child.waitForFinished(1500);
    }
    m_current.clear();
    writeReport();
    m_profileRoot.reset();
    Q_EMIT changed();
}

void RenderComparison::openReport()
{
    QString folder = m_reportFolder;
    if (folder.isEmpty())
        folder = readJsonObject(reportFile(m_home), MaxReportBytes).value("folder"_L1).toString();
    if (folder.isEmpty())
        return;
    // The report file may have been edited: only a folder of our own is handed
    // to the desktop, never a file it would run.
    const QFileInfo info(folder);
    const QString base = QFileInfo(reportFolders(m_home)).canonicalFilePath();
    const QString canonical = info.canonicalFilePath();
    if (!info.isDir() || base.isEmpty() || !canonical.startsWith(base + u'/'))
        return;
    const QUrl url = QUrl::fromLocalFile(canonical);
    if (m_opener)
        m_opener(url);
    else
        QDesktopServices::openUrl(url);
}

void RenderComparison::endComparison()
{
    m_busy = false;
    m_current.clear();
    writeReport();
    m_profileRoot.reset();
    Q_EMIT changed();
}

void RenderComparison::runNextBackend()
{
    if (!m_busy || m_child.state() != QProcess::NotRunning)
        return;
    const QStringList names = rendererChoices();
    if (completed() >= total()) {
        endComparison();
        return;
    }
    m_current = names.at(completed());
    m_errorTail.clear();
    const QString profile = m_profileRoot->path() + u'/' + m_current;
    if (!writeRunProfile(profile, m_appearance, m_current)) {
        m_error = u"render.testFailed"_s;
        m_busy = false;
        Q_EMIT changed();
        return;
    }

    const QString base = m_reportFolder + u'/' + m_current;
    QProcessEnvironment env = childEnvironment();
    env.insert(u"VYN_LAUNCHER_TEST"_s, u"1"_s);
    env.insert(u"VYN_QT_HOME"_s, profile);
    env.insert(u"VYN_QT_LOG"_s, base + ".log"_L1);
    env.insert(u"VYN_QT_RENDER_REPORT"_s, base + ".json"_L1);
    env.insert(u"VYN_QT_RENDER_SCREENSHOT"_s, base + ".png"_L1);
    m_child.setProcessEnvironment(env);

    m_timedOut = false;
    m_stage = u"render.startup"_s;
    m_seconds = 0;
    m_runClock.start();
    m_runActive = true;
    m_child.start(m_program, {u"--profile"_s, profile, u"--compare-renderer"_s}, QIODevice::ReadWrite);
    m_runTimer.start();
    m_pollTimer.start();
    Q_EMIT progressChanged();
    Q_EMIT changed();
}

void RenderComparison::finishRun(int exitCode, bool timedOut)
{
    if (!m_busy || m_finishing || !m_runActive)
        return;
    m_finishing = true;
    m_runActive = false;
    m_runTimer.stop();
    m_pollTimer.stop();

    QJsonObject report = readJsonObject(m_reportFolder + u'/' + m_current + ".json"_L1, MaxReportBytes);
    const QJsonValue reason = report.value("reason"_L1);
    if (reason == QJsonValue(u"render.cancelled"_s)) {
        endComparison();
        m_finishing = false;
        return;
    }
    const QJsonValue schema = report.value("schema"_L1);
    const bool proper = exitCode == 0 && schema.isDouble() && schema.toDouble() == 2
        && report.value("requested"_L1) == QJsonValue(m_current) && report.value("available"_L1).toBool(false);
    if (!proper) {
        QString why;
        if (timedOut || m_timedOut)
            why = u"render.timeout"_s;
        else if (m_child.exitStatus() == QProcess::CrashExit)
            // Its report may say the backend worked: the run still died.
            why = u"render.crashed"_s;
        else if (reason.isString())
            why = reason.toString();
        else
            why = u"render.unavailable"_s;
        report = QJsonObject{{"schema"_L1, 1}, {"requested"_L1, m_current}, {"available"_L1, false}, {"reason"_L1, why}};
    }
    m_results.append(report.toVariantMap());
    writeReport();
    m_finishing = false;
    Q_EMIT changed();
    m_gapTimer.start();
}

void RenderComparison::writeReport()
{
    QDir().mkpath(m_home + "/cache"_L1);
    const QJsonObject report{
        {"schema"_L1, 1},
        {"at"_L1, double(QDateTime::currentMSecsSinceEpoch())},
        {"os"_L1, QSysInfo::prettyProductName()},
        {"folder"_L1, m_reportFolder},
        {"results"_L1, QJsonArray::fromVariantList(m_results)},
    };
    saveJsonObject(reportFile(m_home), report, QJsonDocument::Indented);
}

void RenderComparison::pollProgress()
{
    QString phase = m_stage;
    const QString path = m_reportFolder + u'/' + m_current + ".json.progress"_L1;
    if (QFile::exists(path)) {
        const QJsonValue value = readJsonObject(path, MaxReportBytes).value("phase"_L1);
        if (value.isString())
            phase = value.toString();
    }
    const int s = int(m_runClock.elapsed() / 1000);
    if (s != m_seconds || phase != m_stage) {
        m_seconds = s;
        m_stage = phase;
        Q_EMIT progressChanged();
    }
}

void RenderComparison::readErrorTail()
{
    m_errorTail.append(m_child.readAllStandardError());
    if (m_errorTail.size() > MaxErrorTail)
        m_errorTail.remove(0, m_errorTail.size() - MaxErrorTail);
}
