#include "contentart.h"

#include "picturesource.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
constexpr int DecodeBox = 96;
}

ContentArt::ContentArt(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ContentArt::setSource(const QString &source)
{
    if (source == m_source)
        return;
    m_source = source;
    m_picture = QImage();
    PictureSource picture(source);
    if (picture.isOpen()) {
        // Only a picture that tells its size is decoded, and then straight at the box size.
        const QSize size = picture.reader().size();
        if (size.isValid() && !size.isEmpty()) {
            picture.reader().setScaledSize(size.scaled(DecodeBox, DecodeBox, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
            m_picture = picture.reader().read();
        }
    }
    update();
    Q_EMIT sourceChanged();
}

void ContentArt::paint(QPainter *painter)
{
    if (m_picture.isNull())
        return;
    const QRectF rect = boundingRect();
    const qreal radius = std::min(10.0, std::min(rect.width(), rect.height()) * 0.25);
    QPainterPath clip;
    clip.addRoundedRect(rect, radius, radius);
    painter->setClipPath(clip);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QSizeF drawn = QSizeF(m_picture.size()).scaled(QSizeF(qRound(rect.width()), qRound(rect.height())), Qt::KeepAspectRatio);
    painter->drawImage(QRectF(QPointF((rect.width() - drawn.width()) / 2, (rect.height() - drawn.height()) / 2), drawn), m_picture);
}
