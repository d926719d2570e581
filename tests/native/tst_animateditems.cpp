#include "featureicon.h"
#include "itempainting.h"
#include "monotonicclock.h"
#include "pixelfield.h"
#include "shimmertext.h"

#include "testtime.h"

#include <QDir>
#include <QFile>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

qint64 g_now = 1'000'000;
qint64 fakeNow()
{
    return g_now;
}

// Grey levels used by the field's frame.
QSet<int> greys(const QImage &frame)
{
    QSet<int> levels;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            levels.insert(qRed(frame.pixel(x, y)));
    return levels;
}

// Mean red channel of the well-covered text pixels in the columns [x0, x1).
double meanRed(const QImage &image, int x0, int x1)
{
    const QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = x0; x < x1; ++x)
            if (qAlpha(rgb.pixel(x, y)) > 200) {
                sum += qRed(rgb.pixel(x, y));
                ++count;
            }
    return count ? sum / count : std::numeric_limits<double>::quiet_NaN();
}

// The field's look pixel by pixel, as its formula reads: the grey before the light inversion.
int fieldGrey(const QString &pattern, double t, int i, int j)
{
    static constexpr int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    if (pattern == QLatin1String("grid"))
        return i % 9 == 0 || j % 9 == 0 ? int(std::nearbyint(std::sin(0.05 * i + 0.2 * t) * 10 + 15)) : 0;
    const double x = double(i) / PixelField::FieldWidth;
    const double wobble = pattern == QLatin1String("waves")
        ? std::sin(5.6 * x + 0.14 * t) * 0.16 + std::cos(3 * x - 0.09 * t) * 0.08
        : 0.0;
    const double g = double(j) / PixelField::FieldHeight - 0.5 - wobble;
    const double s = std::max(0.0, (std::sin(55 * g + 8 * x - 0.45 * t) - 0.2) * 0.55) * (1 - std::min(1.0, 1.8 * std::abs(g)));
    return (3 * s > bayer[j % 4][i % 4] / 16.0 ? 14 : 0) + (s > 0.33 ? 8 : 0);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const QByteArray WhiteSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><rect x="2" y="2" width="20" height="20" fill="currentColor"/></svg>)";
const QByteArray Triangle =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M2 22L12 2L22 22Z" fill="#00ff00"/></svg>)";

// A plain coloured item, for backgrounds and covers.
class Block : public QQuickPaintedItem
{
public:
    Block(QQuickItem *parent, const QRectF &rect, const QColor &color)
        : QQuickPaintedItem(parent)
        , m_color(color)
    {
        setPosition(rect.topLeft());
        setSize(rect.size());
    }
    void paint(QPainter *painter) override { painter->fillRect(boundingRect(), m_color); }

private:
    QColor m_color;
};

// Counts its own paints: a frame of the overlay's copy must not reach it.
class CountingIcon : public FeatureIcon
{
public:
    using FeatureIcon::FeatureIcon;
    int paints = 0;
    void paint(QPainter *painter) override
    {
        ++paints;
        FeatureIcon::paint(painter);
    }
};

// Moves its child where asked when it is polished, as a layout does.
class Mover : public QQuickItem
{
public:
    using QQuickItem::QQuickItem;
    QQuickItem *child = nullptr;
    QPointF target;

protected:
    void updatePolish() override { child->setPosition(target); }
};

// How long a badge's frame of the glow stays on show, in milliseconds.
const qreal BadgeFrameMs = 2 * std::numbers::pi / 0.35 / FeatureIcon::CycleFrames * 1000;

// Moves the fake clock on by one badge frame at each of the badges' ticks,
// so that every tick has a new frame to show.
struct RunningClock
{
    QTimer timer;
    RunningClock()
    {
        QObject::connect(&timer, &QTimer::timeout, [] { g_now += qint64(std::ceil(BadgeFrameMs)); });
        timer.start(50);
    }
};

// A window with a content item and a badge overlay above it.
struct OverlayScene
{
    QQuickWindow window;
    QQuickItem *content = nullptr;
    FeatureIconOverlay *overlay = nullptr;

