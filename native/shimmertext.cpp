#include "shimmertext.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace {
constexpr qreal SweepMs = 1400;
}

ShimmerText::ShimmerText(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_foreground(QStringLiteral("#9dabbe"))
    , m_highlight(QStringLiteral("#f3f7fe"))
{
    setAntialiasing(true);
    m_font.setFamily(QStringLiteral("Onest"));
    m_font.setPixelSize(15);
    m_font.setWeight(QFont::Weight(500));
    m_font.setHintingPreference(QFont::PreferNoHinting);
    m_frames.setInterval(33);
    connect(&m_frames, &QTimer::timeout, this, [this] { update(); });
}

void ShimmerText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateImplicitSize();
    update();
    Q_EMIT textChanged();
}

void ShimmerText::setActive(bool active)
{
    if (active == m_frames.isActive())
        return;
    if (active)
        m_frames.start();
    else
        m_frames.stop();
    update();
    Q_EMIT activeChanged();
}

void ShimmerText::setFont(const QFont &font)
{
    // Hinting would make the glyphs jump as the band passes; it is always off.
    QFont adjusted = font;
    adjusted.setHintingPreference(QFont::PreferNoHinting);
    if (adjusted == m_font)
        return;
    m_font = adjusted;
    updateImplicitSize();
    update();
    Q_EMIT fontChanged();
}

void ShimmerText::setForeground(const QColor &color)
{
    if (color == m_foreground)
        return;
    m_foreground = color;
    update();
    Q_EMIT foregroundChanged();
}

void ShimmerText::setHighlight(const QColor &color)
{
    if (color == m_highlight)
        return;
    m_highlight = color;
    update();
    Q_EMIT highlightChanged();
}

void ShimmerText::updateImplicitSize()
{
    const QFontMetricsF metrics(m_font);
    setImplicitSize(std::ceil(metrics.horizontalAdvance(m_text)), std::ceil(metrics.height()));
}

void ShimmerText::paint(QPainter *painter)
{
    painter->setFont(m_font);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    const qreal phase = m_frames.isActive() ? std::fmod(m_clock.elapsed() / SweepMs, 1.0) : 0.0;
    const qreal span = std::max(2 * width(), 1.0);
    QLinearGradient band(QPointF(-phase * span, 0), QPointF((1 - phase) * span, 0));
    band.setSpread(QGradient::RepeatSpread);
    band.setColorAt(0, m_foreground);
    band.setColorAt(0.35, m_foreground);
    band.setColorAt(0.5, m_highlight);
    band.setColorAt(0.65, m_foreground);
    band.setColorAt(1, m_foreground);
    painter->setPen(QPen(QBrush(band), 1));
    painter->drawText(QPointF(0, QFontMetricsF(m_font).ascent()), m_text);
}
