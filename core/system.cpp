// Facts about the machine the game runs on, and the fixed folders of the home
// that the interface can show in the file manager.

#include "dispatcher.h"
#include "product.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {

QString adapterName(const QString &vendor)
{
    const QString id = vendor.trimmed().toLower();
    if (id == QLatin1String("0x10de"))
        return QStringLiteral("NVIDIA GPU");
    if (id == QLatin1String("0x1002"))
        return QStringLiteral("AMD GPU");
    if (id == QLatin1String("0x8086"))
        return QStringLiteral("Intel GPU");
    return QStringLiteral("GPU ") + id;
}

// The graphics adapters the kernel lists (connectors such as card0-DP-1 are no adapters).
Outcome gpuInfo(CoreState &state, const Args &)
{
    QJsonArray adapters;
    bool ready = false;
    bool fixture = false;
    const QString fixturePath = state.home() + QStringLiteral("/core/gpu.json");
    if (QFileInfo::exists(fixturePath)) {
        const QJsonObject stored = JsonFile::read(fixturePath, &fixture);
        if (fixture) {
            for (const QJsonValue &name : stored.value(QLatin1String("adapters")).toArray()) {
                if (name.isString())
                    adapters.append(name);
            }
            ready = stored.value(QLatin1String("ready")).toBool();
        }
    }
    if (!fixture) {
        static const QRegularExpression cardName(QStringLiteral("^card[0-9]+$"));
        bool nvidia = false;
        const QDir drm(QStringLiteral("/sys/class/drm"));
        for (const QString &card : drm.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name)) {
            if (!cardName.match(card).hasMatch())
                continue;
            QFile vendor(drm.filePath(card + QStringLiteral("/device/vendor")));
            if (!vendor.open(QIODevice::ReadOnly))
                continue;
            const QString id = QString::fromLatin1(vendor.read(32)).trimmed().toLower();
            nvidia = nvidia || id == QLatin1String("0x10de");
            adapters.append(adapterName(id));
        }
        ready = nvidia && QFileInfo::exists(QStringLiteral("/proc/driver/nvidia/version"));
    }
    // The interface waits for `supported` before it counts the answer as settled.
    return Outcome::ok(QJsonObject{
        {QStringLiteral("adapters"), adapters},
        {QStringLiteral("ready"), ready},
        {QStringLiteral("supported"), true},
    });
}

// Only these folders of the home can be opened; nothing of the path comes from the request.
Outcome openFolder(CoreState &state, const Args &args)
{
    const QString target = args.value(QLatin1String("target")).toString();
    QString folder;
    if (target == QLatin1String("game")) {
        folder = state.instancesPath();
        if (!QDir().mkpath(folder))
            return Outcome::fail(QStringLiteral("Cannot create the game folder"));
    } else if (target == QLatin1String("home")) {
        folder = state.home();
    } else if (target == QLatin1String("disabledMods")) {
        folder = Product::clientFolder(state) + QStringLiteral("/disabled-mods");
    } else {
        return Outcome::fail(QStringLiteral("Unknown folder \"%1\"").arg(target));
    }
    // Test runs open nothing; they are told which folder would have opened.
    if (state.testMode)
        return Outcome::ok(QJsonObject{{QStringLiteral("folder"), folder}});
    if (!QFileInfo(folder).isDir())
        return Outcome::fail(QStringLiteral("The folder \"%1\" does not exist").arg(QDir::toNativeSeparators(folder)));
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {folder}))
        return Outcome::fail(QStringLiteral("Cannot open the folder \"%1\"").arg(QDir::toNativeSeparators(folder)));
    return Outcome::ok();
}

} // namespace

void addSystemHandlers(Dispatcher &dispatcher)
{
    dispatcher.add(QStringLiteral("game_gpu_info"), gpuInfo);
    dispatcher.add(QStringLiteral("open_folder"), openFolder);
}
