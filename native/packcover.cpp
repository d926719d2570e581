#include "packcover.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return color;
}

void glow(QPainter *painter, const QRectF &rect, const QPointF &centre, qreal radius, const QColor &color)
{
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0, color);
    gradient.setColorAt(1, withAlpha(color, 0));
    painter->fillRect(rect, gradient);
}

} // namespace

PackCover::PackCover(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_tint(QStringLiteral("#a277ec"))
    , m_companion(QStringLiteral("#df69b8"))
    , m_surface(QStringLiteral("#090909"))
{
    setAntialiasing(true);
}

void PackCover::setTint(const QColor &color)
{
    if (color == m_tint)
        return;
    m_tint = color;
    update();
    Q_EMIT tintChanged();
}

void PackCover::setCompanion(const QColor &color)
{
    if (color == m_companion)
        return;
    m_companion = color;
    update();
    Q_EMIT companionChanged();
}

void PackCover::setEnergy(double energy)
{
    if (qFuzzyCompare(energy, m_energy))
        return;
    m_energy = energy;
    update();
    Q_EMIT energyChanged();
}

void PackCover::setSurface(const QColor &color)
{
    if (color == m_surface)
        return;
    m_surface = color;
    update();
    Q_EMIT surfaceChanged();
}

void PackCover::paint(QPainter *painter)
{
    const QRectF rect = boundingRect();
    if (rect.isEmpty())
        return;
    const qreal w = rect.width(), h = rect.height();

    // Rounded to below the card, so only the top corners show rounded.
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, w, h + 16), 16, 16);
    painter->setClipPath(clip);

    QLinearGradient base(QPointF(0, h), QPointF(w, 0));
    base.setColorAt(0, m_tint.darker(200));
    base.setColorAt(0.5, m_tint.darker(150));
    base.setColorAt(1, m_companion.darker(180));
    painter->fillRect(rect, base);

    glow(painter, rect, QPointF(0.18 * w, 0.02 * h), 0.85 * w, withAlpha(m_tint.lighter(135), m_energy * 0.16 + 0.68));
    glow(painter, rect, QPointF(0.94 * w, 0.75 * h), 0.68 * w, withAlpha(m_companion.lighter(120), 0.55));
    glow(painter, rect, QPointF(0.48 * w, -0.3 * h), 0.58 * w,
         QColor(255, 255, 255, std::clamp(int(std::lround(m_energy * 18 + 24)), 0, 255)));

    QLinearGradient band(QPointF(0, h - 24), QPointF(0, h));
    band.setColorAt(0, withAlpha(m_surface, 0));
    band.setColorAt(1, m_surface);
    painter->fillRect(QRectF(0, h - 24, w, 24), band);
}
