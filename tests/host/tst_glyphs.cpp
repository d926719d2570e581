#include "glyphs.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Left half in the drawing colour, right half in the same colour written in
// capitals, which is not the drawing colour and so keeps its colour.
const char kHalves[] = "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24' viewBox='0 0 24 24'>"
                       "<rect x='0' y='0' width='12' height='24' fill='#b7c1d0'/>"
                       "<rect x='12' y='0' width='12' height='24' fill='#B7C1D0'/></svg>";

// A small square near the top left corner.
const char kSquare[] = "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24' viewBox='0 0 24 24'>"
                       "<rect x='2' y='2' width='6' height='6' fill='#b7c1d0'/></svg>";

bool isTransparent(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

// Weighted mean column and row of the alpha channel.
QPointF alphaCentroid(const QImage &image)
{
    double sum = 0, columns = 0, rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double alpha = qAlpha(image.pixel(x, y));
            sum += alpha;
            columns += alpha * x;
            rows += alpha * y;
        }
    }
    return sum > 0 ? QPointF(columns / sum, rows / sum) : QPointF(-1, -1);
}

} // namespace

class GlyphsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    void writeIcon(const QString &name, const QByteArray &svg)
    {
        QDir().mkpath(m_dir.filePath("icons"));
        QFile file(m_dir.filePath("icons/" + name + ".svg"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(svg);
    }

    QImage request(const QString &id, const QSize &requested = {})
    {
        Glyphs glyphs(m_dir.path());
        QSize size;
        const QImage image = glyphs.requestImage(id, &size, requested);
        if (size != image.size())
            qWarning("reported size differs from the image");
        return image;
    }

private Q_SLOTS:
    void initTestCase()
    {
        writeIcon("close", kHalves);
        writeIcon("square", kSquare);
        writeIcon("play", kSquare);
        writeIcon("broken", "<svg this is not");
    }

    void colourSwap()
    {
        const QImage image = request("close/ff0000");
        QCOMPARE(image.size(), QSize(24, 24));
        QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(image.pixelColor(5, 12), QColor(255, 0, 0));
        QCOMPARE(image.pixelColor(18, 12), QColor(0xb7, 0xc1, 0xd0));
        // The colour's own letter case is kept and read either way.
        QCOMPARE(request("close/00FF00").pixelColor(5, 12), QColor(0, 255, 0));
    }

    void extraPartsIgnored()
    {
        QCOMPARE(request("close/ff0000/extra"), request("close/ff0000"));
        QCOMPARE(request("close/ff0000", QSize(48, 48)), request("close/ff0000"));
    }

    void rejected_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("upper-case name") << "Close/ff0000";
        QTest::newRow("short colour") << "close/ff00";
        QTest::newRow("long colour") << "close/ff00000";
        QTest::newRow("non-hex colour") << "close/gg0000";
        QTest::newRow("no colour") << "close";
        QTest::newRow("empty colour") << "close/";
        QTest::newRow("empty") << "";
        QTest::newRow("path in the name") << "../icons/close/ff0000";
        QTest::newRow("dot in the name") << "close.svg/ff0000";
        QTest::newRow("missing file") << "nothing/ff0000";
        QTest::newRow("unparsable file") << "broken/ff0000";
    }

    void rejected()
    {
        QFETCH(QString, id);
        const QImage image = request(id, QSize(64, 64));
        QCOMPARE(image.size(), QSize(24, 24));
        QVERIFY(isTransparent(image));
    }

    void playIsShifted()
    {
        const QImage square = request("square/ffffff");
        const QImage play = request("play/ffffff");
        QCOMPARE(alphaCentroid(play), alphaCentroid(square) + QPointF(3, 0));
    }

    // Every shipped icon is a valid name, uses the drawing colour and draws.
    void shippedIcons()
    {
        const QDir icons(QStringLiteral(VYN_BUILT_ASSETS "/icons"));
        const QStringList files = icons.entryList({"*.svg"}, QDir::Files);
        QVERIFY(files.size() >= 60);
        static const QRegularExpression name(QStringLiteral("^[a-z0-9-]+$"));
        Glyphs glyphs(QStringLiteral(VYN_BUILT_ASSETS));
        for (const QString &file : files) {
            const QString icon = file.chopped(4);
            if (icon.startsWith("feature-"))
                continue; // drawn by the feature icons, not through the provider
            QVERIFY2(name.match(icon).hasMatch(), qPrintable(icon));
            QSize size;
            const QImage image = glyphs.requestImage(icon + "/ff0000", &size, {});
            bool red = false;
            for (int y = 0; y < 24 && !red; ++y)
                for (int x = 0; x < 24 && !red; ++x)
                    red = image.pixelColor(x, y) == QColor(255, 0, 0);
            QVERIFY2(red, qPrintable(icon + " draws nothing in the requested colour"));
        }
        for (const char *needed : {"play", "close", "check", "chevron-down", "refresh", "folder", "settings"})
            QVERIFY2(icons.exists(QLatin1String(needed) + ".svg"), needed);
    }

    // The play icon's weight sits in the middle of its 24 x 24 image.
    void shippedPlayIsCentred()
    {
        Glyphs glyphs(QStringLiteral(VYN_BUILT_ASSETS));
        QSize size;
        const QPointF centre = alphaCentroid(glyphs.requestImage("play/ffffff", &size, {}));
        QVERIFY2(qAbs(centre.x() - 11.5) <= 0.3 && qAbs(centre.y() - 11.5) <= 0.3,
                 qPrintable(QStringLiteral("%1, %2").arg(centre.x()).arg(centre.y())));
    }
};

QTEST_MAIN(GlyphsTest)
#include "tst_glyphs.moc"
