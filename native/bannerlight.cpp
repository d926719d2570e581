#include "bannerlight.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace {
QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return color;
}
} // namespace

BannerLight::BannerLight(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_tint(QStringLiteral("#5b9fff"))
{
    setAntialiasing(true);
}

void BannerLight::setTint(const QColor &tint)
{
    if (tint == m_tint)
        return;
    m_tint = tint;
    update();
    Q_EMIT tintChanged();
}

void BannerLight::setPhase(double phase)
{
    if (qFuzzyCompare(phase, m_phase))
        return;
    m_phase = phase;
    update();
    Q_EMIT phaseChanged();
}

void BannerLight::paint(QPainter *painter)
{
    const qreal w = width(), h = height();
    // Normalised to -1 ... 1 over the item.
    painter->translate(w / 2, h / 2);
    painter->scale(w / 2, h / 2);

    QRadialGradient spot(QPointF(0, 0), 1);
    spot.setColorAt(0, withAlpha(m_tint, 0.18));
    spot.setColorAt(0.65, QColor(0, 0, 0, 0));
    painter->fillRect(QRectF(-1, -1, 2, 2), spot);

    painter->save();
    painter->translate((m_phase * 12 - 4) / std::max(w / 2, 1.0), 0);
    QLinearGradient sheen(QPointF(-0.9063, -0.4226), QPointF(0.9063, 0.4226));
    sheen.setColorAt(0.3, QColor(0, 0, 0, 0));
    sheen.setColorAt(0.5, withAlpha(m_tint, (m_phase * 0.5 + 0.5) * 0.12));
    sheen.setColorAt(0.7, QColor(0, 0, 0, 0));
    painter->fillRect(QRectF(-0.76, -0.76, 1.52, 1.52), sheen);
    painter->restore();
}
