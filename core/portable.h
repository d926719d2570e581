#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// What a shared pack may carry besides its content, judged the same way on
// every share, import and channel update: config files only below
// game/config, and a short whitelist of instance settings.
namespace Portable {

struct Config
{
    QString path; // below game/, starting "config/"
    QByteArray data;
};

// The most one config file may hold.
constexpr qsizetype ConfigLimit = 1 << 20;

// A path below game/ that stays inside game/config: "config/" and plain parts.
bool configPath(const QString &path);
// The {path, data (base64)} list of a link or channel; false with the reason
// when any entry could land outside game/config or is not whole.
bool configs(const QJsonValue &list, QList<Config> *configs, QString *error);
// Memory, window size, colour and card style; never the Java path, its
// arguments, wrappers, environment or version source.
QJsonObject settings(const QJsonObject &given);
// An instance icon that may travel: a built-in picture's name or an image
// data address of at most 256 KiB; empty otherwise.
QString icon(const QString &value);

} // namespace Portable
