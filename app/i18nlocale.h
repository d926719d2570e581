#pragma once

#include <QCache>
#include <QJsonObject>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>

// Translations: the message catalogues and the current language. The catalogue
// in force is English overlaid with the chosen language and, when the playful
// variant is on, the lolcat catalogues.
class Locale : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantMap messages READ messages NOTIFY messagesChanged)
    Q_PROPERTY(QString language READ language NOTIFY messagesChanged)
    Q_PROPERTY(int revision READ revision NOTIFY messagesChanged)
    Q_PROPERTY(QVariantList languages READ languages CONSTANT)
public:
    explicit Locale(QObject *parent = nullptr);
    // Reads languages.json and translations/ under assetsDirectory.
    explicit Locale(const QString &assetsDirectory, QObject *parent = nullptr);
    ~Locale() override;

    Q_INVOKABLE QString text(const QString &key) const;
    // The message, or undefined where the catalogue lacks it; one lookup, where
    // reading `messages` from a script copies the whole catalogue.
    Q_INVOKABLE QVariant message(const QString &key) const;
    Q_INVOKABLE void configure(const QString &language, bool lolcat);
    Q_INVOKABLE QString preferredLanguage() const;

    // The offered language for a locale name such as de_DE, else "en".
    QString languageForLocale(const QString &localeName) const;
    QJsonObject loadTranslation(const QString &name) const;

    QVariantMap messages() const { return m_messages; }
    QString language() const { return m_language; }
    int revision() const { return m_revision; }
    QVariantList languages() const { return m_languages; }

    // Language identifiers as catalogue files name them: en, pt_BR, zh-Hant.
    static bool isLanguageId(const QString &id);

Q_SIGNALS:
    void messagesChanged();

private:
    void readLanguages();
    QVariantMap merge(const QString &selected, bool lolcat) const;

    QString m_assetsDirectory;
    QVariantList m_languages;
    QVariantMap m_messages;
    QString m_language = QStringLiteral("en");
    bool m_configured = false;
    bool m_lolcat = false;
    int m_revision = 0;
    QCache<QString, QVariantMap> m_catalogueCache{3};
};
