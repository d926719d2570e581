#include "iconcompose.h"

#include "iconscene.h"

#include <QBuffer>
#include <QColor>
#include <QJsonValue>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace IconCompose {

namespace {

bool sizeAllowed(const QSize &size)
{
    return !size.isEmpty() && size.width() <= MaxIconSide && size.height() <= MaxIconSide;
}

QColor tileColor(const QJsonObject &settings)
{
    return QColor::fromString(settings.value(QStringLiteral("color")).toString());
}

void paintTile(QPainter *p, const QSize &size, const QColor &color, bool lightRight, qreal radius)
{
    const qreal w = size.width(), h = size.height();
    const QRectF rect(0, 0, w, h);
    const qreal r = tileRadius(size, radius);
    QPainterPath rounded;
    rounded.addRoundedRect(rect, r, r);
    p->setClipPath(rounded, Qt::ReplaceClip);

    QLinearGradient body(QPointF(w * 30 / 256, 0), QPointF(w * 220 / 256, h));
    body.setColorAt(0, color.lighter(116));
    body.setColorAt(1, color.darker(115));
    p->fillRect(rect, body);

    QRadialGradient glow(QPointF(w * (lightRight ? 0.875 : 0.125), h * 20 / 256), std::max(w, h) * 240 / 256);
    glow.setColorAt(0, QColor(255, 255, 255, 36));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p->fillRect(rect, glow);
}

} // namespace

qreal tileRadius(const QSize &size, qreal radius)
{
    const qreal w = size.width(), h = size.height();
    if (radius >= 0)
        return std::max<qreal>(0, std::min(radius, std::min(w, h) / 2));
    return size.width() == size.height() ? w * 42 / 256 : 16;
}

void composeIcon(QPainter *painter, const QImage &source, const QJsonObject &settings, const QSize &size, bool noBackground,
                 bool drawArt, const QImage &preparedArt, const QImage &preparedShadow, qreal cornerRadius)
{
    if (!painter || source.isNull() || !sizeAllowed(size))
        return;
    const QColor color = tileColor(settings);
    if (!color.isValid())
        return;
    const bool lightRight = settings.value(QStringLiteral("light")).toString() == QLatin1String("right");

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The 256-pixel art is mostly drawn scaled; keep it from turning blocky.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (!noBackground)
        paintTile(painter, size, color, lightRight, cornerRadius);
    if (!drawArt) {
        painter->restore();
        return;
    }

    const qreal s = std::min(size.width(), size.height()) / 256.0;
    painter->translate((size.width() - 256 * s) / 2, (size.height() - 256 * s) / 2);
    painter->scale(s, s);

    const QImage art = !preparedArt.isNull()
        ? preparedArt
        : IconScene::renderArt(source, settings.value(QStringLiteral("relief")).toBool(false),
                               IconScene::clampRotation(settings.value(QStringLiteral("rotation")).toVariant()), lightRight,
                               settings.value(QStringLiteral("block")).toBool(false));
    // Only a JSON false switches the shadow off; there is none without a tile to fall on.
    const QJsonValue shadowSetting = settings.value(QStringLiteral("shadow"));
    if (!noBackground && (!shadowSetting.isBool() || shadowSetting.toBool())) {
        const QImage shadow = !preparedShadow.isNull() ? preparedShadow : IconScene::makeShadow(art, lightRight);
        painter->drawImage(0, 0, shadow);
    }
    painter->drawImage(0, 0, art);
    painter->restore();
}

QImage composeIconImage(const QImage &source, const QJsonObject &settings, const QSize &size, bool noBackground, bool drawArt,
                        const QImage &preparedArt, const QImage &preparedShadow)
{
    if (source.isNull() || !sizeAllowed(size) || !tileColor(settings).isValid())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    composeIcon(&painter, source, settings, size, noBackground, drawArt, preparedArt, preparedShadow, -1);
    painter.end();
    return image;
}

QVariantMap composeInstanceIcon(const QString &source, const QJsonObject &settings)
{
    QImage picture = IconScene::loadIconSource(source);
    if (picture.isNull())
        return {};
    if (settings.value(QStringLiteral("relief")).toBool(false)) {
        // The relief draws polygons per pixel: sprites only. A 128 x 128 catalogue
        // block keeps its inner square.
        if (picture.size() == QSize(128, 128))
            picture = picture.copy(16, 16, 96, 96).scaled(16, 16, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        else if (picture.width() > 32 || picture.height() > 32)
            picture = picture.scaled(16, 16, Qt::KeepAspectRatio, Qt::FastTransformation);
    } else if (picture.width() > 192 || picture.height() > 192) {
        picture = picture.scaled(192, 192, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    const QString sourceUrl = pngDataUrl(picture);
    if (sourceUrl.isEmpty())
        return {};
    if (settings.value(QStringLiteral("plain")).toBool(false))
        return {{QStringLiteral("source"), sourceUrl}, {QStringLiteral("image"), sourceUrl}};

    const QImage icon = composeIconImage(picture, settings, QSize(256, 256), false, true, {}, {});
    if (icon.isNull())
        return {};
    const QString iconUrl = pngDataUrl(icon);
    if (iconUrl.isEmpty())
        return {};
    return {{QStringLiteral("source"), sourceUrl}, {QStringLiteral("image"), iconUrl}};
}

QString pngDataUrl(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return {};
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

} // namespace IconCompose