    OverlayScene()
    {
        window.resize(200, 120);
        content = new QQuickItem(window.contentItem());
        content->setSize(QSizeF(200, 120));
        new Block(content, QRectF(0, 0, 200, 120), QColor(40, 44, 60));
        overlay = new FeatureIconOverlay(window.contentItem());
        overlay->setSize(QSizeF(200, 120));
        overlay->setSource(content);
    }
};

} // namespace

class AnimatedItemsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { MonotonicClock::setSource(&fakeNow); }

    void cleanup() { FeatureIcon::setAssetsFolder(QString()); }

    void shimmerBand()
    {
        ShimmerText shimmer;
        shimmer.setForeground(QColor(40, 40, 40));
        shimmer.setHighlight(QColor(250, 250, 250));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(40);
        font.setBold(true);
        shimmer.setFont(font);
        shimmer.setText(QStringLiteral("MMMMMMMMMM"));
        shimmer.setSize(QSizeF(shimmer.implicitWidth(), shimmer.implicitHeight()));
        const int w = int(shimmer.width());

        // At rest the band's centre is at the right edge: the left part is plain.
        const QImage still = paintItem(shimmer);
        QVERIFY(meanRed(still, 0, w / 2) < 60);
        QVERIFY(meanRed(still, w * 9 / 10, w) > 120);

        QSignalSpy spy(&shimmer, &ShimmerText::activeChanged);
        shimmer.setActive(true);
        QVERIFY(shimmer.active());
        // Half a sweep later the band's centre stands at the left edge.
        g_now += 700;
        const QImage moving = paintItem(shimmer);
        QVERIFY(meanRed(moving, 0, w / 10) > 120);
        QVERIFY(meanRed(moving, w * 4 / 10, w * 6 / 10) < 60);
        shimmer.setActive(false);
        QVERIFY(!shimmer.active());
        QCOMPARE(spy.count(), 2);
        QCOMPARE(paintItem(shimmer), still);
    }

    void shimmerZeroWidth()
    {
        ShimmerText shimmer;
        shimmer.setText(QStringLiteral("x"));
        shimmer.setSize(QSizeF(0, 20));
        paintItem(shimmer); // a gradient span of 1, no division by zero
        shimmer.setSize(QSizeF(1, 20));
        QVERIFY(!paintItem(shimmer).isNull());
    }

    void fieldPatterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("light");
        QTest::addColumn<QList<int>>("allowed");
        QTest::newRow("waves") << "waves" << false << QList<int>{0, 8, 14, 22};
        QTest::newRow("waves, light") << "waves" << true << QList<int>{233, 241, 247, 255};
        QTest::newRow("unknown pattern") << "Stars" << false << QList<int>{0, 8, 14, 22};
    }

    void fieldPatterns()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, light);
        QFETCH(QList<int>, allowed);
        PixelField field;
        field.setPattern(pattern);
        field.setLight(light);
        const QSet<int> levels = greys(field.renderFrame());
        QVERIFY(levels.size() > 1);
        for (const int level : levels)
            QVERIFY2(allowed.contains(level), qPrintable(QString::number(level)));
    }

    void fieldStars()
    {
        PixelField field;
        field.setPattern(QStringLiteral("stars"));
        const QImage dark = field.renderFrame().copy();
        field.setLight(true);
        const QImage light = field.renderFrame().copy();
        int stars = 0;
        for (int y = 0; y < dark.height(); ++y) {
            for (int x = 0; x < dark.width(); ++x) {
                const int v = qRed(dark.pixel(x, y));
                QCOMPARE(qRed(light.pixel(x, y)), 255 - v);
                if (v != 0) {
                    ++stars;
                    QVERIFY(v >= 20 && v <= 140);
                }
            }
        }
        // Rare: about 0.4 % of the pixels.
        QVERIFY(stars > 20 && stars < 300);
    }

    void fieldRainAndGrid()
    {
        PixelField field;
        field.setPattern(QStringLiteral("rain"));
        QImage frame = field.renderFrame();
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const int v = qRed(frame.pixel(x, y));
                QVERIFY(v <= 54);
                if (x % 7 != 0)
                    QCOMPARE(v, 0);
            }
        QCOMPARE(qRed(frame.pixel(0, 0)), 54);

        field.setPattern(QStringLiteral("grid"));
        frame = field.renderFrame();
        QCOMPARE(qRed(frame.pixel(1, 1)), 0);
        for (int x = 0; x < frame.width(); ++x) {
            const int v = qRed(frame.pixel(x, 9));
            QVERIFY(v >= 5 && v <= 25);
        }
    }

    void fieldStretchesWithHardEdges()
    {
        PixelField field;
        field.setSize(QSizeF(PixelField::FieldWidth * 2, PixelField::FieldHeight * 2));
        const QImage image = paintItem(field);
        const QImage &frame = field.renderFrame();
        for (int y = 0; y < frame.height(); y += 7)
            for (int x = 0; x < frame.width(); x += 5) {
                QCOMPARE(image.pixel(2 * x, 2 * y), frame.pixel(x, y));
                QCOMPARE(image.pixel(2 * x + 1, 2 * y + 1), frame.pixel(x, y));
            }
    }

    void fieldFollowsItsFormula_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("light");
        QTest::newRow("waves") << "waves" << false;
        QTest::newRow("waves, light") << "waves" << true;
        QTest::newRow("flat waves") << "flat" << false;
        QTest::newRow("grid") << "grid" << false;
    }

    // The frame is built from per-row and per-column terms; it must stay the
    // formula's, at the start and as the field moves.
    void fieldFollowsItsFormula()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, light);
        PixelField field;
        field.setPattern(pattern);
        field.setLight(light);
        for (int step = 0; step < 3; ++step) {
            if (step > 0) {
                const double before = field.time();
                field.setActive(true);
                g_now += 1000;
                QTRY_VERIFY_WITH_TIMEOUT(field.time() > before, TestTime::scaled(5000));
                field.setActive(false);
            }
            const QImage &frame = field.renderFrame();
            int differing = 0;
            for (int j = 0; j < PixelField::FieldHeight; ++j) {
                for (int i = 0; i < PixelField::FieldWidth; ++i) {
                    const int grey = fieldGrey(pattern, field.time(), i, j);
                    differing += qRed(frame.pixel(i, j)) != (light ? 255 - grey : grey);
                }
            }
            QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 pixels differ at t = %2").arg(differing).arg(field.time())));
        }
    }

    void fieldTimeFollowsActive()
    {
        PixelField field;
        QSignalSpy spy(&field, &PixelField::activeChanged);
        field.setActive(false);
        QCOMPARE(spy.count(), 0);
        const QImage atStart = field.renderFrame().copy();

        field.setActive(true);
        field.setActive(true);
        QCOMPARE(spy.count(), 1);
        // A long stall between ticks moves the field by at most 0.08 s.
        g_now += 5000;
        QTRY_VERIFY_WITH_TIMEOUT(field.time() > 0, TestTime::scaled(5000));
        QCOMPARE(field.time(), 0.08);
        g_now += 40;
        QTRY_COMPARE_WITH_TIMEOUT(field.time(), 0.12, TestTime::scaled(5000));

        field.setActive(false);
        QCOMPARE(spy.count(), 2);
        g_now += 1000;
        QTest::qWait(120);
        QCOMPARE(field.time(), 0.12);
        QVERIFY(field.renderFrame() != atStart);
        // While still, a new pattern paints at the frozen time.
        field.setPattern(QStringLiteral("grid"));
        const QImage grid = field.renderFrame().copy();
        QCOMPARE(field.renderFrame(), grid);
    }

    void featureKinds()
    {
        FeatureIcon::setAssetsFolder(QStringLiteral(VYN_SOURCE_DIR "/assets"));
        FeatureIcon icon;
        QVERIFY(icon.hasGlyph());
        QSignalSpy spy(&icon, &FeatureIcon::kindChanged);
        icon.setKind(QStringLiteral("spaceship"));
        icon.setKind(QStringLiteral("dna"));
        QCOMPARE(spy.count(), 0);
        icon.setKind(QStringLiteral("Assistant"));
        QCOMPARE(icon.kind(), QStringLiteral("dna"));
        QCOMPARE(spy.count(), 0);
        for (const QString kind : {"folder", "play", "workshop", "assistant", "dna"}) {
            icon.setKind(kind);
            QCOMPARE(icon.kind(), kind);
            QVERIFY2(icon.hasGlyph(), qPrintable(kind));
        }
        QCOMPARE(spy.count(), 5);
    }

    void featureGlyphFiles()
    {
        QTemporaryDir dir;
        FeatureIcon::setAssetsFolder(dir.path());
        FeatureIcon icon;
        QVERIFY(!icon.hasGlyph());
        QSignalSpy spy(&icon, &FeatureIcon::kindChanged);
        // Without a glyph the same kind loads again, so it can appear later.
        icon.setKind(QStringLiteral("dna"));
        QCOMPARE(spy.count(), 1);
        QVERIFY(writeFile(dir.filePath(QStringLiteral("icons/feature-dna.svg")), WhiteSquare));
        icon.setKind(QStringLiteral("dna"));
        QVERIFY(icon.hasGlyph());
        QCOMPARE(spy.count(), 2);

        // The assistant's glyph sits at the top of the folder, not among the icons.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("icons/feature-assistant.svg")), Triangle));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("ai-gemini.svg")), Triangle));
        icon.setSize(QSizeF(40, 40));
        const QImage square = paintItem(icon);
        icon.setKind(QStringLiteral("assistant"));
        const QImage triangle = paintItem(icon);
        QVERIFY(square != triangle);
        QCOMPARE(triangle.pixelColor(20, 25), QColor(0, 255, 0));

        // A missing file keeps the glyph held before.
        icon.setKind(QStringLiteral("play"));
        QCOMPARE(icon.kind(), QStringLiteral("play"));
        QVERIFY(icon.hasGlyph());
    }

    void featureFramedPaint()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("icons/feature-dna.svg")), WhiteSquare));
        FeatureIcon::setAssetsFolder(dir.path());
        FeatureIcon icon;
        icon.setSize(QSizeF(40, 40));
        const QImage badge = paintItem(icon);
        // currentColor renders white, in the 24 x 24 square at the centre.
        QCOMPARE(badge.pixelColor(20, 20), QColor(Qt::white));
        QVERIFY(badge.pixelColor(6, 20) != QColor(Qt::white));
        // Rounded by 11.
        QCOMPARE(qAlpha(badge.pixel(0, 0)), 0);
        // The third glow moves with time.
        g_now += 4000;
        QVERIFY(paintItem(icon) != badge);
    }

    // A badge lays its still parts (the tile, the resting glows, the glyph)
    // from pictures kept across frames; on the same pixels, painting it
    // through a scaled painter (kept parts) and onto a picture of twice the
    // pixels (everything painted) come out alike, frame after frame and
    // after the kind changes.
    void featureKeptPartsPaintAlike_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSizeF>("size");
        QTest::addRow("dna, 40") << QStringLiteral("dna") << QSizeF(40, 40);
        QTest::addRow("play, 28") << QStringLiteral("play") << QSizeF(28, 28);
        QTest::addRow("assistant, 44 x 36") << QStringLiteral("assistant") << QSizeF(44, 36);
    }

    void featureKeptPartsPaintAlike()
    {
        QFETCH(QString, kind);
        QFETCH(QSizeF, size);
        FeatureIcon::setAssetsFolder(QStringLiteral(VYN_SOURCE_DIR "/assets"));
        FeatureIcon icon;
        icon.setSize(size);
        const auto kept = [&icon] {
            QImage image((icon.size() * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.scale(2, 2);
            icon.paint(&painter);
            return image;
        };
        const auto painted = [&icon] {
            QImage image = paintItem(icon, 2);
            image.setDevicePixelRatio(1);
            return image;
        };
        const auto apart = [](const QImage &a, const QImage &b) {
            int most = 0;
            for (int y = 0; y < a.height(); ++y) {
                for (int x = 0; x < a.width(); ++x) {
                    const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                    most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                     std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
                }
            }
            return most;
        };
        const QImage first = kept();
        QCOMPARE(first.size(), painted().size());
        QVERIFY(apart(first, painted()) <= 1);
        g_now += 4000;
        const QImage later = kept();
        QVERIFY(apart(later, first) > 8);
        QVERIFY(apart(later, painted()) <= 1);
        icon.setKind(kind);
        QVERIFY(apart(kept(), later) > 8 || kind == QLatin1String("dna"));
        QVERIFY(apart(kept(), painted()) <= 1);
        icon.setSize(size + QSizeF(4, 4));
        QVERIFY(apart(kept(), painted()) <= 1);
    }

    void featureBarePaint()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("icons/feature-dna.svg")), WhiteSquare));
        FeatureIcon::setAssetsFolder(dir.path());
        FeatureIcon icon;
        icon.setFramed(false);
        icon.setSize(QSizeF(20, 20));
        const QImage sharp = paintItem(icon, 2);
        QCOMPARE(sharp.size(), QSize(40, 40));
        // Through a picture of the device's pixels: as sharp as a 40 x 40 item.
        FeatureIcon large;
        large.setFramed(false);
        large.setSize(QSizeF(40, 40));
        QImage reference = paintItem(large);
        reference.setDevicePixelRatio(2);
        QCOMPARE(sharp, reference);
        // Only the glyph is coloured, with the gradient.
        QCOMPARE(qAlpha(sharp.pixel(1, 1)), 0);
        const QColor inside = sharp.pixelColor(20, 20);
        QVERIFY(inside.alpha() == 255 && inside != QColor(Qt::white) && inside.blue() > inside.green());
    }

    void featureTimerFollowsWindow()
    {
        QQuickWindow window;
        window.resize(100, 100);
        FeatureIcon *icon = new FeatureIcon(window.contentItem());
        QVERIFY(!icon->animating());
        window.show();
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window, TestTime::scaled(5000)));
        QTRY_VERIFY_WITH_TIMEOUT(icon->animating(), TestTime::scaled(5000));

        icon->setActive(false);
        QVERIFY(!icon->animating());
        icon->setActive(true);
        QVERIFY(icon->animating());
        icon->setVisible(false);
        QVERIFY(!icon->animating());
        icon->setVisible(true);
        QVERIFY(icon->animating());

        // Another window takes the focus, then gives it back.
        QQuickWindow other;
        other.resize(50, 50);
        other.show();
        other.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&other, TestTime::scaled(5000)));
        QTRY_VERIFY_WITH_TIMEOUT(!icon->animating(), TestTime::scaled(5000));
        QVERIFY(icon->active());
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window, TestTime::scaled(5000)));
        QTRY_VERIFY_WITH_TIMEOUT(icon->animating(), TestTime::scaled(5000));

        window.hide();
        QTRY_VERIFY_WITH_TIMEOUT(!icon->animating(), TestTime::scaled(5000));

        // Moved to another window, it follows that one.
        icon->setParentItem(other.contentItem());
        other.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&other, TestTime::scaled(5000)));
        QTRY_VERIFY_WITH_TIMEOUT(icon->animating(), TestTime::scaled(5000));
        icon->setParentItem(nullptr);
        QVERIFY(!icon->animating());
        delete icon;
    }

    // The overlay draws a badge of the content exactly as the badge draws
    // itself, moved, clipped, scaled and faded with it; a badge it cannot copy
    // faithfully draws itself.
    void featureOverlayLooksTheSame_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<bool>("framed");
        QTest::addColumn<int>("place"); // 0 by itself, 1 above, 2 hidden
        QTest::newRow("framed") << "plain" << true << 1;
        QTest::newRow("bare") << "plain" << false << 1;
        QTest::newRow("half out of a clip") << "clipped" << true << 1;
        QTest::newRow("scaled and faded") << "scaled" << true << 1;
        QTest::newRow("covered") << "covered" << true << 0;
        QTest::newRow("under a parent's own content") << "below" << true << 0;
        QTest::newRow("turned") << "turned" << true << 0;
        QTest::newRow("outside the source") << "outside" << true << 0;
        QTest::newRow("clipped away") << "away" << true << 2;
        QTest::newRow("hidden") << "hidden" << true << 2;
    }

    void featureOverlayLooksTheSame()
    {
        QFETCH(QString, scene);
        QFETCH(bool, framed);
        QFETCH(int, place);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("icons/feature-dna.svg")), WhiteSquare));
        FeatureIcon::setAssetsFolder(dir.path());
        OverlayScene s;
        QQuickItem *holder = new QQuickItem(scene == QLatin1String("outside") ? s.window.contentItem() : s.content);
        holder->setPosition(QPointF(30, 20));
        holder->setSize(QSizeF(100, 70));
        FeatureIcon *icon = new FeatureIcon(holder);
        icon->setFramed(framed);
        icon->setPosition(QPointF(10, 8));
        icon->setSize(QSizeF(40, 40));
        if (scene == QLatin1String("clipped")) {
            holder->setClip(true);
            icon->setPosition(QPointF(70, 45));
        } else if (scene == QLatin1String("scaled")) {
            holder->setScale(0.96);
            holder->setOpacity(0.5);
        } else if (scene == QLatin1String("covered")) {
            new Block(s.content, QRectF(70, 50, 20, 20), Qt::red);
        } else if (scene == QLatin1String("below")) {
            holder->setFlag(QQuickItem::ItemHasContents);
            icon->setZ(-1);
        } else if (scene == QLatin1String("turned")) {
            holder->setRotation(30);
        } else if (scene == QLatin1String("away")) {
            holder->setClip(true);
            icon->setPosition(QPointF(120, 8));
        } else if (scene == QLatin1String("hidden")) {
            holder->setVisible(false);
        }
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));

        // Twice: where it was first, then after its holder moved, as in a scroll.
        for (const QPointF shift : {QPointF(0, 0), QPointF(-7, -11)}) {
            holder->setPosition(holder->position() + shift);
            s.overlay->setVisible(true);
            s.overlay->place();
            QCOMPARE(icon->drawnAbove(), place != 0);
            QCOMPARE(s.overlay->count(), place == 1 ? 1 : 0);
            const QImage above = s.window.grabWindow();
            s.overlay->setVisible(false);
            s.overlay->place();
            QVERIFY(!icon->drawnAbove());
            const QImage itself = s.window.grabWindow();
            if (above != itself) {
                above.save(QDir::temp().filePath(QStringLiteral("badge-above.png")));
                itself.save(QDir::temp().filePath(QStringLiteral("badge-itself.png")));
            }
            QVERIFY(above == itself);
        }
    }

    // A frame of a badge drawn above redraws the overlay's copy, not the badge
    // in the content; the badge's timer runs as before. Its going releases the copy.
    void featureOverlayTakesTheFrames()
    {
        OverlayScene s;
        CountingIcon *icon = new CountingIcon(s.content);
        icon->setPosition(QPointF(20, 20));
        icon->setSize(QSizeF(40, 40));
        int frames = 0;
        QObject::connect(&s.window, &QQuickWindow::frameSwapped, &s.window, [&frames] { ++frames; });
        s.window.show();
        s.window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        QTRY_COMPARE_WITH_TIMEOUT(s.overlay->count(), 1, TestTime::scaled(5000));
        QTRY_VERIFY_WITH_TIMEOUT(icon->animating(), TestTime::scaled(5000));
        QVERIFY(s.overlay->animating());
        const RunningClock clock;
        const int paints = icon->paints;
        const int before = frames;
        QTRY_VERIFY_WITH_TIMEOUT(frames >= before + 4, TestTime::scaled(5000));
        QCOMPARE(icon->paints, paints);

        // Drawn by itself again, each frame paints it; the overlay has no
        // animation of its own to keep a layer for.
        s.overlay->setVisible(false);
        QTRY_VERIFY_WITH_TIMEOUT(icon->paints >= paints + 4, TestTime::scaled(5000));
        QCOMPARE(s.overlay->count(), 0);
        QVERIFY(!s.overlay->animating());
        s.overlay->setVisible(true);
        QTRY_COMPARE_WITH_TIMEOUT(s.overlay->count(), 1, TestTime::scaled(5000));
        QVERIFY(s.overlay->animating());
        icon->setActive(false);
        QVERIFY(!s.overlay->animating());
        icon->setActive(true);
        QVERIFY(s.overlay->animating());
        delete icon;
        s.overlay->place();
        QCOMPARE(s.overlay->count(), 0);
        QVERIFY(s.overlay->childItems().isEmpty());
    }

    // The glow's cycle is a sheet of frames: ticks that land on the frame on
    // show paint nothing, the next frame paints once, and a frame looks the
    // same a whole cycle later.
    void featureFramesFromTheSheet()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("icons/feature-dna.svg")), WhiteSquare));
        FeatureIcon::setAssetsFolder(dir.path());
        for (const bool framed : {true, false}) {
            FeatureIcon still;
            still.setFramed(framed);
            still.setSize(QSizeF(40, 40));
            g_now += qint64(BadgeFrameMs / 2);
            const QImage first = paintItem(still);
            g_now += qint64(BadgeFrameMs / 4);
            QCOMPARE(paintItem(still), first);
            g_now += qint64(std::ceil(BadgeFrameMs));
            const QImage next = paintItem(still);
            QVERIFY(next != first);
            g_now += qint64(std::round(BadgeFrameMs * FeatureIcon::CycleFrames));
            QCOMPARE(paintItem(still), next);
        }

        QQuickWindow window;
        window.resize(100, 100);
        CountingIcon *icon = new CountingIcon(window.contentItem());
        icon->setSize(QSizeF(40, 40));
        window.show();
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window, TestTime::scaled(5000)));
        QTRY_VERIFY_WITH_TIMEOUT(icon->animating() && icon->paints > 0, TestTime::scaled(5000));
        // A timer of the badge's interval, started after its own: six of its
        // ticks are five of the badge's at least.
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start(50);
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 6, TestTime::scaled(5000));
        const int paints = icon->paints;
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 12, TestTime::scaled(5000));
        QCOMPARE(icon->paints, paints);
        g_now += qint64(std::ceil(BadgeFrameMs));
        QTRY_COMPARE_WITH_TIMEOUT(icon->paints, paints + 1, TestTime::scaled(5000));
        delete icon;
    }

    // A badge a layout moves is drawn at its new place in the frame that
    // shows the move, not one frame behind it.
    void featureOverlayFollowsLayoutsAtOnce()
    {
        OverlayScene s;
        Mover *mover = new Mover(s.content);
        FeatureIcon *icon = new FeatureIcon(mover);
        icon->setSize(QSizeF(40, 40));
        mover->child = icon;
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        QTRY_COMPARE_WITH_TIMEOUT(s.overlay->count(), 1, TestTime::scaled(5000));
        const auto copyAt = [&s] {
            const QQuickItem *clip = s.overlay->childItems().value(0);
            const QQuickItem *badge = clip ? clip->childItems().value(0) : nullptr;
            return badge ? clip->position() + badge->position() : QPointF(-1, -1);
        };
        for (const QPointF target : {QPointF(60, 30), QPointF(12.5, 70)}) {
            QPointF shown(-1, -1);
            const auto swapped = QObject::connect(&s.window, &QQuickWindow::frameSwapped, &s.window,
                                                  [&] { shown = icon->position(); });
            QPointF drawn(-1, -1);
            // Read in the first synchronisation that carries the move.
            const auto synced = QObject::connect(
                &s.window, &QQuickWindow::beforeSynchronizing, &s.window,
                [&] {
                    if (drawn == QPointF(-1, -1) && icon->position() == target)
                        drawn = copyAt();
                },
                Qt::DirectConnection);
            mover->target = target;
            mover->polish();
            QTRY_COMPARE_WITH_TIMEOUT(shown, target, TestTime::scaled(5000));
            QObject::disconnect(swapped);
            QObject::disconnect(synced);
            // The copy was in place when the frame that moved the badge was synchronised.
            QCOMPARE(drawn, target);
        }
    }
};

QTEST_MAIN(AnimatedItemsTest)
#include "tst_animateditems.moc"
