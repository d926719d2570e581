#include "nativefakes.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtQml/qqml.h>
#include <cmath>

namespace {

bool fuzzyEqual(double a, double b)
{
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

} // namespace

FakeSelectionSpring::FakeSelectionSpring(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(16);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FakeSelectionSpring::step);
}

void FakeSelectionSpring::setTarget(double target)
{
    if (!std::isfinite(target))
        return;
    if (!m_targetSet) {
        m_target = target;
        m_targetSet = true;
        snap();
        Q_EMIT targetChanged();
        return;
    }
    if (fuzzyEqual(target, m_target))
        return;
    if (running())
        step();
    m_target = target;
    Q_EMIT targetChanged();
    if (!m_enabled) {
        snap();
        return;
    }
    startSegment();
}

void FakeSelectionSpring::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (!enabled)
        snap();
    Q_EMIT enabledChanged();
}

void FakeSelectionSpring::setStiffness(double stiffness)
{
    if (!std::isfinite(stiffness) || stiffness <= 0 || fuzzyEqual(stiffness, m_stiffness))
        return;
    if (running())
        step();
    m_stiffness = stiffness;
    if (running())
        startSegment();
    Q_EMIT stiffnessChanged();
}

void FakeSelectionSpring::setDamping(double damping)
{
    if (!std::isfinite(damping) || damping <= 0 || fuzzyEqual(damping, m_damping))
        return;
    if (running())
        step();
    m_damping = damping;
    if (running())
        startSegment();
    Q_EMIT dampingChanged();
}

void FakeSelectionSpring::setRestSpeed(double speed)
{
    if (!std::isfinite(speed) || speed <= 0 || fuzzyEqual(speed, m_restSpeed))
        return;
    m_restSpeed = speed;
    Q_EMIT restSpeedChanged();
}

void FakeSelectionSpring::setRestDelta(double delta)
{
    if (!std::isfinite(delta) || delta <= 0 || fuzzyEqual(delta, m_restDelta))
        return;
    m_restDelta = delta;
    Q_EMIT restDeltaChanged();
}

void FakeSelectionSpring::snap()
{
    const bool wasRunning = m_timer.isActive();
    m_timer.stop();
    m_value = m_target;
    m_velocity = 0;
    Q_EMIT valueChanged();
    if (wasRunning)
        Q_EMIT runningChanged();
}

void FakeSelectionSpring::startSegment()
{
    m_v0 = m_velocity;
    m_x0 = m_value - m_target;
    m_clock.start();
    const bool wasRunning = m_timer.isActive();
    m_timer.start();
    if (!wasRunning)
        Q_EMIT runningChanged();
}

void FakeSelectionSpring::step()
{
    const double a = m_damping / 2;
    const double d = a * a - m_stiffness;
    const double t = m_clock.nsecsElapsed() / 1e9;
    double x = 0;
    double v = 0;
    if (d < -1e-9) {
        const double w = std::sqrt(-d);
        const double b = (a * m_x0 + m_v0) / w;
        const double e = std::exp(-a * t);
        x = e * (m_x0 * std::cos(w * t) + b * std::sin(w * t));
        v = e * (w * (b * std::cos(w * t) - m_x0 * std::sin(w * t)) - a * (m_x0 * std::cos(w * t) + b * std::sin(w * t)));
    } else if (d > 1e-9) {
        const double s = std::sqrt(d);
        const double r1 = s - a;
        const double r2 = -a - s;
        const double c = (m_v0 - r2 * m_x0) / (r1 - r2);
        x = c * std::exp(r1 * t) + (m_x0 - c) * std::exp(r2 * t);
        v = c * r1 * std::exp(r1 * t) + (m_x0 - c) * r2 * std::exp(r2 * t);
    } else {
        const double b = a * m_x0 + m_v0;
        x = (b * t + m_x0) * std::exp(-a * t);
        v = (b - a * (b * t + m_x0)) * std::exp(-a * t);
    }
    m_velocity = v;
    m_value = m_target + x;
    if (std::abs(x) < m_restDelta && std::abs(v) < m_restSpeed)
        snap();
    else
        Q_EMIT valueChanged();
}

FakeShimmerText::FakeShimmerText(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    m_font.setFamily(QStringLiteral("Onest"));
    m_font.setPixelSize(15);
    m_font.setWeight(QFont::Medium);
    m_font.setHintingPreference(QFont::PreferNoHinting);
    m_timer.setInterval(33);
    connect(&m_timer, &QTimer::timeout, this, [this] { update(); });
    m_clock.start();
}

void FakeShimmerText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateImplicitSize();
    update();
    Q_EMIT textChanged();
}

