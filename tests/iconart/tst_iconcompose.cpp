#include "iconcompose.h"
#include "iconscene.h"
#include "sprites.h"

#include <QJsonArray>
#include <QTest>

using namespace IconCompose;

namespace {

QJsonObject settings(QJsonObject extra = {})
{
    if (!extra.contains(QStringLiteral("color")))
        extra.insert(QStringLiteral("color"), QStringLiteral("#3d7bd9"));
    return extra;
}

QImage decodeDataUrl(const QString &url)
{
    const QString prefix = QStringLiteral("data:image/png;base64,");
    if (!url.startsWith(prefix))
        return {};
    return QImage::fromData(QByteArray::fromBase64(url.mid(prefix.size()).toLatin1()), "PNG");
}

} // namespace

class IconComposeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void radius_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("given");
        QTest::addColumn<qreal>("radius");
        QTest::newRow("automatic, square") << QSize(256, 256) << -1.0 << 42.0;
        QTest::newRow("automatic, small square") << QSize(64, 64) << -1.0 << 10.5;
        QTest::newRow("automatic, not square") << QSize(256, 128) << -1.0 << 16.0;
        QTest::newRow("given, too large") << QSize(256, 128) << 500.0 << 64.0;
        QTest::newRow("given") << QSize(256, 128) << 12.0 << 12.0;
        QTest::newRow("given zero") << QSize(256, 128) << 0.0 << 0.0;
    }

    void radius()
    {
        QFETCH(QSize, size);
        QFETCH(qreal, given);
        QFETCH(qreal, radius);
        QCOMPARE(tileRadius(size, given), radius);
    }

    void tileIsRounded()
    {
        const QImage source = Sprites::sprite();
        QImage rounded(256, 256, QImage::Format_ARGB32_Premultiplied);
        rounded.fill(Qt::transparent);
        QImage square = rounded;
        {
            QPainter p(&rounded);
            composeIcon(&p, source, settings(), rounded.size(), false, false, {}, {}, -1);
        }
        {
            QPainter p(&square);
            composeIcon(&p, source, settings(), square.size(), false, false, {}, {}, 0);
        }
        QCOMPARE(qAlpha(rounded.pixel(3, 3)), 0);
        QCOMPARE(qAlpha(rounded.pixel(128, 128)), 255);
        QCOMPARE(qAlpha(square.pixel(0, 0)), 255);
        // The glow sits on the side of the light.
        const QImage right = composeIconImage(source, settings({{"light", "right"}}), QSize(256, 256), false, false, {}, {});
        const QImage left = composeIconImage(source, settings(), QSize(256, 256), false, false, {}, {});
        QVERIFY(Sprites::luminance(right.pixel(220, 30)) > Sprites::luminance(left.pixel(220, 30)));
    }

    void sizeLimits_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("painted");
        QTest::newRow("1024 square") << QSize(1024, 1024) << true;
        QTest::newRow("1025 wide") << QSize(1025, 10) << false;
        QTest::newRow("1025 tall") << QSize(10, 1025) << false;
        QTest::newRow("empty") << QSize(0, 10) << false;
    }

    void sizeLimits()
    {
        QFETCH(QSize, size);
        QFETCH(bool, painted);
        const QImage image = composeIconImage(Sprites::sprite(), settings(), size, false, true, {}, {});
        QCOMPARE(!image.isNull(), painted);

        // Painted directly, an oversized area stays untouched.
        QImage canvas(1030, 1030, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter p(&canvas);
        composeIcon(&p, Sprites::sprite(), settings(), size, false, true, {}, {}, -1);
        p.end();
        QCOMPARE(!Sprites::fullyTransparent(canvas), painted);
    }

    void invalidInputsPaintNothing()
    {
        QVERIFY(composeIconImage(QImage(), settings(), QSize(64, 64), false, true, {}, {}).isNull());
        QVERIFY(
            composeIconImage(Sprites::sprite(), settings({{"color", "not a colour"}}), QSize(64, 64), false, true, {}, {}).isNull());
        QVERIFY(composeIconImage(Sprites::sprite(), QJsonObject(), QSize(64, 64), false, true, {}, {}).isNull());
        QVERIFY(!composeIconImage(Sprites::sprite(), settings({{"color", "teal"}}), QSize(64, 64), false, true, {}, {}).isNull());
    }

    void noBackgroundDrawsOnlyTheArt()
    {
        const QImage source = Sprites::sprite(QColor(220, 170, 40));
        const QImage art = IconScene::renderArt(source, false, 0, false, false);
        const QImage image = composeIconImage(source, settings(), QSize(256, 256), true, true, {}, {});
        // Neither tile nor shadow: exactly the art, unclipped.
        QCOMPARE(image, art);
    }

    void artFlagLeavesTileAlone()
    {
        const QImage a = composeIconImage(Sprites::sprite(Qt::red), settings(), QSize(128, 128), false, false, {}, {});
        const QImage b = composeIconImage(Sprites::sprite(Qt::green, 4), settings(), QSize(128, 128), false, false, {}, {});
        QCOMPARE(a, b);
        const QImage withArt = composeIconImage(Sprites::sprite(Qt::red), settings(), QSize(128, 128), false, true, {}, {});
        QVERIFY(withArt != a);
    }

    void preparedLayersAreUsed()
    {
        const QImage source = Sprites::sprite();
        QImage fakeArt = Sprites::filled(256, 256, Qt::transparent, QImage::Format_ARGB32_Premultiplied);
        QPainter(&fakeArt).fillRect(100, 100, 10, 10, Qt::magenta);
        const QImage image = composeIconImage(source, settings(), QSize(256, 256), true, true, fakeArt, {});
        QCOMPARE(image, fakeArt);
    }

    void artIsCentredInWideAreas()
    {
        const QImage source = Sprites::sprite(Qt::white);
        const QImage image = composeIconImage(source, settings(), QSize(512, 256), true, true, {}, {});
        const QRect art = IconScene::opaqueBounds(IconScene::renderArt(source, false, 0, false, false));
        QCOMPARE(IconScene::opaqueBounds(image), art.translated(128, 0));
    }

    void shadowSetting_data()
    {
        QTest::addColumn<QJsonValue>("shadow");
        QTest::addColumn<bool>("cast");
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << true;
        QTest::newRow("true") << QJsonValue(true) << true;
        QTest::newRow("text") << QJsonValue(QStringLiteral("false")) << true;
        QTest::newRow("zero") << QJsonValue(0) << true;
        QTest::newRow("false") << QJsonValue(false) << false;
    }

    void shadowSetting()
    {
        QFETCH(QJsonValue, shadow);
        QFETCH(bool, cast);
        QJsonObject withShadow = settings();
        if (!shadow.isUndefined())
            withShadow.insert(QStringLiteral("shadow"), shadow);
        const QImage source = Sprites::sprite();
        const QImage image = composeIconImage(source, withShadow, QSize(256, 256), false, true, {}, {});
        const QImage none = composeIconImage(source, settings({{"shadow", false}}), QSize(256, 256), false, true, {}, {});
        QCOMPARE(image != none, cast);
    }

    void instanceIconSizes_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("relief");
        QTest::addColumn<QSize>("used");
        QTest::newRow("relief, 64 square") << QSize(64, 64) << true << QSize(16, 16);
        QTest::newRow("relief, 24 square stays") << QSize(24, 24) << true << QSize(24, 24);
        QTest::newRow("relief, 32 square stays") << QSize(32, 32) << true << QSize(32, 32);
        QTest::newRow("relief, 33 wide") << QSize(33, 20) << true << QSize(16, 9);
        QTest::newRow("relief, 40 by 20") << QSize(40, 20) << true << QSize(16, 8);
        QTest::newRow("flat, 500 by 250") << QSize(500, 250) << false << QSize(192, 96);
        QTest::newRow("flat, 192 stays") << QSize(192, 100) << false << QSize(192, 100);
        QTest::newRow("flat, 193 tall") << QSize(100, 193) << false << QSize(99, 192);
    }

    void instanceIconSizes()
    {
        QFETCH(QSize, picture);
        QFETCH(bool, relief);
        QFETCH(QSize, used);
        const QString source = Sprites::dataUrl(Sprites::filled(picture.width(), picture.height(), QColor(40, 160, 90)));
        const QVariantMap icon = composeInstanceIcon(source, settings({{"relief", relief}}));
        QCOMPARE(decodeDataUrl(icon.value(QStringLiteral("source")).toString()).size(), used);
        QCOMPARE(decodeDataUrl(icon.value(QStringLiteral("image")).toString()).size(), QSize(256, 256));
    }

    void reliefBlockKeepsInnerSquare()
    {
        // A 128 x 128 block picture: red frame, blue inner 96 x 96 square.
        QImage block = Sprites::filled(128, 128, Qt::red);
        QPainter(&block).fillRect(16, 16, 96, 96, Qt::blue);
        const QVariantMap icon = composeInstanceIcon(Sprites::dataUrl(block), settings({{"relief", true}}));
        const QImage used = decodeDataUrl(icon.value(QStringLiteral("source")).toString()).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(used.size(), QSize(16, 16));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                QCOMPARE(used.pixel(x, y), qRgb(0, 0, 255));
    }

    void plainMode()
    {
        const QString source = Sprites::dataUrl(Sprites::filled(300, 300, Qt::yellow));
        const QVariantMap icon = composeInstanceIcon(source, {{"plain", true}, {"color", "no colour"}});
        QCOMPARE(icon.size(), 2);
        QCOMPARE(icon.value(QStringLiteral("image")), icon.value(QStringLiteral("source")));
        // Loaded at 256, then fitted into 192.
        QCOMPARE(decodeDataUrl(icon.value(QStringLiteral("source")).toString()).size(), QSize(192, 192));
    }

    void failuresGiveEmptyMaps()
    {
        const QString source = Sprites::dataUrl(Sprites::sprite());
        QVERIFY(composeInstanceIcon(source, {{"color", "no colour"}}).isEmpty());
        QVERIFY(composeInstanceIcon(source, {}).isEmpty());
        QVERIFY(composeInstanceIcon(QStringLiteral("data:image/png;base64,***"), settings()).isEmpty());
        QVERIFY(composeInstanceIcon(QStringLiteral("//server/share/icon.png"), settings({{"plain", true}})).isEmpty());
    }

    void rotationIsClamped()
    {
        const QString source = Sprites::dataUrl(Sprites::sprite());
        const auto image = [&](int rotation) {
            return composeInstanceIcon(source, settings({{"rotation", rotation}})).value(QStringLiteral("image")).toString();
        };
        QCOMPARE(image(45), image(30));
        QCOMPARE(image(-45), image(-30));
        QVERIFY(image(30) != image(29));
    }

    void pngDataUrlRoundTrips()
    {
        const QImage image = Sprites::filled(5, 3, QColor(1, 2, 3));
        const QString url = pngDataUrl(image);
        QVERIFY(url.startsWith(QStringLiteral("data:image/png;base64,")));
        QCOMPARE(decodeDataUrl(url).convertToFormat(QImage::Format_ARGB32), image);
        QVERIFY(pngDataUrl(QImage()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(IconComposeTest)
#include "tst_iconcompose.moc"
