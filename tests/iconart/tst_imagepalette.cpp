#include "imagepalette.h"
#include "sprites.h"

#include <QTest>

#include <algorithm>
#include <initializer_list>

namespace {

struct Area
{
    QColor color;
    int columns; // of the 48 x 48 picture, filled from the left in order
};

// A 48 x 48 picture in vertical bands, sampled as it is.
QImage bands(std::initializer_list<Area> areas)
{
    QImage image = Sprites::filled(48, 48, Qt::transparent);
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    int x = 0;
    for (const Area &area : areas) {
        p.fillRect(x, 0, area.columns, 48, area.color);
        x += area.columns;
    }
    return image;
}

} // namespace

class ImagePaletteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void palette_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QStringList>("colors");

        QTest::newRow("flat colour, lower-case digits") << bands({{QColor(0x33, 0x66, 0xCC), 48}}) << QStringList{"#3366cc"};
        QTest::newRow("greys compete by weight") << bands({{Qt::white, 14}, {Qt::black, 24}, {QColor(128, 128, 128), 10}})
                                                 << QStringList{"#000000", "#ffffff", "#808080"};
        QTest::newRow("vivid before a large grey")
            << bands({{QColor(128, 128, 128), 44}, {QColor(230, 40, 40), 4}}) << QStringList{"#e62828"};
        QTest::newRow("below the alpha threshold") << bands({{QColor(200, 30, 30, 159), 48}}) << QStringList{};
        QTest::newRow("alpha 160 counts") << bands({{QColor(200, 30, 30, 160), 48}}) << QStringList{"#c81e1e"};
        // Weight is the sum of alphas: 30 columns at 160 outweigh 18 at 255.
        QTest::newRow("weight by alpha, heavier")
            << bands({{QColor(0, 0, 255, 160), 30}, {QColor(255, 0, 0), 18}}) << QStringList{"#0000ff", "#ff0000"};
        QTest::newRow("weight by alpha, lighter")
            << bands({{QColor(0, 0, 255, 160), 28}, {QColor(255, 0, 0), 20}}) << QStringList{"#ff0000", "#0000ff"};
        QTest::newRow("closer than the merge distance")
            << bands({{QColor(255, 0, 0), 30}, {QColor(224, 16, 16), 18}}) << QStringList{"#ff0000"};
        QTest::newRow("exactly the merge distance")
            << bands({{QColor(255, 0, 0), 30}, {QColor(203, 0, 0), 18}}) << QStringList{"#ff0000", "#cb0000"};
        QTest::newRow("equal scores, smaller colour first")
            << bands({{QColor(255, 0, 0), 24}, {QColor(0, 0, 255), 24}}) << QStringList{"#0000ff", "#ff0000"};
        QTest::newRow("at most six") << bands({{QColor(255, 0, 0), 6},
                                               {QColor(0, 255, 0), 6},
                                               {QColor(0, 0, 255), 6},
                                               {QColor(255, 255, 0), 6},
                                               {QColor(0, 255, 255), 6},
                                               {QColor(255, 0, 255), 6},
                                               {QColor(255, 128, 0), 5},
                                               {QColor(128, 0, 255), 7}})
                                     << QStringList{"#8000ff", "#0000ff", "#00ff00", "#00ffff", "#ff0000", "#ff00ff"};
    }

    void palette()
    {
        QFETCH(QImage, image);
        QFETCH(QStringList, colors);
        QStringList found;
        for (const QVariant &color : ImagePalette::fromImage(image))
            found << color.toString();
        QCOMPARE(found, colors);
    }

    void smallPicturesAreEnlargedSmoothly()
    {
        // Two pixels, red and blue: the enlargement blends them, so more colours appear.
        QImage pair = Sprites::filled(2, 1, Qt::red);
        pair.setPixelColor(1, 0, Qt::blue);
        const QVariantList colors = ImagePalette::fromSource(Sprites::dataUrl(pair));
        QVERIFY(colors.size() > 2);
        const bool blended = std::any_of(colors.cbegin(), colors.cend(), [](const QVariant &text) {
            const QColor c = QColor::fromString(text.toString());
            return c.red() > 60 && c.blue() > 60;
        });
        QVERIFY(blended);
    }

    void unreadableSource()
    {
        QVERIFY(ImagePalette::fromSource(QStringLiteral("data:image/png;base64,***")).isEmpty());
        QVERIFY(ImagePalette::fromSource(QString()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(ImagePaletteTest)
#include "tst_imagepalette.moc"
