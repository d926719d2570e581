// The program side of "tools/bench bridge": round trips through the real
// Bridge against the real stand-in core, in a home of its own.
//
//   bridgeclient small|inflight|request|reply COUNT
//
// small and inflight send "presence_view" one at a time and 64 at once;
// request sends it with 1 MiB of text in its arguments; reply asks for
// "context" with 1 MiB of text in the settings. Prints "result ops=<COUNT>
// ns=<time> request_bytes=<n> reply_bytes=<n>"; a tenth of COUNT more goes
// first, untimed, to warm up.

#include "bridge.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// A mebibyte of base64 text, as a picture or a theme's background travels.
QString mebibyte()
{
    QByteArray bytes(768 * 1024, Qt::Uninitialized);
    quint32 seed = 1;
    for (char &byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        byte = char(seed >> 24);
    }
    return QString::fromLatin1(bytes.toBase64());
}

qsizetype lineBytes(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).size() + 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString kind = argc == 3 ? QString::fromLatin1(argv[1]) : QString();
    const long count = argc == 3 ? std::atol(argv[2]) : 0;
    if (count <= 0
        || !QStringList{QStringLiteral("small"), QStringLiteral("inflight"), QStringLiteral("request"), QStringLiteral("reply")}
                .contains(kind)) {
        std::fprintf(stderr, "usage: bridgeclient small|inflight|request|reply COUNT\n");
        return 2;
    }

    QTemporaryDir home;
    QString command = QStringLiteral("presence_view");
    QJsonObject args{{QStringLiteral("mode"), QStringLiteral("library")}};
    if (kind == QLatin1String("request"))
        args.insert(QStringLiteral("pad"), mebibyte());
    if (kind == QLatin1String("reply")) {
        command = QStringLiteral("context");
        args = {};
        QFile settings(home.filePath(QStringLiteral("settings.json")));
        if (!settings.open(QIODevice::WriteOnly)
            || settings.write(QJsonDocument(QJsonObject{{QStringLiteral("pad"), mebibyte()}}).toJson(QJsonDocument::Compact)) < 0)
            return 2;
    }
    qputenv("VYN_QT_HOME", home.path().toUtf8());
    Bridge bridge(QStringLiteral(VYN_CORE_PATH));

    const long inFlight = kind == QLatin1String("inflight") ? Bridge::MaxPending : 1;
    const long warmup = count / 10;
    const long total = warmup + count;
    long sent = 0, received = 0;
    QElapsedTimer timer;
    QVariant lastValue;
    int status = 0;
    QObject::connect(&bridge, &Bridge::response, &app, [&](int, const QVariant &value, const QString &error) {
        if (!error.isEmpty()) {
            std::fprintf(stderr, "bridgeclient: %s\n", qPrintable(error));
            status = 1;
            QCoreApplication::exit(1);
            return;
        }
        if (++received == warmup)
            timer.start();
        if (received == total) {
            lastValue = value;
            QCoreApplication::exit(0);
            return;
        }
        if (sent < total) {
            bridge.invoke(command, args);
            ++sent;
        }
    });
    const auto begin = [&] {
        if (warmup == 0)
            timer.start();
        for (; sent < std::min(inFlight, total); ++sent)
            bridge.invoke(command, args);
    };
    if (bridge.isReady())
        begin();
    else
        QObject::connect(&bridge, &Bridge::readyChanged, &app, begin, Qt::SingleShotConnection);
    QTimer::singleShot(600000, &app, [] { QCoreApplication::exit(3); });
    if (app.exec() != 0 || status != 0)
        return 1;
    const qint64 elapsed = timer.nsecsElapsed();

    const qsizetype requestBytes = lineBytes(
        {{QStringLiteral("id"), 1}, {QStringLiteral("command"), command}, {QStringLiteral("args"), args}});
    const qsizetype replyBytes = lineBytes(
        {{QStringLiteral("id"), 1}, {QStringLiteral("result"), QJsonValue::fromVariant(lastValue)}});
    std::printf("result ops=%ld ns=%lld request_bytes=%lld reply_bytes=%lld\n", count, (long long)elapsed,
                (long long)requestBytes, (long long)replyBytes);
    return 0;
}
