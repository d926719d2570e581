// Saving instances: a new one is laid out in a staging folder and moved into
// the library in one rename, so a half-made instance never shows in the list;
// an existing one has the draft laid over its stored record, which keeps the
// fields this core does not know.

#include "dispatcher.h"
#include "installs.h"
#include "java.h"
#include "library.h"
#include "versions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QUuid>

// What a new instance starts from; the assistant's short form relies on these.
QJsonObject Library::instanceDefaults()
{
    return {
        {QStringLiteral("loader"), QStringLiteral("vanilla")},
        {QStringLiteral("loaderVersion"), QString()},
        {QStringLiteral("versionLabel"), QString()},
        {QStringLiteral("memory"), 4},
        {QStringLiteral("javaPath"), QString()},
        {QStringLiteral("jvmArgs"), QJsonArray()},
        {QStringLiteral("width"), 1280},
        {QStringLiteral("height"), 720},
        {QStringLiteral("group"), QString()},
        {QStringLiteral("color"), QStringLiteral("blue")},
        {QStringLiteral("cardStyle"), QStringLiteral("accent")},
        {QStringLiteral("icon"), QString()},
        {QStringLiteral("iconUrl"), QString()},
        {QStringLiteral("lastPlayed"), 0},
    };
}

// The library order is kept only once something has written it; a new
// instance goes last.
void Library::appendToOrder(const CoreState &state, const QString &id)
{
    const QString path = state.home() + QStringLiteral("/library-order.json");
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    file.close();
    if (!document.isArray())
        return;
    QJsonArray order = document.array();
    if (order.contains(id))
        return;
    order.append(id);
    QString ignored;
    RecordFile::write(path, QJsonDocument(order).toJson(QJsonDocument::Compact), &ignored);
}

namespace {

const QString RecordName = QStringLiteral("instance.json");
constexpr qsizetype MaxRecordBytes = 8 * 1024 * 1024;
constexpr qsizetype MaxDataIcon = 3145728;

QString refused(const QString &field, const QString &why)
{
    return QStringLiteral("Cannot save the instance: \"%1\" %2").arg(field, why);
}

bool wholeInRange(const QJsonValue &value, double low, double high)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    return number == double(qint64(number)) && number >= low && number <= high;
}

