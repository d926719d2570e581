#include "iconscene.h"
#include "sprites.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

using namespace IconScene;

namespace {

// A PNG followed by filler bytes, so that its data address has exactly the
// given length (the reader stops at the PNG's end).
QString dataUrlOfLength(qsizetype length)
{
    const qsizetype base64Length = length - 22;
    QByteArray bytes = Sprites::png(Sprites::sprite());
    bytes.resize(base64Length * 3 / 4, '\0');
    const QString url = QStringLiteral("data:image/png;base64,")
        + QString::fromLatin1(bytes.toBase64(QByteArray::OmitTrailingEquals));
    Q_ASSERT(url.size() == length);
    return url;
}

QVariantMap scene(const QString &source, QVariantMap fields = {})
{
    fields.insert(QStringLiteral("source"), source);
    return fields;
}

} // namespace

class IconSceneTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return path;
    }

private Q_SLOTS:
    void loadLimits_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QSize>("size");

        QTest::newRow("empty") << QString() << QSize();
        QTest::newRow("data url at the length limit") << dataUrlOfLength(MaxDataUrlLength) << QSize(16, 16);
        QTest::newRow("data url one past the limit") << dataUrlOfLength(MaxDataUrlLength + 1) << QSize();
        QTest::newRow("base64 error") << QStringLiteral("data:image/png;base64,iVBO*Rw0K") << QSize();
        QTest::newRow("other data subtype") << Sprites::dataUrl(Sprites::sprite()).replace(11, 3, QStringLiteral("gif")) << QSize();

        QByteArray png = Sprites::png(Sprites::sprite());
        QByteArray atLimit = png;
        atLimit.resize(MaxFileBytes, '\0');
        QByteArray overLimit = png;
        overLimit.resize(MaxFileBytes + 1, '\0');
        QTest::newRow("file at the byte limit") << writeFile(QStringLiteral("at.png"), atLimit) << QSize(16, 16);
        QTest::newRow("file one past the byte limit") << writeFile(QStringLiteral("over.png"), overLimit) << QSize();
        QTest::newRow("missing file") << m_dir.filePath(QStringLiteral("none.png")) << QSize();
        QTest::newRow("folder") << m_dir.path() << QSize();
        QTest::newRow("device") << QStringLiteral("/dev/zero") << QSize();

        const QString plain = writeFile(QStringLiteral("plain.png"), png);
        QTest::newRow("plain path") << plain << QSize(16, 16);
        QTest::newRow("file url") << QUrl::fromLocalFile(plain).toString() << QSize();
        QTest::newRow("file url with host") << QStringLiteral("file://server/share/a.png") << QSize();
        QTest::newRow("share path") << QStringLiteral("//server/share/a.png") << QSize();
        QTest::newRow("share path, backslashes") << QStringLiteral("\\\\server\\share\\a.png") << QSize();
        QTest::newRow("doubled slash to a local file") << QLatin1Char('/') + plain << QSize();
        QTest::newRow("web address") << QStringLiteral("https://example.org/a.png") << QSize();

        const auto picture = [](int w, int h) { return Sprites::dataUrl(Sprites::filled(w, h, Qt::red)); };
        QTest::newRow("2048 wide fits the box") << picture(2048, 16) << QSize(256, 2);
        QTest::newRow("2049 wide refused") << picture(2049, 16) << QSize();
        QTest::newRow("2048 tall fits the box") << picture(16, 2048) << QSize(2, 256);
        QTest::newRow("2049 tall refused") << picture(16, 2049) << QSize();
        QTest::newRow("300 x 150 decoded at 256 x 128") << picture(300, 150) << QSize(256, 128);
        QTest::newRow("3000 x 10 refused") << picture(3000, 10) << QSize();
        QTest::newRow("256 kept") << picture(256, 200) << QSize(256, 200);
        QTest::newRow("not a picture") << Sprites::dataUrl(QByteArray("hello")) << QSize();
    }

    void loadLimits()
    {
        QFETCH(QString, source);
        QFETCH(QSize, size);
        const QImage image = loadIconSource(source);
        QCOMPARE(image.isNull() ? QSize() : image.size(), size);
        if (!image.isNull())
            QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
    }

    void readsScene_data()
    {
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<QByteArray>("tail");

        QTest::newRow("defaults") << QVariantMap() << QByteArray("0,0001");
        QTest::newRow("documented example")
            << QVariantMap{{"rotation", -10}, {"relief", true}, {"block", false}, {"light", "right"}, {"shadow", true}}
            << QByteArray("-10,1011");
        QTest::newRow("rotation clamped up") << QVariantMap{{"rotation", 45}} << QByteArray("30,0001");
        QTest::newRow("rotation clamped down") << QVariantMap{{"rotation", -100}} << QByteArray("-30,0001");
        QTest::newRow("rotation unreadable") << QVariantMap{{"rotation", "tilted"}} << QByteArray("0,0001");
        QTest::newRow("light is case-sensitive") << QVariantMap{{"light", "Right"}} << QByteArray("0,0001");
        QTest::newRow("no shadow, block") << QVariantMap{{"shadow", false}, {"block", true}} << QByteArray("0,0100");
    }

    void readsScene()
    {
        QFETCH(QVariantMap, fields);
        QFETCH(QByteArray, tail);
        const QString source = QStringLiteral("data:image/png;base64,AAAA");
        const QByteArray key = cacheKey(readScene(scene(source, fields)));
        QCOMPARE(key.left(32), QCryptographicHash::hash(source.toUtf8(), QCryptographicHash::Sha256));
        QCOMPARE(key.mid(32), tail);
    }

    void cacheSharesLiveArt()
    {
        const QString source = Sprites::dataUrl(Sprites::sprite(QColor(200, 40, 40)));
        PreparedArtPtr first = prepareArt(scene(source, {{"color", "#112233"}, {"rotation", 45}}));
        QVERIFY(first && !first->art.isNull());
        // The colour is no part of the key, and the rotation counts clamped.
        PreparedArtPtr second = prepareArt(scene(source, {{"color", "#445566"}, {"rotation", 30}}));
        QCOMPARE(second.get(), first.get());
        PreparedArtPtr other = prepareArt(scene(source, {{"rotation", 29}}));
        QVERIFY(other.get() != first.get());

        // Nothing is kept alive by the cache itself; dead entries go at the next miss.
        first.reset();
        second.reset();
        other.reset();
        prepareArt(scene(Sprites::dataUrl(Sprites::sprite(Qt::blue))));
        QCOMPARE(cacheEntryCount(), 1);
        prepareArt(scene(QStringLiteral("data:image/png;base64,broken*")));
        QCOMPARE(cacheEntryCount(), 1);
    }

    void fileSourcesAreNotCached()
    {
        const QString path = writeFile(QStringLiteral("cached.png"), Sprites::png(Sprites::sprite()));
        const PreparedArtPtr first = prepareArt(scene(path));
        const PreparedArtPtr second = prepareArt(scene(path));
        QVERIFY(!first->art.isNull());
        QVERIFY(first.get() != second.get());
    }

    void failedSourceGivesEmptyArt()
    {
        const PreparedArtPtr art = prepareArt(scene(QStringLiteral("data:image/png;base64,*")));
        QVERIFY(art);
        QVERIFY(art->source.isNull() && art->art.isNull() && art->shadow.isNull());
    }

    void shadowFollowsScene()
    {
        const QString source = Sprites::dataUrl(Sprites::sprite(QColor(10, 120, 200)));
        const PreparedArtPtr withShadow = prepareArt(scene(source));
        const PreparedArtPtr without = prepareArt(scene(source, {{"shadow", false}}));
        QCOMPARE(withShadow->shadow.size(), QSize(256, 256));
        QVERIFY(!Sprites::fullyTransparent(withShadow->shadow));
        QVERIFY(without->shadow.isNull());
        QCOMPARE(without->art, withShadow->art);
        // The shadow falls below the art.
        QVERIFY(opaqueBounds(withShadow->shadow).bottom() > opaqueBounds(withShadow->art).bottom());
    }

    void transparentSource_data()
    {
        QTest::addColumn<bool>("relief");
        QTest::newRow("flat") << false;
        QTest::newRow("relief") << true;
    }

    void transparentSource()
    {
        QFETCH(bool, relief);
        const QImage faint = Sprites::filled(16, 16, QColor(255, 0, 0, 16));
        QVERIFY(opaqueBounds(faint).isEmpty());
        const QImage art = renderArt(faint, relief, 0, false, true);
        QCOMPARE(art.size(), QSize(256, 256));
        QVERIFY(Sprites::fullyTransparent(art));
        const QImage shadow = makeShadow(art, false);
        QCOMPARE(shadow.size(), QSize(256, 256));
        QVERIFY(Sprites::fullyTransparent(shadow));
    }

    void opaqueBoundsThreshold()
    {
        QImage image = Sprites::filled(10, 8, QColor(0, 0, 0, 16));
        image.setPixelColor(3, 2, QColor(0, 0, 0, 17));
        image.setPixelColor(6, 5, QColor(0, 0, 0, 255));
        QCOMPARE(opaqueBounds(image), QRect(QPoint(3, 2), QPoint(6, 5)));
    }

    void lightDirection_data()
    {
        QTest::addColumn<bool>("relief");
        QTest::newRow("flat") << false;
        QTest::newRow("relief") << true;
    }

    void lightDirection()
    {
        QFETCH(bool, relief);
        const QImage source = Sprites::sprite(QColor(120, 120, 120), 0);
        const QImage left = renderArt(source, relief, 0, false, false);
        const QImage right = renderArt(source, relief, 0, true, false);
        const QRect bounds = opaqueBounds(left);
        QVERIFY(!bounds.isEmpty());
        if (relief) {
            // The rightmost columns are the cubes' right sides, lit from the right.
            const int x0 = bounds.right() - 3, x1 = bounds.right() + 1;
            QVERIFY(Sprites::meanLuminance(right, x0, x1) > Sprites::meanLuminance(left, x0, x1) + 10);
        } else {
            const int quarter = bounds.width() / 4;
            const double leftEdgeOfLeft = Sprites::meanLuminance(left, bounds.left(), bounds.left() + quarter);
            const double rightEdgeOfLeft = Sprites::meanLuminance(left, bounds.right() - quarter, bounds.right());
            const double leftEdgeOfRight = Sprites::meanLuminance(right, bounds.left(), bounds.left() + quarter);
            const double rightEdgeOfRight = Sprites::meanLuminance(right, bounds.right() - quarter, bounds.right());
            QVERIFY(leftEdgeOfLeft > rightEdgeOfLeft + 10);
            QVERIFY(rightEdgeOfRight > leftEdgeOfRight + 10);
        }
    }

    void rotationTurnsClockwise()
    {
        // A tall bar turned clockwise leans its top to the right.
        QImage bar = Sprites::filled(16, 16, Qt::transparent);
        bar.fill(Qt::transparent);
        QPainter(&bar).fillRect(7, 0, 2, 16, Qt::white);
        const QImage art = renderArt(bar, false, 30, false, false);
        const QRect bounds = opaqueBounds(art);
        const auto rowCentre = [&art](int y) {
            int sum = 0, count = 0;
            for (int x = 0; x < art.width(); ++x)
                if (qAlpha(art.pixel(x, y)) > 128) {
                    sum += x;
                    ++count;
                }
            return count ? double(sum) / count : -1.0;
        };
        QVERIFY(rowCentre(bounds.top() + 10) > rowCentre(bounds.bottom() - 10) + 40);
    }

    void singlePixelRelief()
    {
        QImage dot = Sprites::filled(16, 16, Qt::transparent);
        dot.setPixelColor(8, 8, QColor(200, 60, 60));
        const QImage art = renderArt(dot, true, 0, false, false);
        const QRect bounds = opaqueBounds(art);
        // One cube fills the art's box: deeper to the right and down than the front alone.
        QVERIFY(bounds.width() > 150 && bounds.height() > 120);
        // Bevels around the front: its top edge is lighter than its middle.
        const QImage rgb = art.convertToFormat(QImage::Format_ARGB32);
        const int cx = bounds.left() + bounds.width() / 3;
        const double top = Sprites::luminance(rgb.pixel(cx, bounds.top() + 6));
        const double middle = Sprites::luminance(rgb.pixel(cx, bounds.top() + bounds.height() / 3));
        QVERIFY(top > middle);
    }

    void edgeColorTakesLight()
    {
        QImage image = Sprites::filled(3, 1, Qt::transparent);
        image.setPixelColor(0, 0, QColor(250, 250, 250));
        image.setPixelColor(1, 0, QColor(20, 20, 20));
        image.setPixelColor(2, 0, QColor(30, 30, 30));
        // The dark middle pixel blends towards its far lighter neighbour.
        const QColor middle = edgeColor(image, QPoint(1, 0));
        QCOMPARE(middle.red(), qRound(0.6 * 250 + 0.4 * 20));
        // The right pixel's lighter neighbour is not 1.6 times as light: unchanged.
        QCOMPARE(edgeColor(image, QPoint(2, 0)), QColor(30, 30, 30));
    }

    void blurKeepsSizeAndSpreads()
    {
        QImage image = Sprites::filled(9, 9, Qt::transparent);
        image.setPixelColor(4, 4, Qt::white);
        const QImage blurred = blurAlpha(image, 1);
        QCOMPARE(blurred.size(), image.size());
        QVERIFY(qAlpha(blurred.pixel(4, 4)) > 0 && qAlpha(blurred.pixel(4, 4)) < 255);
        QVERIFY(qAlpha(blurred.pixel(3, 4)) > 0);
        QCOMPARE(qRed(blurred.pixel(4, 4)), 0);
        // Edges are clamped: a full picture stays full.
        const QImage full = blurAlpha(Sprites::filled(5, 5, Qt::white), 2);
        QCOMPARE(qAlpha(full.pixel(0, 0)), 255);
    }

    void preparesFromManyThreads()
    {
        const QString source = Sprites::dataUrl(Sprites::sprite(QColor(30, 200, 90)));
        std::atomic<int> failures = 0;
        std::vector<std::thread> threads;
        for (int t = 0; t < 6; ++t) {
            threads.emplace_back([&, t] {
                for (int i = 0; i < 20; ++i) {
                    const PreparedArtPtr art = prepareArt(scene(source, {{"rotation", (t + i) % 3}}));
                    if (!art || art->art.isNull())
                        ++failures;
                }
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        QCOMPARE(failures.load(), 0);
    }
};

QTEST_GUILESS_MAIN(IconSceneTest)
#include "tst_iconscene.moc"
