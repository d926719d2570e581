#include "bannerlight.h"
#include "contentart.h"
#include "featureicon.h"
#include "iconcompose.h"
#include "instanceart.h"
#include "itempainting.h"
#include "nativetypes.h"
#include "packcover.h"
#include "pixelfield.h"
#include "shimmertext.h"
#include "skinart.h"

#include <QFontMetricsF>
#include <QJsonObject>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <limits>
#include <memory>

namespace {

std::unique_ptr<QObject> create(const QString &type)
{
    static const QHash<QString, std::function<QObject *()>> factories = {
        {"ShimmerText", [] { return new ShimmerText; }}, {"BannerLight", [] { return new BannerLight; }},
        {"PackCover", [] { return new PackCover; }},     {"ContentArt", [] { return new ContentArt; }},
        {"SkinArt", [] { return new SkinArt; }},         {"InstanceArt", [] { return new InstanceArt; }},
        {"PixelField", [] { return new PixelField; }},   {"FeatureIcon", [] { return new FeatureIcon; }},
    };
    return std::unique_ptr<QObject>(factories.value(type)());
}

QMetaProperty metaProperty(QObject *object, const char *name)
{
    return object->metaObject()->property(object->metaObject()->indexOfProperty(name));
}

// A skin with a red face, a blue hat pixel in the hat square's corner and the
// rest of the hat transparent.
QImage skin(int w, int h)
{
    QImage image = solid(w, h, Qt::transparent);
    QPainter p(&image);
    p.fillRect(8, 8, 8, 8, Qt::red);
    p.fillRect(40, 8, 1, 1, Qt::blue);
    return image;
}

QImage checkerboard(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return image;
}

QVariantMap iconScene(const QImage &picture)
{
    return {{"source", pngDataUrl(picture)}, {"color", "#439b83"}, {"rotation", 5}, {"shadow", true}};
}

} // namespace

class NativeItemsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void registersModule()
    {
        registerNativeTypes();
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Vyn.Native 1.0
            Item {
                InstanceArt {}
                PackCover {}
                ShimmerText { text: "x" }
                BannerLight {}
                ContentArt {}
                SkinArt {}
                PixelField {}
                FeatureIcon { kind: "play" }
            }
        )",
                          QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        QCOMPARE(root->children().size(), 8);
    }

    void setters_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QVariant>("value");
        QTest::addRow("ShimmerText.text") << "ShimmerText" << QByteArray("text") << QVariant("Working");
        QTest::addRow("ShimmerText.active") << "ShimmerText" << QByteArray("active") << QVariant(true);
        QTest::addRow("ShimmerText.font") << "ShimmerText" << QByteArray("font") << QVariant(QFont("Sans", 11));
        QTest::addRow("ShimmerText.foreground") << "ShimmerText" << QByteArray("foreground") << QVariant(QColor(Qt::red));
        QTest::addRow("ShimmerText.highlight") << "ShimmerText" << QByteArray("highlight") << QVariant(QColor(Qt::red));
        QTest::addRow("BannerLight.tint") << "BannerLight" << QByteArray("tint") << QVariant(QColor(Qt::red));
        QTest::addRow("BannerLight.phase") << "BannerLight" << QByteArray("phase") << QVariant(0.5);
        QTest::addRow("PackCover.tint") << "PackCover" << QByteArray("tint") << QVariant(QColor(Qt::red));
        QTest::addRow("PackCover.companion") << "PackCover" << QByteArray("companion") << QVariant(QColor(Qt::red));
        QTest::addRow("PackCover.energy") << "PackCover" << QByteArray("energy") << QVariant(0.7);
        QTest::addRow("PackCover.surface") << "PackCover" << QByteArray("surface") << QVariant(QColor(Qt::red));
        QTest::addRow("ContentArt.source") << "ContentArt" << QByteArray("source") << QVariant("file:///none.png");
        QTest::addRow("SkinArt.source") << "SkinArt" << QByteArray("source") << QVariant("file:///none.png");
        QTest::addRow("SkinArt.cornerRadius") << "SkinArt" << QByteArray("cornerRadius") << QVariant(3.0);
        QTest::addRow("InstanceArt.source") << "InstanceArt" << QByteArray("source") << QVariant("file:///none.png");
        QTest::addRow("InstanceArt.scene") << "InstanceArt" << QByteArray("scene")
                                           << QVariant(QVariantMap{{"source", "data:image/png;base64,"}});
        QTest::addRow("InstanceArt.foreground") << "InstanceArt" << QByteArray("foreground") << QVariant(false);
        QTest::addRow("InstanceArt.transparentBackground")
            << "InstanceArt" << QByteArray("transparentBackground") << QVariant(true);
        QTest::addRow("InstanceArt.cornerRadius") << "InstanceArt" << QByteArray("cornerRadius") << QVariant(6.0);
        QTest::addRow("PixelField.active") << "PixelField" << QByteArray("active") << QVariant(true);
        QTest::addRow("PixelField.pattern") << "PixelField" << QByteArray("pattern") << QVariant("rain");
        QTest::addRow("PixelField.light") << "PixelField" << QByteArray("light") << QVariant(true);
        QTest::addRow("FeatureIcon.active") << "FeatureIcon" << QByteArray("active") << QVariant(false);
        QTest::addRow("FeatureIcon.framed") << "FeatureIcon" << QByteArray("framed") << QVariant(false);
    }

    // Writing the current value does nothing; a new value is stored and announced once.
    void setters()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, name);
        QFETCH(QVariant, value);
        const std::unique_ptr<QObject> object = create(type);
        const QMetaProperty prop = metaProperty(object.get(), name);
        QVERIFY(prop.isValid() && prop.hasNotifySignal() && prop.isWritable());
        QSignalSpy spy(object.get(), prop.notifySignal());
        QVERIFY(prop.write(object.get(), prop.read(object.get())));
        QCOMPARE(spy.count(), 0);
        QVERIFY(prop.write(object.get(), value));
        QCOMPARE(spy.count(), 1);
        QVERIFY(prop.write(object.get(), value));
        QCOMPARE(spy.count(), 1);
        if (value.typeId() == QMetaType::Double) {
            // Equal under the relative fuzzy test: nothing.
            QVERIFY(prop.write(object.get(), value.toDouble() * (1 + 1e-13)));
            QCOMPARE(spy.count(), 1);
            // From 0 every non-zero value is a change.
            QVERIFY(prop.write(object.get(), 0.0));
            QVERIFY(prop.write(object.get(), 1e-300));
            QCOMPARE(spy.count(), 3);
        }
    }

    void defaults()
    {
        ShimmerText shimmer;
        QCOMPARE(shimmer.foreground(), QColor("#9dabbe"));
        QCOMPARE(shimmer.highlight(), QColor("#f3f7fe"));
        QCOMPARE(shimmer.font().family(), QStringLiteral("Onest"));
        QCOMPARE(shimmer.font().pixelSize(), 15);
        QCOMPARE(shimmer.font().weight(), QFont::Weight(500));
        QVERIFY(!shimmer.active());
        QCOMPARE(BannerLight().tint(), QColor("#5b9fff"));
        PackCover cover;
        QCOMPARE(cover.tint(), QColor("#a277ec"));
        QCOMPARE(cover.companion(), QColor("#df69b8"));
        QCOMPARE(cover.surface(), QColor("#090909"));
        QCOMPARE(SkinArt().cornerRadius(), 8.0);
        InstanceArt art;
        QCOMPARE(art.cornerRadius(), -1.0);
        QVERIFY(art.foreground() && !art.transparentBackground());
        PixelField field;
        QCOMPARE(field.pattern(), QStringLiteral("waves"));
        QVERIFY(!field.active() && !field.light());
        FeatureIcon icon;
        QCOMPARE(icon.kind(), QStringLiteral("dna"));
        QVERIFY(icon.active() && icon.framed());
    }

    void shimmerFontAndSize()
    {
        ShimmerText shimmer;
        QCOMPARE(QSizeF(shimmer.implicitWidth(), shimmer.implicitHeight()), QSizeF(0, 0));
        QSignalSpy spy(&shimmer, &ShimmerText::fontChanged);
        QFont font(QStringLiteral("Sans"));
        font.setPixelSize(20);
        shimmer.setFont(font);
        font.setHintingPreference(QFont::PreferFullHinting);
        shimmer.setFont(font);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(shimmer.font().hintingPreference(), QFont::PreferNoHinting);
        // An empty text still takes the line's height.
        QFont expected = font;
        expected.setHintingPreference(QFont::PreferNoHinting);
        const QFontMetricsF metrics(expected);
        QCOMPARE(shimmer.implicitWidth(), 0.0);
        QCOMPARE(shimmer.implicitHeight(), std::ceil(metrics.height()));
        shimmer.setText(QStringLiteral("Loading"));
        QCOMPARE(shimmer.implicitWidth(), std::ceil(metrics.horizontalAdvance(QStringLiteral("Loading"))));
    }

    void bannerSheenFollowsPhase()
    {
        BannerLight light;
        light.setSize(QSizeF(40, 40));
        light.setTint(Qt::white);
        const QImage still = paintItem(light);
        light.setPhase(1);
        const QImage moved = paintItem(light);
        // The sheen sits 4 pixels left of the centre at phase 0 and 8 right of it at phase 1.
        QVERIFY(qAlpha(still.pixel(16, 20)) > qAlpha(moved.pixel(16, 20)));
        QVERIFY(qAlpha(moved.pixel(28, 20)) > qAlpha(still.pixel(28, 20)));
        // The spot fades out before the corners.
        QCOMPARE(qAlpha(still.pixel(0, 0)), 0);
    }

    void packCover()
    {
        PackCover cover;
        QVERIFY(isBlank(paintItem(cover)));
        cover.setSize(QSizeF(120, 80));
        cover.setSurface(QColor(10, 200, 30));
        const QImage image = paintItem(cover).convertToFormat(QImage::Format_ARGB32);
        // Top corners rounded, bottom corners square.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(119, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(0, 79)), 255);
        // The bottom band ends in the surface colour.
        const QColor bottom = image.pixelColor(60, 79);
        QVERIFY(qAbs(bottom.green() - 200) < 20 && bottom.red() < 40);
        // More energy, brighter glow at the top left.
        cover.setEnergy(1);
        const QImage energetic = paintItem(cover).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(qGray(energetic.pixel(22, 2)) > qGray(image.pixel(22, 2)));
    }

    void contentArtDecodeSize_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("decoded");
        QTest::newRow("small picture scaled up") << QSize(16, 16) << QSize(96, 96);
        QTest::newRow("wide picture") << QSize(400, 200) << QSize(96, 48);
    }

    void contentArtDecodeSize()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, decoded);
        ContentArt art;
        art.setSource(pngDataUrl(solid(picture.width(), picture.height(), Qt::darkCyan)));
        QCOMPARE(art.picture().size(), decoded);
    }

    void contentArtPaint()
    {
        ContentArt art;
        art.setSize(QSizeF(100, 50));
        QSignalSpy spy(&art, &ContentArt::sourceChanged);
        art.setSource(QStringLiteral("data:image/png,not-base64"));
        QCOMPARE(spy.count(), 1);
        QVERIFY(art.picture().isNull());
        QVERIFY(isBlank(paintItem(art)));
        art.setSource(pngDataUrl(solid(40, 20, Qt::darkCyan)));
        const QImage image = paintItem(art);
        // Fitted to the whole item, rounded by 10.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(50, 25)), 255);
        QCOMPARE(qAlpha(image.pixel(50, 0)), 255);
    }

    void skinFace_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("face");
        QTest::addColumn<bool>("hat");
        QTest::newRow("64 x 64 with hat") << QSize(64, 64) << true << true;
        QTest::newRow("64 x 32 without hat") << QSize(64, 32) << true << false;
        QTest::newRow("128 x 128 refused") << QSize(128, 128) << false << false;
        QTest::newRow("64 x 48 refused") << QSize(64, 48) << false << false;
    }

    void skinFace()
    {
        QFETCH(QSize, size);
        QFETCH(bool, face);
        QFETCH(bool, hat);
        SkinArt art;
        art.setSource(pngDataUrl(skin(size.width(), size.height())));
        QCOMPARE(!art.face().isNull(), face);
        if (!face)
            return;
        QCOMPARE(art.face().size(), QSize(8, 8));
        QCOMPARE(art.face().pixelColor(0, 0), hat ? QColor(Qt::blue) : QColor(Qt::red));
        QCOMPARE(art.face().pixelColor(1, 1), QColor(Qt::red));
    }

    void skinPaint()
    {
        SkinArt art;
        art.setSize(QSizeF(40, 40));
        art.setSource(pngDataUrl(skin(64, 64)));
        art.setCornerRadius(100);
        QImage image = paintItem(art);
        // Radius limited to 20, hard 5-pixel blocks.
        QCOMPARE(qAlpha(image.pixel(2, 2)), 0);
        QCOMPARE(image.pixelColor(20, 20), QColor(Qt::red));
        QCOMPARE(image.pixelColor(10, 6), QColor(Qt::red));
        QCOMPARE(image.pixelColor(6, 10), QColor(Qt::red));
        art.setCornerRadius(-3);
        image = paintItem(art);
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(4, 4), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(5, 5), QColor(Qt::red));
    }

    void instancePicture_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("decoded");
        QTest::addColumn<bool>("pixelArt");
        QTest::newRow("32 square pixel art") << QSize(32, 32) << QSize(32, 32) << true;
        QTest::newRow("64 square pixel art") << QSize(64, 64) << QSize(64, 64) << true;
        QTest::newRow("64 x 65 is no pixel art") << QSize(64, 65) << QSize(64, 65) << false;
        QTest::newRow("300 square decoded at 256") << QSize(300, 300) << QSize(256, 256) << false;
    }

    void instancePicture()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, decoded);
        QFETCH(bool, pixelArt);
        InstanceArt art;
        art.setSource(pngDataUrl(solid(picture.width(), picture.height(), Qt::darkYellow)));
        QCOMPARE(art.plainPicture().size(), decoded);
        QCOMPARE(art.isPixelArt(), pixelArt);
    }

    void instancePictureCrop()
    {
        QImage framed = solid(40, 30, Qt::transparent);
        QPainter(&framed).fillRect(10, 5, 20, 12, Qt::magenta);
        InstanceArt art;
        art.setSource(pngDataUrl(framed));
        QCOMPARE(art.plainPicture().size(), QSize(20, 12));
        QSignalSpy spy(&art, &InstanceArt::sourceChanged);
        art.setSource(pngDataUrl(solid(16, 16, Qt::transparent)));
        QVERIFY(art.plainPicture().isNull());
        QCOMPARE(spy.count(), 1);
    }

    void instancePixelArtScaling()
    {
        InstanceArt art;
        art.setSource(pngDataUrl(checkerboard(32, 32)));
        art.setSize(QSizeF(100, 100));
        QImage image = paintItem(art);
        // Scale 3 (a whole multiple), 96 x 96 at (2, 2), in 3-pixel blocks.
        QCOMPARE(qAlpha(image.pixel(1, 1)), 0);
        QCOMPARE(qAlpha(image.pixel(2, 2)), 255);
        QCOMPARE(qAlpha(image.pixel(97, 97)), 255);
        QCOMPARE(qAlpha(image.pixel(98, 98)), 0);
        QCOMPARE(image.pixel(2, 2), image.pixel(4, 4));
        QVERIFY(image.pixel(4, 4) != image.pixel(5, 4));

        // Smaller than the art: scaled down, still without smoothing.
        art.setSize(QSizeF(20, 20));
        image = paintItem(art);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                QVERIFY(image.pixel(x, y) == qRgb(0, 0, 0) || image.pixel(x, y) == qRgb(255, 255, 255));
    }

    void instanceSceneReplacesPicture()
    {
        InstanceArt art;
        const QString source = pngDataUrl(solid(16, 16, Qt::darkYellow));
        art.setSource(source);
        QSignalSpy sourceSpy(&art, &InstanceArt::sourceChanged);
        QSignalSpy sceneSpy(&art, &InstanceArt::sceneChanged);
        art.setScene(iconScene(checkerboard(16, 16)));
        QVERIFY(art.preparedArt());
        QVERIFY(art.plainPicture().isNull());
        // A new source while the scene shows is stored, not decoded.
        art.setSource(pngDataUrl(solid(8, 8, Qt::red)));
        QVERIFY(art.plainPicture().isNull());
        art.setSource(source);
        QCOMPARE(sourceSpy.count(), 2);
        art.setScene({});
        QVERIFY(!art.preparedArt());
        QCOMPARE(art.plainPicture().size(), QSize(16, 16));
        QCOMPARE(art.source(), source);
        QCOMPARE(sourceSpy.count(), 3);
        QCOMPARE(sceneSpy.count(), 2);
    }

    void instanceSceneMatchesComposition()
    {
        InstanceArt art;
        art.setSize(QSizeF(256, 256));
        const QVariantMap scene = iconScene(checkerboard(16, 16));
        art.setScene(scene);
        const IconScene::PreparedArtPtr prepared = art.preparedArt();
        const QImage expected = IconCompose::composeIconImage(prepared->source, QJsonObject::fromVariantMap(scene),
                                                              QSize(256, 256), false, true, prepared->art, prepared->shadow);
        QCOMPARE(paintItem(art), expected);

        // Without the tile only the art is left; without the art only the tile.
        art.setTransparentBackground(true);
        QCOMPARE(paintItem(art), prepared->art);
        art.setTransparentBackground(false);
        art.setForeground(false);
        const QImage tile = paintItem(art);
        QCOMPARE(tile,
                 IconCompose::composeIconImage(prepared->source, QJsonObject::fromVariantMap(scene), QSize(256, 256), false,
                                               false, {}, {}));
    }

    void instanceSceneCanvas()
    {
        InstanceArt art;
        art.setScene(iconScene(checkerboard(16, 16)));
        art.setSize(QSizeF(1.5, 40));
        QVERIFY(isBlank(paintItem(art)));
        // Composed on at most 1024 x 1024, scaled up to the item.
        art.setSize(QSizeF(2000, 2000));
        const QImage large = paintItem(art);
        QCOMPARE(qAlpha(large.pixel(1000, 1990)), 255);
        QCOMPARE(qAlpha(large.pixel(5, 5)), 0);
        // A given radius is in item pixels: square corners with 0.
        art.setCornerRadius(0);
        QCOMPARE(qAlpha(paintItem(art).pixel(0, 0)), 255);
        // A scene whose picture cannot be read paints nothing.
        art.setScene({{"source", "data:image/png;base64,*"}, {"color", "#439b83"}});
        QVERIFY(art.preparedArt() && art.preparedArt()->source.isNull());
        art.setSize(QSizeF(64, 64));
        QVERIFY(isBlank(paintItem(art)));
    }

    void instanceCornerRadius()
    {
        InstanceArt art;
        QSignalSpy spy(&art, &InstanceArt::cornerRadiusChanged);
        art.setCornerRadius(-5);
        QCOMPARE(art.cornerRadius(), -1.0);
        QCOMPARE(spy.count(), 0);
        art.setCornerRadius(4);
        art.setCornerRadius(-5);
        QCOMPARE(art.cornerRadius(), -1.0);
        QCOMPARE(spy.count(), 2);
        art.setCornerRadius(std::numeric_limits<double>::quiet_NaN());
        art.setCornerRadius(std::numeric_limits<double>::infinity());
        QCOMPARE(art.cornerRadius(), -1.0);
        QCOMPARE(spy.count(), 2);
    }
};

QTEST_MAIN(NativeItemsTest)
#include "tst_nativeitems.moc"
