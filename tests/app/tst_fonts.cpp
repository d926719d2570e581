#include "fonts.h"

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTest>

// Every weight the interface asks for draws with a face of its own weight,
// not the regular face or a synthesised bold.
class tst_Fonts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        const QList<int> weights = loadApplicationFonts(QStringLiteral(VYN_ASSETS_DIR));
        if (weights.isEmpty())
            QSKIP("no Onest face in the assets: set-up could not fetch the font");
        QCOMPARE(weights, (QList<int>{400, 500, 600, 700}));
    }

    void faceOfEachWeight_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("style");
        QTest::newRow("400") << 400 << QStringLiteral("Regular");
        QTest::newRow("500") << 500 << QStringLiteral("Medium");
        QTest::newRow("600") << 600 << QStringLiteral("SemiBold");
        QTest::newRow("650 takes the heavier of two equally near faces") << 650 << QStringLiteral("Bold");
        QTest::newRow("700") << 700 << QStringLiteral("Bold");
    }

    void faceOfEachWeight()
    {
        QFETCH(int, weight);
        QFETCH(QString, style);
        QFont font(QStringLiteral("Onest"));
        font.setPixelSize(16);
        font.setWeight(QFont::Weight(weight));
        const QFontInfo info(font);
        QCOMPARE(info.family(), QStringLiteral("Onest"));
        QCOMPARE(info.styleName(), style);
    }
};

QTEST_MAIN(tst_Fonts)
#include "tst_fonts.moc"
