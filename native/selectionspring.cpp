#include "selectionspring.h"

#include <cmath>

namespace {

// Positive, finite and not fuzzy-equal to the stored value.
bool acceptConstant(double value, double current)
{
    return std::isfinite(value) && value > 0 && !qFuzzyCompare(value, current);
}

} // namespace

SelectionSpring::SelectionSpring(QObject *parent)
    : QObject(parent)
{
    m_elapsed.start();
    m_timer.setInterval(16);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SelectionSpring::advance);
}

void SelectionSpring::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

qint64 SelectionSpring::now() const
{
    return m_clock ? m_clock() : m_elapsed.nsecsElapsed();
}

void SelectionSpring::setTarget(double target)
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
    if (qFuzzyCompare(target, m_target))
        return;
    if (running())
        advance();
    m_target = target;
    Q_EMIT targetChanged();
    if (!m_enabled) {
        snap();
        return;
    }
    startSegment();
}

void SelectionSpring::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (!enabled)
        snap();
    Q_EMIT enabledChanged();
}

void SelectionSpring::setStiffness(double stiffness)
{
    if (!acceptConstant(stiffness, m_stiffness))
        return;
    if (running())
        advance();
    m_stiffness = stiffness;
    if (running())
        startSegment();
    Q_EMIT stiffnessChanged();
}

void SelectionSpring::setDamping(double damping)
{
    if (!acceptConstant(damping, m_damping))
        return;
    if (running())
        advance();
    m_damping = damping;
    if (running())
        startSegment();
    Q_EMIT dampingChanged();
}

void SelectionSpring::setRestSpeed(double speed)
{
    if (!acceptConstant(speed, m_restSpeed))
        return;
    m_restSpeed = speed;
    Q_EMIT restSpeedChanged();
}

void SelectionSpring::setRestDelta(double delta)
{
    if (!acceptConstant(delta, m_restDelta))
        return;
    m_restDelta = delta;
    Q_EMIT restDeltaChanged();
}

void SelectionSpring::snap()
{
    const bool wasRunning = running();
    m_timer.stop();
    m_value = m_target;
    m_velocity = 0;
    Q_EMIT valueChanged();
    if (wasRunning)
        Q_EMIT runningChanged();
}

void SelectionSpring::startSegment()
{
    m_v0 = m_velocity;
    m_x0 = m_value - m_target;
    m_segmentStart = now();
    const bool wasRunning = running();
    m_timer.start();
    if (!wasRunning)
        Q_EMIT runningChanged();
}

void SelectionSpring::advance()
{
    if (!running())
        return;
    const double t = double(now() - m_segmentStart) / 1e9;
    const double a = m_damping / 2;
    const double d = a * a - m_stiffness;
    double x;
    double v;
    if (d < -1e-9) {
        const double w = std::sqrt(-d);
        const double b = (a * m_x0 + m_v0) / w;
        const double decay = std::exp(-a * t);
        const double c = std::cos(w * t);
        const double s = std::sin(w * t);
        x = decay * (m_x0 * c + b * s);
        v = decay * (w * (b * c - m_x0 * s) - a * (m_x0 * c + b * s));
    } else if (d > 1e-9) {
        const double s = std::sqrt(d);
        const double r1 = s - a;
        const double r2 = -a - s;
        const double c = (m_v0 - r2 * m_x0) / (r1 - r2);
        const double e1 = std::exp(r1 * t);
        const double e2 = std::exp(r2 * t);
        x = c * e1 + (m_x0 - c) * e2;
        v = c * r1 * e1 + (m_x0 - c) * r2 * e2;
    } else {
        const double b = a * m_x0 + m_v0;
        const double decay = std::exp(-a * t);
        x = (b * t + m_x0) * decay;
        v = (b - a * (b * t + m_x0)) * decay;
    }
    m_velocity = v;
    m_value = m_target + x;
    if (std::abs(x) < m_restDelta && std::abs(v) < m_restSpeed)
        snap();
    else
        Q_EMIT valueChanged();
}
