#include "bridgeservices.h"

#include <QClipboard>
#include <QColorDialog>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

namespace {

NativeDialogs *installedDialogs = nullptr;

QQuickWindow *firstQuickWindow()
{
    const QWindowList windows = QGuiApplication::allWindows();
    for (QWindow *window : windows) {
        if (auto *quick = qobject_cast<QQuickWindow *>(window))
            return quick;
    }
    return nullptr;
}

QString graphicsApiName(QQuickWindow *window)
{
    if (!window)
        return QStringLiteral("Unknown");
    switch (window->rendererInterface()->graphicsApi()) {
    case QSGRendererInterface::Software:
        return QStringLiteral("Software");
    case QSGRendererInterface::OpenGL:
        return QStringLiteral("OpenGL");
    case QSGRendererInterface::Direct3D11:
        return QStringLiteral("Direct3D 11");
    case QSGRendererInterface::Vulkan:
        return QStringLiteral("Vulkan");
    case QSGRendererInterface::Metal:
        return QStringLiteral("Metal");
    case QSGRendererInterface::Direct3D12:
        return QStringLiteral("Direct3D 12");
    default:
        return QStringLiteral("Unknown");
    }
}

#ifdef Q_OS_LINUX
QByteArray readProcFile(qint64 pid, const char *name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A "Name:   1234 kB" line of /proc/<pid>/status, in bytes; false when absent.
bool statusBytes(const QByteArray &status, const QByteArray &key, quint64 *bytes)
{
    const QList<QByteArray> lines = status.split('\n');
    for (const QByteArray &line : lines) {
        if (!line.startsWith(key) || line.size() <= key.size() || line.at(key.size()) != ':')
            continue;
        QByteArray rest = line.mid(key.size() + 1).trimmed();
        if (rest.endsWith("kB"))
            rest = rest.chopped(2).trimmed();
        bool ok = false;
        const quint64 kib = rest.toULongLong(&ok);
        if (!ok)
            return false;
        *bytes = kib * 1024;
        return true;
    }
    return false;
}
#endif

} // namespace

NativeDialogs::~NativeDialogs() = default;

QString NativeDialogs::openFile(const QString &caption, const QString &directory, const QString &filter)
{
    return QFileDialog::getOpenFileName(nullptr, caption, directory, filter);
}

QStringList NativeDialogs::openFiles(const QString &caption, const QString &filter)
{
    return QFileDialog::getOpenFileNames(nullptr, caption, QString(), filter);
}

QString NativeDialogs::existingDirectory(const QString &caption)
{
    return QFileDialog::getExistingDirectory(nullptr, caption, QString(), QFileDialog::ShowDirsOnly);
}

QString NativeDialogs::saveFile(const QString &caption, const QString &suggested, const QString &filter)
{
    return QFileDialog::getSaveFileName(nullptr, caption, suggested, filter);
}

QColor NativeDialogs::color(const QColor &initial)
{
    return QColorDialog::getColor(initial);
}

NativeDialogs *NativeDialogs::instance()
{
    static NativeDialogs platform;
    return installedDialogs ? installedDialogs : &platform;
}

void NativeDialogs::setInstance(NativeDialogs *dialogs)
{
    installedDialogs = dialogs;
}

namespace BridgeServices {

QString assetPath(const QString &baseDir, const QString &relative)
{
    if (relative.startsWith(QLatin1Char('/')) || relative.contains(QLatin1String("..")) || relative.contains(QLatin1Char('\\')))
        return {};
    const QString root = QFileInfo(baseDir + QStringLiteral("/assets")).canonicalFilePath();
    // Without the folder every path would pass a test against "/".
    if (root.isEmpty())
        return {};
    const QString candidate = QFileInfo(root + QLatin1Char('/') + relative).canonicalFilePath();
    if (!candidate.startsWith(root + QLatin1Char('/')))
        return {};
    return candidate;
}

QVariantList iconCatalog(QVariantList &cache, const QString &baseDir)
{
    if (!cache.isEmpty())
        return cache;
    QFile file(baseDir + QStringLiteral("/assets/instance-icons/catalog.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    cache = QJsonDocument::fromJson(file.readAll()).array().toVariantList();
    return cache;
}

QStringList chooseImportFiles(const QString &kind, const QString &title)
{
    const QString filter = kind == QLatin1String("mod") ? QStringLiteral("Minecraft (*.jar)") : QStringLiteral("Minecraft (*.zip)");
    return NativeDialogs::instance()->openFiles(title, filter);
}

QJsonObject importFilesArgs(const QString &id, const QString &kind, const QStringList &paths)
{
    return {{QStringLiteral("action"), QStringLiteral("import_files")},
            {QStringLiteral("args"),
             QJsonObject{{QStringLiteral("id"), id},
                         {QStringLiteral("kind"), kind},
                         {QStringLiteral("paths"), QJsonArray::fromStringList(paths)}}}};
}

void screenshot(const QString &path)
{
    QQuickWindow *window = firstQuickWindow();
    if (!window)
        return;
    QSaveFile file(path);
    bool saved = file.open(QIODevice::WriteOnly);
    if (saved) {
        const QImage image = window->grabWindow();
        saved = image.save(&file, "PNG") && file.commit();
    }
    if (!saved)
        qWarning() << "Native capture failed:" << path;
}

QString pickContentFile(const QString &title)
{
    return NativeDialogs::instance()->openFile(title, QStandardPaths::writableLocation(QStandardPaths::DownloadLocation),
                                               QStringLiteral("Minecraft (*.jar *.zip)"));
}

QString pickDirectory(const QString &title)
{
    return NativeDialogs::instance()->existingDirectory(title);
}

QString pickImage(const QString &title)
{
    return NativeDialogs::instance()->openFile(title, QString(), QStringLiteral("Images (*.png *.jpg *.jpeg *.webp)"));
}

QString pickJava(const QString &title)
{
#ifdef Q_OS_WIN
    const QString filter = QStringLiteral("Java (javaw.exe java.exe);;Programs (*.exe)");
#else
    const QString filter = QStringLiteral("Java (java);;Programs (*)");
#endif
    return NativeDialogs::instance()->openFile(title, QString(), filter);
}

QString pickColor(const QString &initial)
{
    const QColor chosen = NativeDialogs::instance()->color(QColor::fromString(initial));
    if (!chosen.isValid())
        return {};
    return chosen.name(QColor::HexRgb);
}

QString saveChat(const QString &title)
{
    return NativeDialogs::instance()->saveFile(title, QStringLiteral("chat.txt"), QStringLiteral("Text (*.txt)"));
}

void copyText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

qint64 processCpuMicros(qint64 pid)
{
    if (pid <= 0)
        return 0;
#ifdef Q_OS_LINUX
    // The name in parentheses may hold spaces; the counters follow its last ")".
    const QByteArray stat = readProcFile(pid, "stat");
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    // After the name: state first, then utime and stime at the 12th and 13th places.
    if (fields.size() < 13)
        return 0;
    bool userOk = false;
    bool systemOk = false;
    const qint64 ticks = fields.at(11).toLongLong(&userOk) + fields.at(12).toLongLong(&systemOk);
    const long perSecond = sysconf(_SC_CLK_TCK);
    if (!userOk || !systemOk || perSecond <= 0)
        return 0;
    return ticks * 1000000 / perSecond;
#else
    return 0;
#endif
}

ProcessMemory processMemory(qint64 pid)
{
    ProcessMemory memory;
    if (pid <= 0)
        return memory;
#ifdef Q_OS_LINUX
    const QByteArray status = readProcFile(pid, "status");
    quint64 resident = 0;
    if (!statusBytes(status, QByteArrayLiteral("VmRSS"), &resident))
        return memory;
    memory.workingSet = resident;
    // Anonymous resident pages are what no file backs: the private working set.
    // With swapped-out anonymous pages they stand in for the committed private
    // memory, which Linux does not count per process.
    quint64 anonymous = 0;
    quint64 swapped = 0;
    statusBytes(status, QByteArrayLiteral("VmSwap"), &swapped);
    if (statusBytes(status, QByteArrayLiteral("RssAnon"), &anonymous)) {
        memory.privateWorkingSet = anonymous;
        memory.hasPrivateWorkingSet = true;
        memory.privateUsage = anonymous + swapped;
    } else {
        quint64 data = 0;
        statusBytes(status, QByteArrayLiteral("VmData"), &data);
        memory.privateUsage = data;
    }
#endif
    return memory;
}

QVariantMap systemInfo(qint64 corePid)
{
    const qint64 ownPid = QCoreApplication::applicationPid();
    const ProcessMemory ui = processMemory(ownPid);
    const ProcessMemory core = processMemory(corePid);
    const bool privateMetric = ui.hasPrivateWorkingSet && core.hasPrivateWorkingSet;
    const quint64 uiDisplay = privateMetric ? ui.privateWorkingSet : ui.workingSet;
    const quint64 coreDisplay = privateMetric ? core.privateWorkingSet : core.workingSet;
    const qint64 cpu = processCpuMicros(corePid) + processCpuMicros(ownPid);
    const QCoreApplication *app = QCoreApplication::instance();
    const auto stored = [app](const char *name) { return app ? app->property(name) : QVariant(); };

    return {
        {QStringLiteral("os"), QSysInfo::prettyProductName()},
        {QStringLiteral("architecture"), QSysInfo::currentCpuArchitecture()},
        {QStringLiteral("qt"), QString::fromLatin1(qVersion())},
        {QStringLiteral("renderer"), graphicsApiName(firstQuickWindow())},
        {QStringLiteral("hardwareAcceleration"), stored("hardwareAcceleration")},
        {QStringLiteral("uiMemory"), double(ui.workingSet)},
        {QStringLiteral("coreMemory"), double(core.workingSet)},
        {QStringLiteral("memoryMetric"), privateMetric ? QStringLiteral("privateResident") : QStringLiteral("resident")},
        {QStringLiteral("displayMemory"), double(uiDisplay + coreDisplay)},
        {QStringLiteral("uiDisplayMemory"), double(uiDisplay)},
        {QStringLiteral("coreDisplayMemory"), double(coreDisplay)},
        {QStringLiteral("cpuMicros"), double(cpu)},
        {QStringLiteral("privateMemory"), double(ui.privateUsage + core.privateUsage)},
        {QStringLiteral("totalMemory"), double(ui.workingSet + core.workingSet)},
        {QStringLiteral("requestedRenderer"), stored("requestedRenderer")},
        {QStringLiteral("renderRecovered"), stored("renderRecovered")},
        {QStringLiteral("adapter"), stored("renderAdapter")},
        {QStringLiteral("softwareDevice"), stored("renderSoftwareDevice")},
        {QStringLiteral("logicalCpus"), QThread::idealThreadCount()},
    };
}

} // namespace BridgeServices
