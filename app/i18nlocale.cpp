#include "i18nlocale.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>

namespace {

const QString kEnglish = QStringLiteral("en");
const QString kLolcatSuffix = QStringLiteral(".lolcat");

// Flags name picture files on the language pages, so they are held to the same
// kind of rule as language ids: lower-case words joined by hyphens.
bool isFlagName(const QString &flag)
{
    static const QRegularExpression pattern = [] {
        QRegularExpression re(QStringLiteral("^[a-z0-9]+(-[a-z0-9]+)*$"));
        re.optimize();
        return re;
    }();
    return pattern.match(flag).hasMatch();
}

QString defaultAssetsDirectory()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/assets");
}

} // namespace

Locale::Locale(QObject *parent)
    : Locale(defaultAssetsDirectory(), parent)
{
}

Locale::Locale(const QString &assetsDirectory, QObject *parent)
    : QObject(parent)
    , m_assetsDirectory(assetsDirectory)
{
    readLanguages();
    configure(kEnglish, false);
}

Locale::~Locale() = default;

bool Locale::isLanguageId(const QString &id)
{
    static const QRegularExpression pattern = [] {
        QRegularExpression re(QStringLiteral("^[A-Za-z]{2,3}([_-][A-Za-z0-9]{2,8})*$"));
        re.optimize();
        return re;
    }();
    return pattern.match(id).hasMatch();
}

QString Locale::text(const QString &key) const
{
    const auto it = m_messages.constFind(key);
    if (it == m_messages.cend())
        return key;
    // A text with plural forms read without a count: the general form.
    if (it.value().typeId() == QMetaType::QVariantMap)
        return it.value().toMap().value(QStringLiteral("other")).toString();
    return it.value().toString();
}

QVariant Locale::message(const QString &key) const
{
    return m_messages.value(key);
}

void Locale::configure(const QString &language, bool lolcat)
{
    QString selected = kEnglish;
    for (const QVariant &entry : std::as_const(m_languages)) {
        if (entry.toMap().value(QStringLiteral("id")).toString() == language) {
            selected = language;
            break;
        }
    }
    if (m_configured && selected == m_language && lolcat == m_lolcat)
        return;

    const QString key = lolcat ? selected + kLolcatSuffix : selected;
    QVariantMap map;
    if (const QVariantMap *cached = m_catalogueCache.object(key)) {
        map = *cached;
    } else {
        map = merge(selected, lolcat);
        m_catalogueCache.insert(key, new QVariantMap(map), 1);
    }

    m_language = selected;
    m_lolcat = lolcat;
    m_configured = true;
    m_messages = map;
    ++m_revision;
    Q_EMIT messagesChanged();
}

QString Locale::preferredLanguage() const
{
    return languageForLocale(QLocale::system().name());
}

QString Locale::languageForLocale(const QString &localeName) const
{
    const QString wanted = localeName.section(QLatin1Char('_'), 0, 0);
    for (const QVariant &entry : std::as_const(m_languages)) {
        if (entry.toMap().value(QStringLiteral("id")).toString() == wanted)
            return wanted;
    }
    return kEnglish;
}

QJsonObject Locale::loadTranslation(const QString &name) const
{
    // Names come from languages.json: only a language id, optionally with the
    // lolcat suffix, may become part of a path.
    const QString id = name.endsWith(kLolcatSuffix) ? name.chopped(kLolcatSuffix.size()) : name;
    if (!isLanguageId(id))
        return {};
    QFile file(m_assetsDirectory + QStringLiteral("/translations/") + name + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return document.isObject() ? document.object() : QJsonObject();
}

void Locale::readLanguages()
{
    QFile file(m_assetsDirectory + QStringLiteral("/languages.json"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isArray())
        return;
    const QJsonArray entries = document.array();
    for (const QJsonValue &value : entries) {
        QVariantMap entry = value.toObject().toVariantMap();
        // An entry whose id could not name a catalogue file is not offered at all.
        if (!isLanguageId(entry.value(QStringLiteral("id")).toString()))
            continue;
        const auto flag = entry.constFind(QStringLiteral("flag"));
        if (flag != entry.cend() && !isFlagName(flag.value().toString()))
            entry.remove(QStringLiteral("flag"));
        m_languages.append(entry);
    }
}

QVariantMap Locale::merge(const QString &selected, bool lolcat) const
{
    const QJsonObject base = loadTranslation(kEnglish);
    const QJsonObject own = selected == kEnglish ? base : loadTranslation(selected);
    QJsonObject ownLolcat;
    QJsonObject baseLolcat;
    if (lolcat) {
        baseLolcat = loadTranslation(kEnglish + kLolcatSuffix);
        ownLolcat = selected == kEnglish ? baseLolcat : loadTranslation(selected + kLolcatSuffix);
    }

    // English decides which keys exist; the others only supply texts. A text
    // is a string or an object of plural forms; anything else is no text.
    const auto textOf = [](const QJsonValue &value) -> QVariant {
        if (value.isString() && !value.toString().isEmpty())
            return value.toString();
        if (value.isObject() && value.toObject().value(QLatin1String("other")).isString())
            return value.toObject().toVariantMap();
        return {};
    };
    QVariantMap merged;
    for (auto it = base.begin(); it != base.end(); ++it) {
        const QVariant ownText = textOf(own.value(it.key()));
        const bool hasOwn = ownText.isValid();
        QVariant value = hasOwn ? ownText : textOf(it.value());
        if (lolcat) {
            QVariant candidate = textOf(ownLolcat.value(it.key()));
            if (!candidate.isValid() && !hasOwn)
                candidate = textOf(baseLolcat.value(it.key()));
            if (candidate.isValid())
                value = candidate;
        }
        merged.insert(it.key(), value.isValid() ? value : QVariant(QString()));
    }
    return merged;
}
