// The program side of "tools/bench install": one 64 MiB catalogue install
// through the real Bridge and stand-in core, in a home of its own, then a
// second one cancelled mid-copy. Prints "BENCH install ..." lines: the core's
// resident memory before and at its peak during the copy, the progress events
// per second, and how long the install's failure took after "cancel".

#include "bridge.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

const qint64 Size = 64 * 1024 * 1024;

bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The resident memory of our child named vyn-launcher-core, in KiB.
qint64 coreRss()
{
    const QString self = QString::number(QCoreApplication::applicationPid());
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLatin1(status.readAll());
        if (!text.contains(QLatin1String("Name:\tvyn-launcher-co")) || !text.contains(QStringLiteral("PPid:\t%1\n").arg(self)))
            continue;
        for (const QString &line : text.split(u'\n')) {
            if (line.startsWith(QLatin1String("VmRSS:")))
                return line.section(u':', 1).trimmed().section(u' ', 0, 0).toLongLong();
        }
    }
    return -1;
}

bool wait(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    QByteArray blob(Size, Qt::Uninitialized);
    quint32 seed = 7;
    for (char &byte : blob) {
        seed = seed * 1664525u + 1013904223u;
        byte = char(seed >> 24);
    }
    const QString sha1 = QString::fromLatin1(QCryptographicHash::hash(blob, QCryptographicHash::Sha1).toHex());
    const QJsonObject version{{QStringLiteral("id"), QStringLiteral("big-1")},
                              {QStringLiteral("version_number"), QStringLiteral("1")},
                              {QStringLiteral("game_versions"), QJsonArray{QStringLiteral("1.21.1")}},
                              {QStringLiteral("loaders"), QJsonArray{QStringLiteral("fabric")}},
                              {QStringLiteral("files"),
                               QJsonArray{QJsonObject{{QStringLiteral("filename"), QStringLiteral("big.jar")},
                                                      {QStringLiteral("sha1"), sha1},
                                                      {QStringLiteral("size"), double(Size)}}}}};
    const QJsonObject catalogue{{QStringLiteral("projects"),
                                 QJsonArray{QJsonObject{{QStringLiteral("project_id"), QStringLiteral("big")},
                                                        {QStringLiteral("title"), QStringLiteral("Big")},
                                                        {QStringLiteral("project_type"), QStringLiteral("mod")},
                                                        {QStringLiteral("versions"), QJsonArray{version}}}}}};
    if (!write(home.filePath(QStringLiteral("core/catalog/blobs/")) + sha1, blob)
        || !write(home.filePath(QStringLiteral("core/catalog/modrinth.json")), QJsonDocument(catalogue).toJson())
        || !write(home.filePath(QStringLiteral("instances/alpha/instance.json")),
                  R"({"name": "Alpha", "gameVersion": "1.21.1", "loader": "fabric"})"))
        return 2;
    blob = QByteArray();

    qputenv("VYN_QT_HOME", home.path().toUtf8());
    Bridge bridge(QStringLiteral(VYN_CORE_PATH));
    if (!wait([&] { return bridge.isReady(); }, 10000))
        return 3;

    QHash<int, QString> answers;
    int progress = 0;
    QObject::connect(&bridge, &Bridge::response, &app, [&](int id, const QVariant &, const QString &error) {
        answers.insert(id, error.isEmpty() ? QStringLiteral("ok") : error);
    });
    QObject::connect(&bridge, &Bridge::event, &app, [&](const QString &name, const QVariant &) {
        if (name == QLatin1String("progress"))
            ++progress;
    });
    const QJsonObject args{{QStringLiteral("action"), QStringLiteral("install")},
                           {QStringLiteral("args"),
                            QJsonObject{{QStringLiteral("id"), QStringLiteral("alpha")},
                                        {QStringLiteral("kind"), QStringLiteral("mod")},
                                        {QStringLiteral("projectId"), QStringLiteral("big")},
                                        {QStringLiteral("versionId"), QStringLiteral("big-1")},
                                        {QStringLiteral("world"), QString()}}}};

    const qint64 before = coreRss();
    qint64 peak = before;
    QElapsedTimer clock;
    clock.start();
    const int install = bridge.invoke(QStringLiteral("minecraft"), args);
    wait(
        [&] {
            peak = std::max(peak, coreRss());
            return answers.contains(install);
        },
        120000);
    const double seconds = clock.elapsed() / 1000.0;
    // One file: its start and end events, the rest paced between them.
    std::printf("BENCH install result=%s seconds=%.2f rss_before_mib=%.1f rss_peak_mib=%.1f growth_mib=%.1f "
                "progress_events=%d between_per_s=%.1f\n",
                qPrintable(answers.value(install)), seconds, before / 1024.0, peak / 1024.0, (peak - before) / 1024.0, progress,
                seconds > 0 ? std::max(0, progress - 2) / seconds : 0.0);

    QFile::remove(home.filePath(QStringLiteral("instances/alpha/game/mods/big.jar")));
    const int second = bridge.invoke(QStringLiteral("minecraft"), args);
    const int seen = progress;
    // Cancelled as soon as the copy has begun.
    wait([&] { return progress > seen; }, 10000);
    QElapsedTimer cancel;
    cancel.start();
    bridge.invoke(QStringLiteral("cancel"));
    wait([&] { return answers.contains(second); }, 10000);
    std::printf("BENCH install cancel_ms=%lld answer=%s file_left=%s\n", (long long)cancel.elapsed(),
                qPrintable(answers.value(second).left(40)),
                QFileInfo::exists(home.filePath(QStringLiteral("instances/alpha/game/mods/big.jar"))) ? "yes" : "no");
    return 0;
}