void FakeShimmerText::setActive(bool active)
{
    if (active == m_timer.isActive())
        return;
    if (active)
        m_timer.start();
    else
        m_timer.stop();
    update();
    Q_EMIT activeChanged();
}

void FakeShimmerText::setFont(const QFont &font)
{
    QFont adjusted = font;
    adjusted.setHintingPreference(QFont::PreferNoHinting);
    if (adjusted == m_font)
        return;
    m_font = adjusted;
    updateImplicitSize();
    update();
    Q_EMIT fontChanged();
}

void FakeShimmerText::setForeground(const QColor &color)
{
    if (color == m_foreground)
        return;
    m_foreground = color;
    update();
    Q_EMIT foregroundChanged();
}

void FakeShimmerText::setHighlight(const QColor &color)
{
    if (color == m_highlight)
        return;
    m_highlight = color;
    update();
    Q_EMIT highlightChanged();
}

void FakeShimmerText::updateImplicitSize()
{
    const QFontMetricsF metrics(m_font);
    setImplicitSize(std::ceil(metrics.horizontalAdvance(m_text)), std::ceil(metrics.height()));
}

void FakeShimmerText::paint(QPainter *painter)
{
    painter->setFont(m_font);
    painter->setRenderHint(QPainter::TextAntialiasing);
    const double p = m_timer.isActive() ? std::fmod(m_clock.elapsed() / 1400.0, 1.0) : 0.0;
    const double span = std::max(2 * width(), 1.0);
    QLinearGradient gradient(-p * span, 0, (1 - p) * span, 0);
    gradient.setSpread(QGradient::RepeatSpread);
    gradient.setColorAt(0, m_foreground);
    gradient.setColorAt(0.35, m_foreground);
    gradient.setColorAt(0.5, m_highlight);
    gradient.setColorAt(0.65, m_foreground);
    gradient.setColorAt(1, m_foreground);
    painter->setPen(QPen(QBrush(gradient), 1));
    painter->drawText(QPointF(0, QFontMetricsF(m_font).ascent()), m_text);
}

FakeFeatureIcon::FakeFeatureIcon(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void FakeFeatureIcon::setKind(const QString &kind)
{
    static const QStringList kinds{QStringLiteral("dna"), QStringLiteral("folder"), QStringLiteral("play"),
                                   QStringLiteral("workshop"), QStringLiteral("assistant")};
    const QString value = kinds.contains(kind) ? kind : QStringLiteral("dna");
    if (value == m_kind)
        return;
    m_kind = value;
    update();
    Q_EMIT kindChanged();
}

void FakeFeatureIcon::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
}

void FakeFeatureIcon::setFramed(bool framed)
{
    if (framed == m_framed)
        return;
    m_framed = framed;
    update();
    Q_EMIT framedChanged();
}

void FakeFeatureIcon::paint(QPainter *painter)
{
    static const QHash<QString, QColor> tiles{
        {QStringLiteral("dna"), QColor(QStringLiteral("#214bba"))},
        {QStringLiteral("folder"), QColor(QStringLiteral("#8b4cb8"))},
        {QStringLiteral("play"), QColor(QStringLiteral("#bb345f"))},
        {QStringLiteral("workshop"), QColor(QStringLiteral("#28728b"))},
        {QStringLiteral("assistant"), QColor(QStringLiteral("#6354c6"))},
    };
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box = boundingRect();
    if (m_framed) {
        QPainterPath path;
        path.addRoundedRect(box, 11, 11);
        painter->fillPath(path, tiles.value(m_kind));
        painter->setBrush(Qt::white);
        painter->setPen(Qt::NoPen);
        painter->drawEllipse(box.center(), 5, 5);
    } else {
        QLinearGradient gradient(0, 0, box.width(), box.height());
        gradient.setColorAt(0, QColor(QStringLiteral("#8dc5ff")));
        gradient.setColorAt(0.48, QColor(QStringLiteral("#c99aef")));
        gradient.setColorAt(1, QColor(QStringLiteral("#ee8dab")));
        painter->setBrush(gradient);
        painter->setPen(Qt::NoPen);
        painter->drawEllipse(box.adjusted(3, 3, -3, -3));
    }
}

void registerMissingNativeTypes()
{
    const char *uri = "Vyn.Native";
    if (qmlTypeId(uri, 1, 0, "SelectionSpring") < 0)
        qmlRegisterType<FakeSelectionSpring>(uri, 1, 0, "SelectionSpring");
    if (qmlTypeId(uri, 1, 0, "ShimmerText") < 0)
        qmlRegisterType<FakeShimmerText>(uri, 1, 0, "ShimmerText");
    if (qmlTypeId(uri, 1, 0, "FeatureIcon") < 0)
        qmlRegisterType<FakeFeatureIcon>(uri, 1, 0, "FeatureIcon");
}
