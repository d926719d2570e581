#include "iconscene.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QLinearGradient>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPen>
#include <QtMath>

#include <algorithm>
#include <array>
#include <vector>

namespace IconScene {

namespace {

const QLatin1StringView PngDataPrefix("data:image/png;base64,");

constexpr qreal ReliefDepth = 1.35;
constexpr int OpaqueAlpha = 16;

// Weak references only: an entry lives as long as some holder keeps its art.
// The item composes on the render thread while the GUI thread prepares, so the
// map takes a lock; the rendering itself runs outside it.
struct ArtCache
{
    QMutex mutex;
    QHash<QByteArray, std::weak_ptr<const PreparedArt>> entries;
};

ArtCache &artCache()
{
    static ArtCache cache; // created once, thread-safe
    return cache;
}

bool isSlash(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// The text as a local path, or empty when it names none we would read. Two
// leading slashes of either kind reach another machine's share, and a text with
// a URL scheme (file, web, resources) is no path; a drive letter is one letter
// and stays a path.
QString localPicturePath(const QString &text)
{
    if (text.size() >= 2 && isSlash(text.at(0)) && isSlash(text.at(1)))
        return {};
    qsizetype i = 0;
    if (i < text.size() && text.at(i).isLetter() && text.at(i).unicode() < 128) {
        ++i;
        while (i < text.size()) {
            const QChar c = text.at(i);
            if (c.unicode() >= 128
                || !(c.isLetterOrNumber() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.')))
                break;
            ++i;
        }
        if (i >= 2 && i < text.size() && text.at(i) == QLatin1Char(':'))
            return {};
    }
    return text;
}

// Reads a whole local file, refusing anything larger than the limit. Only
// regular files: a device or a pipe would block or never end.
QByteArray readLocalFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileBytes)
        return {};
    QByteArray bytes = file.read(MaxFileBytes + 1);
    if (bytes.size() > MaxFileBytes)
        return {};
    return bytes;
}

qreal lightness(const QColor &c)
{
    const qreal r = c.redF(), g = c.greenF(), b = c.blueF();
    return (std::max({r, g, b}) + std::min({r, g, b})) / 2;
}

QColor scaledColor(const QColor &c, qreal f)
{
    return QColor::fromRgbF(float(qBound(0.0, c.redF() * f, 1.0)), float(qBound(0.0, c.greenF() * f, 1.0)),
                            float(qBound(0.0, c.blueF() * f, 1.0)), c.alphaF());
}

bool isOpaque(const QImage &image, int x, int y)
{
    return image.valid(x, y) && qAlpha(image.pixel(x, y)) > OpaqueAlpha;
}

QImage transparentArt()
{
    QImage image(ArtSize, ArtSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void drawRelief(QPainter &p, const QImage &source, const QRect &b, int rotation, bool lightRight)
{
    const qreal angle = qDegreesToRadians(qreal(rotation));
    const qreal cosine = std::cos(angle), sine = std::sin(angle);

    QRectF box;
    {
        qreal minX = 0, maxX = 0, minY = 0, maxY = 0;
        bool first = true;
        for (const qreal x : {qreal(b.left()), qreal(b.right() + 1)}) {
            for (const qreal y : {qreal(b.top()), qreal(b.bottom() + 1)}) {
                for (const qreal d : {0.0, ReliefDepth}) {
                    const QPointF pt = projectPoint(cosine, sine, x, y, d);
                    if (first) {
                        minX = maxX = pt.x();
                        minY = maxY = pt.y();
                        first = false;
                    }
                    minX = std::min(minX, pt.x());
                    maxX = std::max(maxX, pt.x());
                    minY = std::min(minY, pt.y());
                    maxY = std::max(maxY, pt.y());
                }
            }
        }
        box = QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
    }
    const qreal scale = std::min(172 / box.width(), 164 / box.height());
    const QPointF centre = box.center();
    const auto place = [&](qreal x, qreal y, qreal d) {
        return (projectPoint(cosine, sine, x, y, d) - centre) * scale + QPointF(128, 119);
    };
    const auto quad = [&](std::array<QPointF, 4> points) { p.drawPolygon(points.data(), int(points.size())); };

    // Sides first, then fronts over them, then bevels over the fronts.
    for (int y = b.top(); y <= b.bottom(); ++y) {
        for (int x = b.left(); x <= b.right(); ++x) {
            if (!isOpaque(source, x, y))
                continue;
            const QColor e = edgeColor(source, QPoint(x, y));
            if (!isOpaque(source, x + 1, y)) {
                QLinearGradient g(place(x + 1, y, 0), place(x + 1, y, ReliefDepth));
                g.setColorAt(0, scaledColor(e, lightRight ? 0.83 : 0.66));
                g.setColorAt(1, scaledColor(e, lightRight ? 0.55 : 0.39));
                p.setBrush(g);
                quad({place(x + 1, y, 0), place(x + 1, y + 1, 0), place(x + 1, y + 1, ReliefDepth), place(x + 1, y, ReliefDepth)});
            }
            if (!isOpaque(source, x, y + 1)) {
                QLinearGradient g(place(x, y + 1, 0), place(x, y + 1, ReliefDepth));
                g.setColorAt(0, scaledColor(e, 0.63));
                g.setColorAt(1, scaledColor(e, 0.38));
                p.setBrush(g);
                quad({place(x, y + 1, 0), place(x + 1, y + 1, 0), place(x + 1, y + 1, ReliefDepth), place(x, y + 1, ReliefDepth)});
            }
        }
    }

    const qreal spanX = std::max(b.width() - 1, 1);
    const qreal spanY = std::max(b.height() - 1, 1);
    for (int y = b.top(); y <= b.bottom(); ++y) {
        for (int x = b.left(); x <= b.right(); ++x) {
            if (!isOpaque(source, x, y))
                continue;
            qreal t = (x - b.left()) / spanX;
            if (lightRight)
                t = 1 - t;
            const qreal v = (y - b.top()) / spanY;
            p.setBrush(scaledColor(source.pixelColor(x, y), 1.13 - 0.14 * t - 0.08 * v));
            quad({place(x, y, 0), place(x + 1, y, 0), place(x + 1, y + 1, 0), place(x, y + 1, 0)});
        }
    }

    constexpr qreal k = 0.16;
    for (int y = b.top(); y <= b.bottom(); ++y) {
        for (int x = b.left(); x <= b.right(); ++x) {
            if (!isOpaque(source, x, y))
                continue;
            const QColor e = edgeColor(source, QPoint(x, y));
            if (!isOpaque(source, x, y - 1)) {
                p.setBrush(scaledColor(e, 1.32));
                quad({place(x, y, 0), place(x + 1, y, 0), place(x + 1 - k, y + k, 0), place(x + k, y + k, 0)});
            }
            if (!isOpaque(source, x - 1, y)) {
                p.setBrush(scaledColor(e, lightRight ? 1.03 : 1.23));
                quad({place(x, y, 0), place(x + k, y + k, 0), place(x + k, y + 1 - k, 0), place(x, y + 1, 0)});
            }
            if (!isOpaque(source, x + 1, y)) {
                p.setBrush(scaledColor(e, lightRight ? 1.2 : 0.76));
                quad({place(x + 1, y, 0), place(x + 1, y + 1, 0), place(x + 1 - k, y + 1 - k, 0), place(x + 1 - k, y + k, 0)});
            }
            if (!isOpaque(source, x, y + 1)) {
                p.setBrush(scaledColor(e, 0.78));
                quad({place(x, y + 1, 0), place(x + k, y + 1 - k, 0), place(x + 1 - k, y + 1 - k, 0), place(x + 1, y + 1, 0)});
            }
        }
    }
}

void drawBlockHighlights(QPainter &p, bool lightRight)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    drawHighlight(&p, QPolygonF({QPointF(10, 32), QPointF(64, 6), QPointF(118, 32)}), 100, 1.4);
    drawHighlight(&p, QPolygonF({QPointF(10, 32), QPointF(64, 59), QPointF(118, 32)}), lightRight ? 135 : 165, 1.15);

    QLinearGradient fade(QPointF(64, 59), QPointF(64, 119));
    fade.setColorAt(0, QColor(255, 255, 255, 150));
    fade.setColorAt(0.55, QColor(255, 255, 255, 65));
    fade.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(QPen(QBrush(fade), 1.05, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    p.drawLine(QPointF(64, 59), QPointF(64, 119));

    const qreal x = lightRight ? 118 : 10;
    drawHighlight(&p, QPolygonF({QPointF(x, 33), QPointF(x, 91)}), 65, 0.8);
}

void drawFlat(QPainter &p, const QImage &source, const QRect &b, int rotation, bool lightRight, bool block)
{
    QImage copy = source.copy(b).convertToFormat(QImage::Format_ARGB32);
    const qreal spanX = std::max(b.width() - 1, 1);
    const qreal spanY = std::max(b.height() - 1, 1);
    for (int y = 0; y < copy.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(copy.scanLine(y));
        const qreal v = y / spanY;
        for (int x = 0; x < copy.width(); ++x) {
            const qreal t = x / spanX;
            const qreal f = lightRight ? 0.8 + 0.4 * t - 0.04 * v : 1.1 - 0.2 * t - 0.03 * v;
            const auto channel = [f](int c) { return qBound(0, qRound(c * f), 255); };
            const QRgb px = line[x];
            line[x] = qRgba(channel(qRed(px)), channel(qGreen(px)), channel(qBlue(px)), qAlpha(px));
        }
    }

    const qreal u = std::min(174.0 / b.width(), 166.0 / b.height());
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.translate(128, 119);
    p.rotate(rotation);
    const QRectF target(-b.width() * u / 2, -b.height() * u / 2, b.width() * u, b.height() * u);
    p.drawImage(target, copy);
    if (block) {
        // The lines sit on the whole picture as placed, 128 units across each side.
        p.translate(target.topLeft() - QPointF(b.left() * u, b.top() * u));
        p.scale(source.width() * u / 128, source.height() * u / 128);
        drawBlockHighlights(p, lightRight);
    }
    p.restore();
}

} // namespace

int clampRotation(const QVariant &value)
{
    bool ok = false;
    const int rotation = value.toInt(&ok);
    return ok ? std::clamp(rotation, -MaxRotation, MaxRotation) : 0;
}

SceneSettings readScene(const QVariantMap &scene)
{
    SceneSettings s;
    s.source = scene.value(QStringLiteral("source")).toString();
    s.rotation = clampRotation(scene.value(QStringLiteral("rotation")));
    s.relief = scene.value(QStringLiteral("relief")).toBool();
    s.block = scene.value(QStringLiteral("block")).toBool();
    s.lightRight = scene.value(QStringLiteral("light")).toString() == QLatin1String("right");
    s.shadow = scene.value(QStringLiteral("shadow"), true).toBool();
    return s;
}

QByteArray cacheKey(const SceneSettings &s)
{
    QByteArray key = QCryptographicHash::hash(s.source.toUtf8(), QCryptographicHash::Sha256);
    key += QByteArray::number(s.rotation);
    key += ',';
    for (const bool flag : {s.relief, s.block, s.lightRight, s.shadow})
        key += flag ? '1' : '0';
    return key;
}

QImage loadIconSource(const QString &source)
{
    if (source.isEmpty())
        return {};
    QByteArray bytes;
    if (source.startsWith(PngDataPrefix)) {
        if (source.size() > MaxDataUrlLength)
            return {};
        auto decoded = QByteArray::fromBase64Encoding(QStringView(source).mid(PngDataPrefix.size()).toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return {};
        bytes = std::move(decoded.decoded);
    } else {
        const QString path = localPicturePath(source);
        if (path.isEmpty())
            return {};
        bytes = readLocalFile(path);
    }
    if (bytes.isEmpty())
        return {};

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > MaxPictureSide || size.height() > MaxPictureSide)
        return {};
    if (size.width() > LoadBox || size.height() > LoadBox)
        reader.setScaledSize(size.scaled(LoadBox, LoadBox, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Orientation may turn the picture after scaling; keep the promise of 256 at most.
    if (image.width() > LoadBox || image.height() > LoadBox)
        image = image.scaled(LoadBox, LoadBox, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

PreparedArtPtr prepareArt(const QVariantMap &scene)
{
    const SceneSettings s = readScene(scene);
    const bool cached = s.source.startsWith(PngDataPrefix);
    const QByteArray key = cacheKey(s);
    ArtCache &cache = artCache();
    {
        QMutexLocker lock(&cache.mutex);
        if (cached) {
            const auto it = cache.entries.constFind(key);
            if (it != cache.entries.constEnd()) {
                if (PreparedArtPtr live = it->lock())
                    return live;
            }
        }
        cache.entries.removeIf([](const auto &entry) { return entry.value().expired(); });
    }

    auto prepared = std::make_shared<PreparedArt>();
    prepared->source = loadIconSource(s.source);
    if (!prepared->source.isNull()) {
        prepared->art = renderArt(prepared->source, s.relief, s.rotation, s.lightRight, s.block);
        if (s.shadow)
            prepared->shadow = makeShadow(prepared->art, s.lightRight);
    }
    PreparedArtPtr result = std::move(prepared);
    if (cached) {
        QMutexLocker lock(&cache.mutex);
        cache.entries.insert(key, result);
    }
    return result;
}

int cacheEntryCount()
{
    ArtCache &cache = artCache();
    QMutexLocker lock(&cache.mutex);
    return int(cache.entries.size());
}

QImage renderArt(const QImage &sourceImage, bool relief, int rotation, bool lightRight, bool block)
{
    const QRect bounds = opaqueBounds(sourceImage);
    if (bounds.isEmpty())
        return transparentArt();
    const QImage source = sourceImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);

    // Drawn at three times the size and scaled down smoothly instead of
    // antialiasing every small polygon.
    QImage canvas(ArtSize * 3, ArtSize * 3, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.scale(3, 3);
        if (relief)
            drawRelief(p, source, bounds, rotation, lightRight);
        else
            drawFlat(p, source, bounds, rotation, lightRight, block);
    }
    return canvas.scaled(ArtSize, ArtSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage makeShadow(const QImage &art, bool lightRight)
{
    QImage result = transparentArt();
    const QRect bounds = opaqueBounds(art);
    if (bounds.isEmpty())
        return result;
    const qreal b = bounds.bottom();
    const qreal c = lightRight ? -1 : 1;
    // Flattened onto the line below the art, narrowed, moved right and leaning away from the light.
    const QTransform flatten(0.94, 0, -0.26 * c, 0.24, 0.26 * c * b + 7.68, 0.76 * b + 1);

    const auto castLayer = [&](const QRectF &strip, bool smooth, int alpha, int radius) {
        QImage layer = transparentArt();
        QPainter p(&layer);
        p.setTransform(flatten);
        p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        if (strip.isNull())
            p.drawImage(0, 0, art);
        else
            p.drawImage(strip, art, strip);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(QRectF(-512, -512, 1024, 1024), QColor(0, 0, 0, alpha));
        p.end();
        return blurAlpha(layer, radius);
    };

    const QImage drop = castLayer(QRectF(), true, 68, 2);
    const qreal stripHeight = 0.12 * bounds.height();
    const QImage contact = castLayer(QRectF(bounds.left(), b - stripHeight, bounds.width(), stripHeight + 1), false, 62, 1);

    QPainter p(&result);
    p.drawImage(0, 0, drop);
    p.drawImage(0, 0, contact);
    return result;
}

QImage blurAlpha(const QImage &image, int radius)
{
    const QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = src.width(), h = src.height();
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    if (src.isNull())
        return out;
    std::vector<int> grid(size_t(w) * size_t(h)), temp(grid.size());
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        for (int x = 0; x < w; ++x)
            grid[size_t(y) * w + x] = qAlpha(line[x]);
    }
    const int r = std::max(radius, 0);
    const int span = 2 * r + 1;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int sum = 0;
                for (int i = -r; i <= r; ++i)
                    sum += grid[size_t(y) * w + std::clamp(x + i, 0, w - 1)];
                temp[size_t(y) * w + x] = sum / span;
            }
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int sum = 0;
                for (int i = -r; i <= r; ++i)
                    sum += temp[size_t(std::clamp(y + i, 0, h - 1)) * w + x];
                grid[size_t(y) * w + x] = sum / span;
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgba(0, 0, 0, grid[size_t(y) * w + x]);
    }
    return out;
}

QRect opaqueBounds(const QImage &image)
{
    if (image.isNull())
        return {};
    const QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int left = src.width(), top = src.height(), right = -1, bottom = -1;
    for (int y = 0; y < src.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            if (qAlpha(line[x]) > OpaqueAlpha) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QColor edgeColor(const QImage &source, const QPoint &pixel)
{
    QColor own = source.pixelColor(pixel);
    QColor best = own;
    const std::array<QPoint, 4> neighbours = {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)};
    for (const QPoint &step : neighbours) {
        const QPoint at = pixel + step;
        if (!isOpaque(source, at.x(), at.y()))
            continue;
        const QColor c = source.pixelColor(at);
        if (lightness(c) > lightness(best))
            best = c;
    }
    // A dark pixel beside a much lighter one takes on some of its light, so
    // outlines of dark sprites still read as edges.
    if (lightness(best) > 1.6 * lightness(own)) {
        own.setRgbF(float(0.6 * best.redF() + 0.4 * own.redF()), float(0.6 * best.greenF() + 0.4 * own.greenF()),
                    float(0.6 * best.blueF() + 0.4 * own.blueF()), own.alphaF());
    }
    return own;
}

QPointF projectPoint(qreal cosine, qreal sine, qreal x, qreal y, qreal depth)
{
    const qreal px = 0.96 * x + 0.16 * y + 0.64 * depth;
    const qreal py = 0.89 * y - 0.1 * x + 0.46 * depth;
    return QPointF(px * cosine - py * sine, px * sine + py * cosine);
}

void drawHighlight(QPainter *painter, const QPolygonF &polyline, int alpha, qreal width)
{
    painter->setPen(QPen(QColor(255, 255, 255, alpha), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPolyline(polyline);
}

} // namespace IconScene
