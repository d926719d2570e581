// The shipped instance icon catalogue: every entry names a picture that the
// icon renderer can use in the way its id says, and every entry has a name in
// each language.
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QtTest>

namespace {

QJsonDocument readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll());
}

QString assets()
{
    return QStringLiteral(VYN_ASSETS_DIR);
}

} // namespace

class TstInstanceIcons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void entriesAreWellFormed();
    void picturesFitTheirKind();
    void comparisonPicturesExist();
    void namesAreTranslated_data();
    void namesAreTranslated();

private:
    QJsonArray m_catalog;
};

void TstInstanceIcons::initTestCase()
{
    const QJsonDocument doc = readJson(assets() + QStringLiteral("/instance-icons/catalog.json"));
    QVERIFY(doc.isArray());
    m_catalog = doc.array();
    QVERIFY(!m_catalog.isEmpty());
}

void TstInstanceIcons::entriesAreWellFormed()
{
    const QStringList categories = {
        QStringLiteral("blocks"), QStringLiteral("combat"),    QStringLiteral("tools"), QStringLiteral("food"),
        QStringLiteral("mobs"),   QStringLiteral("materials"), QStringLiteral("magic"), QStringLiteral("items"),
    };
    QSet<QString> ids;
    QSet<QString> used;
    for (const QJsonValue &value : std::as_const(m_catalog)) {
        const QJsonObject entry = value.toObject();
        const QString id = entry.value(QStringLiteral("id")).toString();
        QVERIFY2(!id.isEmpty(), qPrintable(QJsonDocument(entry).toJson()));
        QVERIFY2(!ids.contains(id), qPrintable(id));
        ids.insert(id);
        QCOMPARE(entry.value(QStringLiteral("src")).toString(), QStringLiteral("/assets/instance-icons/%1.png").arg(id));
        const QString category = entry.value(QStringLiteral("category")).toString();
        QVERIFY2(categories.contains(category), qPrintable(id + QLatin1Char(' ') + category));
        used.insert(category);
        QVERIFY2(!entry.value(QStringLiteral("name")).toString().isEmpty(), qPrintable(id));
    }
    QCOMPARE(used.size(), categories.size());
}

// Items are sprites of at most 32 by 32 (the relief keeps them as they are);
// blocks are isometric cubes whose outline matches the block highlight lines.
void TstInstanceIcons::picturesFitTheirKind()
{
    for (const QJsonValue &value : std::as_const(m_catalog)) {
        const QString id = value.toObject().value(QStringLiteral("id")).toString();
        const QImage image(assets() + QStringLiteral("/instance-icons/%1.png").arg(id));
        QVERIFY2(!image.isNull(), qPrintable(id));
        QVERIFY2(image.hasAlphaChannel(), qPrintable(id));
        if (id.startsWith(QLatin1String("item-"))) {
            QCOMPARE(image.size(), QSize(16, 16));
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            continue;
        }
        QCOMPARE(image.size(), QSize(128, 128));
        const auto alpha = [&image](int x, int y) { return qAlpha(image.pixel(x, y)); };
        const QString where = id + QStringLiteral(": outline");
        QVERIFY2(alpha(64, 3) == 0 && alpha(64, 9) > 16, qPrintable(where + QStringLiteral(" top")));
        QVERIFY2(alpha(6, 60) == 0 && alpha(13, 60) > 16, qPrintable(where + QStringLiteral(" left")));
        QVERIFY2(alpha(122, 60) == 0 && alpha(115, 60) > 16, qPrintable(where + QStringLiteral(" right")));
        QVERIFY2(alpha(64, 123) == 0 && alpha(64, 116) > 16, qPrintable(where + QStringLiteral(" bottom")));
        QVERIFY2(alpha(20, 10) == 0 && alpha(108, 115) == 0, qPrintable(where + QStringLiteral(" corners")));
    }
}

void TstInstanceIcons::comparisonPicturesExist()
{
    // The renderer comparison's synthetic library and the fallback instance icon.
    const QStringList names = {
        QStringLiteral("stone.png"),     QStringLiteral("diamond_block.png"),    QStringLiteral("item-apple.png"),
        QStringLiteral("bookshelf.png"), QStringLiteral("item-diamond_axe.png"), QStringLiteral("emerald_block.png"),
        QStringLiteral("dirt.png"),
    };
    for (const QString &name : names)
        QVERIFY2(!QImage(assets() + QStringLiteral("/instance-icons/") + name).isNull(), qPrintable(name));
}

void TstInstanceIcons::namesAreTranslated_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << QStringLiteral("en");
    QTest::newRow("ru") << QStringLiteral("ru");
    QTest::newRow("uk") << QStringLiteral("uk");
}

void TstInstanceIcons::namesAreTranslated()
{
    QFETCH(QString, language);
    const QJsonObject messages = readJson(assets() + QStringLiteral("/translations/%1.json").arg(language)).object();
    QVERIFY(!messages.value(QStringLiteral("message.failed")).toString().isEmpty());
    for (const QJsonValue &value : std::as_const(m_catalog)) {
        const QString key = QStringLiteral("iconName.") + value.toObject().value(QStringLiteral("id")).toString();
        QVERIFY2(!messages.value(key).toString().isEmpty(), qPrintable(key));
    }
}

QTEST_GUILESS_MAIN(TstInstanceIcons)
#include "tst_instanceicons.moc"
