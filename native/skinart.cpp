#include "skinart.h"

#include "picturesource.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

SkinArt::SkinArt(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setSmooth(false);
}

void SkinArt::setSource(const QString &source)
{
    if (source == m_source)
        return;
    m_source = source;
    m_face = QImage();
    PictureSource picture(source);
    const QSize size = picture.isOpen() ? picture.reader().size() : QSize();
    // Skins come in two layouts; anything else is not a skin.
    if (size == QSize(64, 64) || size == QSize(64, 32)) {
        const QImage skin = picture.reader().read();
        if (!skin.isNull()) {
            m_face = skin.copy(8, 8, 8, 8).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            if (skin.height() == 64) {
                QPainter p(&m_face);
                p.setRenderHint(QPainter::SmoothPixmapTransform, false);
                p.drawImage(QPoint(0, 0), skin, QRect(40, 8, 8, 8));
            }
        }
    }
    update();
    Q_EMIT sourceChanged();
}

void SkinArt::setCornerRadius(double radius)
{
    if (qFuzzyCompare(radius, m_cornerRadius))
        return;
    m_cornerRadius = radius;
    update();
    Q_EMIT cornerRadiusChanged();
}

void SkinArt::paint(QPainter *painter)
{
    if (m_face.isNull())
        return;
    const QRectF rect = boundingRect();
    const qreal radius = std::max(0.0, std::min(std::min(rect.width(), rect.height()) / 2, m_cornerRadius));
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPainterPath clip;
    clip.addRoundedRect(rect, radius, radius);
    painter->setClipPath(clip);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(rect, m_face);
}
