#include "instanceart.h"

#include "iconcompose.h"
#include "picturesource.h"

#include <QJsonObject>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int DecodeBox = 256;
constexpr int PixelArtSide = 64;

// The smallest rectangle holding every pixel that is not fully transparent.
QRect visibleBounds(const QImage &image)
{
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Rounds half away from zero.
int roundAway(qreal value)
{
    return int(std::lround(value));
}

} // namespace

InstanceArt::InstanceArt(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setSmooth(false);
}

void InstanceArt::setSource(const QString &source)
{
    if (source == m_source)
        return;
    m_source = source;
    m_picture = QImage();
    // A scene carries its own source; the plain picture waits until it is cleared.
    if (m_scene.isEmpty())
        decodePlainPicture();
    update();
    Q_EMIT sourceChanged();
}

void InstanceArt::decodePlainPicture()
{
    PictureSource picture(m_source);
    if (!picture.isOpen())
        return;
    QImageReader &reader = picture.reader();
    const QSize size = reader.size();
    m_pixelArt = size.isValid() && size.width() <= PixelArtSide && size.height() <= PixelArtSide;
    if (!size.isValid() || size.isEmpty())
        return;
    if (size.width() > DecodeBox || size.height() > DecodeBox)
        reader.setScaledSize(size.scaled(DecodeBox, DecodeBox, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    const QImage decoded = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRect visible = visibleBounds(decoded);
    if (!visible.isNull())
        m_picture = decoded.copy(visible);
}

void InstanceArt::setScene(const QVariantMap &scene)
{
    if (scene == m_scene)
        return;
    m_scene = scene;
    m_picture = QImage();
    if (!m_scene.isEmpty()) {
        m_prepared = IconScene::prepareArt(m_scene);
        update();
    } else {
        m_prepared.reset();
        // Back to the plain picture: decode the unchanged source again.
        const QString source = m_source;
        m_source.clear();
        setSource(source);
    }
    Q_EMIT sceneChanged();
}

void InstanceArt::setForeground(bool foreground)
{
    if (foreground == m_foreground)
        return;
    m_foreground = foreground;
    if (m_prepared)
        update();
    Q_EMIT foregroundChanged();
}

void InstanceArt::setTransparentBackground(bool transparent)
{
    if (transparent == m_transparentBackground)
        return;
    m_transparentBackground = transparent;
    if (m_prepared)
        update();
    Q_EMIT transparentBackgroundChanged();
}

void InstanceArt::setCornerRadius(double radius)
{
    if (!std::isfinite(radius))
        return;
    radius = std::max(radius, -1.0);
    if (qFuzzyCompare(radius, m_cornerRadius))
        return;
    m_cornerRadius = radius;
    update();
    Q_EMIT cornerRadiusChanged();
}

void InstanceArt::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    const bool resized = !qFuzzyCompare(newGeometry.width(), oldGeometry.width())
        || !qFuzzyCompare(newGeometry.height(), oldGeometry.height());
    if (resized && m_prepared)
        update();
}

void InstanceArt::paint(QPainter *painter)
{
    if (m_prepared)
        paintScene(painter);
    else
        paintPlain(painter);
}

void InstanceArt::paintScene(QPainter *painter)
{
    const qreal w = width(), h = height();
    if (w < 2 || h < 2)
        return;
    const int cw = std::clamp(roundAway(w), 1, IconCompose::MaxIconSide);
    const int ch = std::clamp(roundAway(h), 1, IconCompose::MaxIconSide);
    const qreal s = std::min(w / cw, h / ch);
    painter->save();
    painter->translate(roundAway((w - cw * s) / 2), roundAway((h - ch * s) / 2));
    painter->scale(s, s);
    const qreal radius = m_cornerRadius < 0 ? -1 : m_cornerRadius / s;
    IconCompose::composeIcon(painter, m_prepared->source, QJsonObject::fromVariantMap(m_scene), QSize(cw, ch),
                             m_transparentBackground, m_foreground, m_prepared->art, m_prepared->shadow, radius);
    painter->restore();
}

void InstanceArt::paintPlain(QPainter *painter)
{
    const qreal w = width(), h = height();
    if (m_picture.isNull() || w <= 0 || h <= 0)
        return;
    const qreal pw = m_picture.width(), ph = m_picture.height();
    qreal s = std::min(w / pw, h / ph);
    if (m_pixelArt && s >= 1)
        s = std::floor(s);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, !m_pixelArt);
    painter->drawImage(QRectF(roundAway((w - pw * s) / 2), roundAway((h - ph * s) / 2), pw * s, ph * s), m_picture);
}