bool iconAllowed(const QString &icon)
{
    if (icon.isEmpty())
        return true;
    if (icon.startsWith(QLatin1String("/assets/")))
        return !icon.contains(QLatin1String("..")) && !icon.contains(u'\\');
    if (icon.startsWith(QLatin1String("data:image/")))
        return icon.size() <= MaxDataIcon;
    const QUrl url(icon, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

// The first reason the record cannot be stored, or empty.
QString check(const QJsonObject &record)
{
    if (record.value(QLatin1String("name")).toString().trimmed().isEmpty())
        return refused(QStringLiteral("name"), QStringLiteral("is empty"));
    const QString version = record.value(QLatin1String("gameVersion")).toString();
    if (version.isEmpty())
        return refused(QStringLiteral("gameVersion"), QStringLiteral("is empty"));
    if (!Names::plain(version))
        return refused(QStringLiteral("gameVersion"), QStringLiteral("is not a version name"));
    static const QStringList loaders{QStringLiteral("vanilla"), QStringLiteral("fabric"), QStringLiteral("quilt"),
                                     QStringLiteral("forge"), QStringLiteral("neoforge")};
    if (!loaders.contains(record.value(QLatin1String("loader")).toString()))
        return refused(QStringLiteral("loader"), QStringLiteral("is not a known loader"));
    const QString loaderVersion = record.value(QLatin1String("loaderVersion")).toString();
    if (!loaderVersion.isEmpty() && !Names::plain(loaderVersion))
        return refused(QStringLiteral("loaderVersion"), QStringLiteral("is not a version name"));
    if (!wholeInRange(record.value(QLatin1String("memory")), 1, 256))
        return refused(QStringLiteral("memory"), QStringLiteral("must be whole gigabytes from 1 to 256"));
    if (!wholeInRange(record.value(QLatin1String("width")), 640, 7680))
        return refused(QStringLiteral("width"), QStringLiteral("must be from 640 to 7680"));
    if (!wholeInRange(record.value(QLatin1String("height")), 480, 4320))
        return refused(QStringLiteral("height"), QStringLiteral("must be from 480 to 4320"));
    const QJsonValue arguments = record.value(QLatin1String("jvmArgs"));
    bool strings = arguments.isArray();
    for (const QJsonValue &argument : arguments.toArray())
        strings = strings && argument.isString();
    if (!strings)
        return refused(QStringLiteral("jvmArgs"), QStringLiteral("must be a list of texts"));
    const QJsonValue icon = record.value(QLatin1String("icon"));
    if (!icon.isString() || !iconAllowed(icon.toString()))
        return refused(QStringLiteral("icon"), QStringLiteral("is not a picture this launcher can use"));
    QString javaError;
    Java::resolve(record.value(QLatin1String("javaPath")).toString(), &javaError);
    if (!javaError.isEmpty())
        return refused(QStringLiteral("javaPath"), QStringLiteral("is not usable: ") + javaError);
    if (QJsonDocument(record).toJson(QJsonDocument::Compact).size() > MaxRecordBytes)
        return QStringLiteral("Cannot save the instance: the record is larger than 8 MiB");
    return {};
}

QJsonObject overlay(QJsonObject base, const QJsonObject &top)
{
    for (auto it = top.begin(); it != top.end(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

void tidy(QJsonObject *record)
{
    record->insert(QStringLiteral("name"), record->value(QLatin1String("name")).toString().trimmed());
    // A scene without a picture means nothing to the card.
    if (record->value(QLatin1String("iconScene")).isNull() || record->value(QLatin1String("iconScene")).isUndefined())
        record->remove(QStringLiteral("iconScene"));
}

bool writeRecord(const QString &path, const QJsonObject &record, QString *error)
{
    return JsonFile::write(path, record, error);
}

Outcome create(CoreState &state, QJsonObject record)
{
    record = overlay(Library::instanceDefaults(), record);
    tidy(&record);
    if (const QString problem = check(record); !problem.isEmpty())
        return Outcome::fail(problem);

    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    record.insert(QStringLiteral("id"), id);
    record.insert(QStringLiteral("createdAt"), QDateTime::currentSecsSinceEpoch());

    const QString staging = state.home() + QStringLiteral("/core/staging/") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString target = state.instancesPath() + u'/' + id;
    QString error;
    bool laidOut = QDir().mkpath(state.instancesPath());
    for (const char *folder : {"game/mods", "game/resourcepacks", "game/shaderpacks", "game/saves", "game/config"})
        laidOut = laidOut && QDir().mkpath(staging + u'/' + QLatin1String(folder));
    if (!laidOut) {
        QDir(staging).removeRecursively();
        return Outcome::fail(QStringLiteral("Cannot lay out the new instance in %1").arg(QDir::toNativeSeparators(staging)));
    }
    if (!writeRecord(staging + u'/' + RecordName, record, &error) || !QDir().rename(staging, target)) {
        QDir(staging).removeRecursively();
        return Outcome::fail(error.isEmpty() ? QStringLiteral("Cannot move the new instance into the library") : error);
    }
    Library::appendToOrder(state, id);
    return Outcome::ok(record);
}

Outcome update(CoreState &state, const QString &id, const QJsonObject &draft)
{
    QString error;
    const QString folder = Library::instanceFolder(state, id, &error);
    if (folder.isEmpty())
        return Outcome::fail(error);
    bool readable = false;
    const QJsonObject stored = JsonFile::read(folder + u'/' + RecordName, &readable);
    if (!readable)
        return Outcome::fail(QStringLiteral("The record of instance \"%1\" is damaged").arg(id));
    QJsonObject record = overlay(overlay(Library::instanceDefaults(), stored), draft);
    // The draft decides the scene: one it leaves out is gone.
    if (!draft.contains(QLatin1String("iconScene")))
        record.remove(QStringLiteral("iconScene"));
    tidy(&record);
    record.insert(QStringLiteral("id"), id);
    if (const QString problem = check(record); !problem.isEmpty())
        return Outcome::fail(problem);
    if (!writeRecord(folder + u'/' + RecordName, record, &error))
        return Outcome::fail(error);
    return Outcome::ok(record);
}

Outcome save(CoreState &state, const Args &args)
{
    if (!args.value(QLatin1String("instance")).isObject())
        return Outcome::fail(QStringLiteral("Cannot save the instance: \"instance\" is not a record"));
    // The assistant's plan sends only {name, gameVersion, loader}: the defaults fill the rest.
    const QJsonObject draft = args.value(QLatin1String("instance")).toObject();
    const QString id = draft.value(QLatin1String("id")).toString();
    if (id.isEmpty()) {
        QJsonObject record = draft;
        record.remove(QStringLiteral("id"));
        return create(state, record);
    }
    return update(state, id, draft);
}

} // namespace

QJsonObject Installs::newInstanceRecord(const CoreState &, const QString &name, const QString &gameVersion, const QString &loader)
{
    QJsonObject record = overlay(Library::instanceDefaults(),
                                 QJsonObject{{QStringLiteral("name"), name},
                                             {QStringLiteral("gameVersion"), gameVersion},
                                             {QStringLiteral("loader"), loader}});
    tidy(&record);
    record.insert(QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces));
    record.insert(QStringLiteral("createdAt"), QDateTime::currentSecsSinceEpoch());
    return record;
}

void Installs::instanceAdded(const CoreState &state, const QString &id)
{
    Library::appendToOrder(state, id);
}

void addInstanceHandlers(Dispatcher &dispatcher)
{
    dispatcher.addAction(QStringLiteral("minecraft"), QStringLiteral("save"), save);
}
