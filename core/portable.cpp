#include "portable.h"

#include "library.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>

bool Portable::configPath(const QString &path)
{
    const QStringList parts = path.split(u'/');
    if (parts.size() < 2 || parts.first() != QLatin1String("config"))
        return false;
    for (const QString &part : parts) {
        if (!Library::plainName(part) || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

bool Portable::configs(const QJsonValue &list, QList<Config> *configs, QString *error)
{
    for (const QJsonValue &value : list.toArray()) {
        const QJsonObject config = value.toObject();
        const QString path = config.value(QLatin1String("path")).toString();
        const QByteArray::FromBase64Result data = QByteArray::fromBase64Encoding(
            config.value(QLatin1String("data")).toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!configPath(path) || !data || data.decoded.size() > ConfigLimit) {
            *error = QStringLiteral("The pack carries a config file that cannot be applied: %1").arg(path.left(120));
            return false;
        }
        configs->append({path, *data});
    }
    return true;
}

QJsonObject Portable::settings(const QJsonObject &given)
{
    static const QRegularExpression word(QStringLiteral("^[a-z][a-z0-9-]{0,31}$"));
    QJsonObject settings;
    for (const char *name : {"memory", "width", "height"}) {
        const QJsonValue value = given.value(QLatin1String(name));
        const double number = value.toDouble(-1);
        if (value.isDouble() && number == std::floor(number) && number >= 1
            && number <= (qstrcmp(name, "memory") == 0 ? 256 : 16384))
            settings.insert(QLatin1String(name), int(number));
    }
    for (const char *name : {"color", "cardStyle"}) {
        const QString value = given.value(QLatin1String(name)).toString();
        if (word.match(value).hasMatch())
            settings.insert(QLatin1String(name), value);
    }
    return settings;
}

QString Portable::icon(const QString &value)
{
    static const QRegularExpression builtIn(QStringLiteral("^[a-z0-9][a-z0-9_-]{0,63}$"));
    if (builtIn.match(value).hasMatch())
        return value;
    if (value.startsWith(QLatin1String("data:image/")) && value.size() <= 256 * 1024)
        return value;
    return {};
}
