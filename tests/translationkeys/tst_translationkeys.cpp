// Every key the interface can ask for has an English text: a missing key shows
// itself (the raw key) in place of a heading, so it must not ship.

#include "keyscan.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kModule = QStringLiteral(VYN_SOURCE_DIR "/qt/qml/VynLauncher");
const QString kAssets = QStringLiteral(VYN_BUILT_ASSETS);
const QString kNamedKeys = QStringLiteral(VYN_KEYS_DIR "/named-keys.txt");

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QJsonObject catalogue(const QString &language)
{
    return QJsonDocument::fromJson(readBytes(kAssets + "/translations/"_L1 + language + ".json"_L1)).object();
}

QString keysOf(const QList<FoundKey> &found)
{
    QStringList keys;
    for (const FoundKey &key : found)
        keys.append(key.key + u'@' + QString::number(key.line));
    return keys.join(u' ');
}

} // namespace

class TranslationKeysTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What the scan takes for a key, and what it must leave alone, whatever
    // shape a page's calls have.
    void scan_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("keys");
        QTest::newRow("plain") << u"text: t(\"a.b\")"_s << u"a.b@1"_s;
        QTest::newRow("store") << u"text: store.t('a.b')"_s << u"a.b@1"_s;
        QTest::newRow("nested owner") << u"page.store.t( \"a.b\" )"_s << u"a.b@1"_s;
        QTest::newRow("i18n.t") << u"i18n.t(\"a.b\")"_s << u"a.b@1"_s;
        QTest::newRow("i18n.text") << u"i18n.text(\"a.b\")"_s << u"a.b@1"_s;
        QTest::newRow("optional owner") << u"dialog?.t(\"a.b\")"_s << u"a.b@1"_s;
        QTest::newRow("with values") << u"t(\"a.count\", { count: n, of: \"x\" })"_s << u"a.count@1"_s;
        QTest::newRow("plural") << u"store.plural(\"a.count\", n, number(n)); plural(\"a.few\", 2)"_s << u"a.count@1 a.few@1"_s;
        QTest::newRow("branches") << u"t(busy\n ? \"a.busy\"\n : \"a.idle\")"_s << u"a.busy@2 a.idle@3"_s;
        QTest::newRow("fallback") << u"t(row.key || \"a.fallback\")"_s << u"a.fallback@1"_s;
        QTest::newRow("built") << u"t(\"a.\" + id)"_s << QString();
        QTest::newRow("template") << u"t(`a.${id}`)"_s << QString();
        QTest::newRow("inner literal") << u"t(String(x || \"\"))"_s << QString();
        QTest::newRow("other function") << u"text(\"source\"); format(\"a.b\"); last(\"a.b\")"_s << QString();
        QTest::newRow("text of another") << u"model.text(\"a.b\")"_s << QString();
        QTest::newRow("declaration") << u"function t(key) { return i18n.text(key) }"_s << QString();
        QTest::newRow("comments") << u"// t(\"a.gone\")\n/* t(\"a.gone\")\n */ t(\"a.kept\")"_s << u"a.kept@3"_s;
        QTest::newRow("inside a text") << u"x = \"t(\\\"a.b\\\")\""_s << QString();
        QTest::newRow("regular expression") << u"s.replace(/[\"']/g, \"\"); t(\"a.after\")"_s << u"a.after@1"_s;
        QTest::newRow("division") << u"w = a / 2; t(\"a.b\") / 3"_s << u"a.b@1"_s;
        QTest::newRow("named property") << u"{ nameKey: \"a.name\", labelKey: 'a.label' }"_s << u"a.name@1 a.label@1"_s;
        QTest::newRow("built property") << u"{ nameKey: \"a.\" + id, other: cond ? nameKey : \"x\" }"_s << QString();
    }

    void scan()
    {
        QFETCH(QString, source);
        QFETCH(QString, keys);
        QCOMPARE(keysOf(scanKeys(source)), keys);
    }

    // Every literal key of the whole interface module, file by file.
    void moduleKeysHaveEnglishTexts()
    {
        const QJsonObject english = catalogue(u"en"_s);
        QVERIFY2(!english.isEmpty(), qPrintable(kAssets));
        QStringList missing;
        QSet<QString> scanned;
        QDirIterator it(kModule, {u"*.qml"_s, u"*.js"_s, u"*.mjs"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString file = path.mid(kModule.size() + 1);
            scanned.insert(file);
            for (const FoundKey &found : scanKeys(QString::fromUtf8(readBytes(path)))) {
                if (!english.contains(found.key))
                    missing.append(u"\"%1\" (%2:%3)"_s.arg(found.key, file).arg(found.line));
            }
        }
        // The scan saw the module, not an empty folder.
        QVERIFY2(scanned.contains(u"qml/settings/FirstRun.qml"_s), qPrintable(kModule));
        QVERIFY2(missing.isEmpty(), qPrintable(u"not in the English catalogue: "_s + missing.join(u", "_s)));
    }

    // Keys the interface is meant to ask for, also where a page builds them at
    // run time or a page's wording changes.
    void namedKeysHaveEnglishTexts()
    {
        const QJsonObject english = catalogue(u"en"_s);
        QStringList named;
        for (const QString &line : QString::fromUtf8(readBytes(kNamedKeys)).split(u'\n')) {
            if (!line.trimmed().isEmpty() && !line.startsWith(u'#'))
                named.append(line.trimmed());
        }
        QVERIFY2(!named.isEmpty(), qPrintable(kNamedKeys));
        QStringList missing;
        for (const QString &key : std::as_const(named)) {
            if (!english.contains(key))
                missing.append(u"\"%1\" (named-keys.txt)"_s.arg(key));
        }
        QVERIFY2(missing.isEmpty(), qPrintable(u"not in the English catalogue: "_s + missing.join(u", "_s)));
    }

    // The first-run import cards' headings are translated in every offered
    // language, not left to the English fallback.
    void firstRunHeadingsInEveryLanguage()
    {
        const QJsonArray languages = QJsonDocument::fromJson(readBytes(kAssets + "/languages.json"_L1)).array();
        QVERIFY(!languages.isEmpty());
        for (const QJsonValue &entry : languages) {
            const QString id = entry.toObject().value("id"_L1).toString();
            const QJsonObject own = catalogue(id);
            for (const QString key : {u"accounts.minecraft"_s, u"library.instances"_s})
                QVERIFY2(!own.value(key).toString().isEmpty(), qPrintable(id + u": "_s + key));
        }
    }
};

QTEST_GUILESS_MAIN(TranslationKeysTest)
#include "tst_translationkeys.moc"
