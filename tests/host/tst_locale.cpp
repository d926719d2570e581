#include "i18nlocale.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

void writeJson(const QString &path, const QJsonDocument &document)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(document.toJson());
}

QJsonObject readObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

class LocaleTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString assets() const { return m_dir.path(); }

    void writeCatalogue(const QString &name, const QJsonObject &messages)
    {
        writeJson(assets() + "/translations/" + name + ".json", QJsonDocument(messages));
    }

    void writeLanguages(const QJsonArray &languages) { writeJson(assets() + "/languages.json", QJsonDocument(languages)); }

private Q_SLOTS:
    // A small set of catalogues: English, German with its lolcat variant,
    // French, and the English lolcat variant.
    void init()
    {
        QDir(assets()).removeRecursively();
        QDir().mkpath(assets());
        writeLanguages({QJsonObject{{"id", "en"}, {"label", "English"}, {"flag", "gb"}},
                        QJsonObject{{"id", "de"}, {"label", "Deutsch"}, {"flag", "de"}},
                        QJsonObject{{"id", "fr"}, {"label", "Français"}, {"flag", "fr"}}});
        writeCatalogue("en",
                       {{"a.both", "Both"},
                        {"a.englishOnly", "English only"},
                        {"a.lolcatEnglish", "Lolcat in English"},
                        {"a.lolcatGerman", "Lolcat in German"},
                        {"a.notText", 5},
                        {"a.emptyGerman", "Empty in German"},
                        {"a.count", QJsonObject{{"one", "{count} mod"}, {"other", "{count} mods"}}}});
        writeCatalogue("de",
                       {{"a.both", "Beide"},
                        {"a.lolcatGerman", "Lolcat auf Deutsch"},
                        {"a.lolcatEnglish", "Nur Deutsch"},
                        {"a.emptyGerman", ""},
                        {"a.germanOnly", "Nur hier"},
                        {"a.count", QJsonObject{{"one", "ein Mod"}, {"other", "{count} Mods"}}}});
        writeCatalogue("de.lolcat", {{"a.lolcatGerman", "LOLCAT DE"}});
        writeCatalogue("en.lolcat",
                       {{"a.lolcatEnglish", "LOLCAT EN"}, {"a.englishOnly", "ENGLISH LOL"}, {"a.lolcatGerman", "LOLCAT EN FOR DE"}});
        writeCatalogue("fr", {{"a.both", "Les deux"}, {"a.count", QJsonObject{{"one", "{count} mod"}}}});
    }

    void englishAtConstruction()
    {
        Locale locale(assets());
        QCOMPARE(locale.revision(), 1);
        QCOMPARE(locale.language(), QStringLiteral("en"));
        QCOMPARE(locale.text("a.both"), QStringLiteral("Both"));
        QCOMPARE(locale.text("missing.everywhere"), QStringLiteral("missing.everywhere"));
        // The lookup scripts use where a missing key must stay distinguishable.
        QCOMPARE(locale.message("a.both"), QVariant(QStringLiteral("Both")));
        QVERIFY(!locale.message("missing.everywhere").isValid());
        QCOMPARE(locale.languages().size(), 3);
    }

    void merge_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("lolcat");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("own text") << "de" << false << "a.both" << "Beide";
        QTest::newRow("English where the language lacks it") << "de" << false << "a.englishOnly" << "English only";
        QTest::newRow("empty own text falls back") << "de" << false << "a.emptyGerman" << "Empty in German";
        QTest::newRow("English value not a text") << "de" << false << "a.notText" << "";
        QTest::newRow("own lolcat") << "de" << true << "a.lolcatGerman" << "LOLCAT DE";
        QTest::newRow("translated text beats English lolcat") << "de" << true << "a.lolcatEnglish" << "Nur Deutsch";
        QTest::newRow("English lolcat where the language lacks it") << "de" << true << "a.englishOnly" << "ENGLISH LOL";
        QTest::newRow("English lolcat") << "en" << true << "a.lolcatEnglish" << "LOLCAT EN";
        QTest::newRow("no lolcat catalogue of its own") << "fr" << true << "a.both" << "Les deux";
        QTest::newRow("no lolcat catalogue, English lolcat") << "fr" << true << "a.lolcatEnglish" << "LOLCAT EN";
    }

    void merge()
    {
        QFETCH(QString, language);
        QFETCH(bool, lolcat);
        QFETCH(QString, key);
        QFETCH(QString, text);
        Locale locale(assets());
        locale.configure(language, lolcat);
        QCOMPARE(locale.language(), language);
        QVERIFY(locale.messages().contains(key));
        QCOMPARE(locale.text(key), text);
    }

    void keysComeFromEnglish()
    {
        Locale locale(assets());
        locale.configure("de", true);
        QVERIFY(!locale.messages().contains("a.germanOnly"));
        QCOMPARE(locale.text("a.germanOnly"), QStringLiteral("a.germanOnly"));
        QCOMPARE(locale.messages().size(), 7);
    }

    // Plural forms travel whole to the scripts, which pick one by the count;
    // a form set without its general form is no text and English stands in.
    void pluralForms_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("one");
        QTest::addColumn<QString>("other");
        QTest::newRow("English") << "en" << "{count} mod" << "{count} mods";
        QTest::newRow("own forms") << "de" << "ein Mod" << "{count} Mods";
        QTest::newRow("forms without other") << "fr" << "{count} mod" << "{count} mods";
    }

    void pluralForms()
    {
        QFETCH(QString, language);
        QFETCH(QString, one);
        QFETCH(QString, other);
        Locale locale(assets());
        locale.configure(language, false);
        const QVariantMap forms = locale.message("a.count").toMap();
        QCOMPARE(forms.value("one").toString(), one);
        QCOMPARE(forms.value("other").toString(), other);
        QCOMPARE(locale.text("a.count"), other);
    }

    void unlistedLanguages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("not listed") << "es";
        QTest::newRow("case differs") << "DE";
        QTest::newRow("empty") << "";
    }

    void unlistedLanguages()
    {
        QFETCH(QString, language);
        Locale locale(assets());
        locale.configure("de", false);
        locale.configure(language, false);
        QCOMPARE(locale.language(), QStringLiteral("en"));
        QCOMPARE(locale.text("a.both"), QStringLiteral("Both"));
    }

    void withoutLanguageList()
    {
        QFile::remove(assets() + "/languages.json");
        Locale locale(assets());
        QVERIFY(locale.languages().isEmpty());
        locale.configure("de", false);
        QCOMPARE(locale.language(), QStringLiteral("en"));
        QCOMPARE(locale.text("a.both"), QStringLiteral("Both"));
    }

    void revisionAndSignal()
    {
        Locale locale(assets());
        QSignalSpy changed(&locale, &Locale::messagesChanged);
        locale.configure("de", false);
        QCOMPARE(locale.revision(), 2);
        locale.configure("de", true); // the flag alone is a new catalogue
        QCOMPARE(locale.revision(), 3);
        locale.configure("de", true); // nothing new
        QCOMPARE(locale.revision(), 3);
        locale.configure("xx", false); // falls back to English
        locale.configure("en", false); // English already in force
        QCOMPARE(locale.revision(), 4);
        QCOMPARE(changed.count(), 3);
    }

    void cacheOfThree()
    {
        Locale locale(assets()); // en is merged and cached
        locale.configure("de", false);
        locale.configure("de", true);
        // The files change under the cache: only a merge from the files shows it.
        writeCatalogue("de", {{"a.both", "Neu"}});
        writeCatalogue("en", {{"a.both", "New"}});

        locale.configure("de", false); // cached
        QCOMPARE(locale.text("a.both"), QStringLiteral("Beide"));
        locale.configure("fr", false); // fourth combination evicts the least recently used: en
        locale.configure("de", false); // still cached
        QCOMPARE(locale.text("a.both"), QStringLiteral("Beide"));
        locale.configure("en", false); // merged again from the files
        QCOMPARE(locale.text("a.both"), QStringLiteral("New"));
        QCOMPARE(locale.revision(), 7);
    }

    void preferredLanguage_data()
    {
        QTest::addColumn<QJsonArray>("languages");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        const QJsonArray pt{QJsonObject{{"id", "en"}}, QJsonObject{{"id", "pt"}}};
        const QJsonArray ptBr{QJsonObject{{"id", "en"}}, QJsonObject{{"id", "pt_BR"}}};
        QTest::newRow("language of the locale offered") << pt << "pt_BR" << "pt";
        QTest::newRow("only the full locale name offered") << ptBr << "pt_BR" << "en";
        QTest::newRow("not offered") << pt << "de_DE" << "en";
        QTest::newRow("bare language") << pt << "pt" << "pt";
        QTest::newRow("C locale") << pt << "C" << "en";
    }

    void preferredLanguage()
    {
        QFETCH(QJsonArray, languages);
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        writeLanguages(languages);
        Locale service(assets());
        QCOMPARE(service.languageForLocale(locale), expected);
    }

    void listedIdsMustNameCatalogues()
    {
        // A catalogue outside translations/ that a crafted id would reach.
        writeJson(assets() + "/evil.json", QJsonDocument(QJsonObject{{"a.both", "Escaped"}}));
        writeLanguages({QJsonObject{{"id", "en"}, {"flag", "gb"}}, QJsonObject{{"id", "../evil"}, {"flag", "xx"}},
                        QJsonObject{{"id", "de"}, {"flag", "../../etc/passwd"}}, QJsonObject{{"id", "fr/../../evil"}}});
        Locale locale(assets());
        const QVariantList languages = locale.languages();
        QCOMPARE(languages.size(), 2);
        QCOMPARE(languages.at(1).toMap().value("id").toString(), QStringLiteral("de"));
        QVERIFY(!languages.at(1).toMap().contains("flag"));
        QCOMPARE(languages.at(0).toMap().value("flag").toString(), QStringLiteral("gb"));

        locale.configure("../evil", false);
        QCOMPARE(locale.language(), QStringLiteral("en"));
        QCOMPARE(locale.text("a.both"), QStringLiteral("Both"));
        QVERIFY(locale.loadTranslation("../evil").isEmpty());
        QVERIFY(locale.loadTranslation("de/../../evil").isEmpty());
        QVERIFY(!locale.loadTranslation("de.lolcat").isEmpty());
    }

    void unreadableCatalogues_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not JSON") << QByteArray("{ broken");
        QTest::newRow("array") << QByteArray("[1, 2]");
        QTest::newRow("empty") << QByteArray();
    }

    void unreadableCatalogues()
    {
        QFETCH(QByteArray, content);
        QFile file(assets() + "/translations/de.json");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        Locale locale(assets());
        locale.configure("de", false);
        QCOMPARE(locale.language(), QStringLiteral("de"));
        QCOMPARE(locale.text("a.both"), QStringLiteral("Both"));
    }

    // The catalogues that ship: English, Russian and Ukrainian translate
    // exactly the English keys; every other offered language translates at
    // least the settings headings and no key English lacks (the rest falls
    // back to English). The lolcat variants add none.
    void shippedCatalogues()
    {
        const QString shipped = QStringLiteral(VYN_BUILT_ASSETS);
        Locale locale(shipped);
        const QJsonObject english = readObject(shipped + "/translations/en.json");
        QVERIFY(!english.isEmpty());
        QVERIFY(!locale.languages().isEmpty());
        for (const QVariant &entry : locale.languages()) {
            const QVariantMap language = entry.toMap();
            const QString id = language.value("id").toString();
            QVERIFY2(!language.value("label").toString().isEmpty(), qPrintable(id));
            const QJsonObject own = readObject(shipped + "/translations/" + id + ".json");
            if (QStringList{QStringLiteral("en"), QStringLiteral("ru"), QStringLiteral("uk")}.contains(id)) {
                QCOMPARE(QStringList(own.keys()), QStringList(english.keys()));
            } else {
                for (const char *heading : {"settings.language", "settings.game"})
                    QVERIFY2(own.contains(QLatin1StringView(heading)), qPrintable(id + ": " + heading));
                for (const QString &key : own.keys())
                    QVERIFY2(english.contains(key), qPrintable(id + ": " + key));
            }
            // A text, or plural forms whose general form is a text.
            for (auto it = own.begin(); it != own.end(); ++it) {
                const QString text = it.value().isObject() ? it.value().toObject().value("other").toString()
                                                           : it.value().toString();
                QVERIFY2(!text.isEmpty(), qPrintable(id + ": " + it.key()));
            }
            locale.configure(id, false);
            QCOMPARE(locale.language(), id);
        }
        const QStringList lolcat = QDir(shipped + "/translations").entryList({"*.lolcat.json"});
        for (const QString &name : lolcat) {
            const QJsonObject variant = readObject(shipped + "/translations/" + name);
            for (const QString &key : variant.keys())
                QVERIFY2(english.contains(key), qPrintable(name + ": " + key));
        }
    }
};

QTEST_GUILESS_MAIN(LocaleTest)
#include "tst_locale.moc"
