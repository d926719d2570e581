#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>

// Moves one number towards a target along the exact solution of a damped
// spring, restarted from the current position and velocity on every change,
// so the motion is smooth across retargets and independent of the frame rate.
class SelectionSpring : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(double value READ value NOTIFY valueChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(double stiffness READ stiffness WRITE setStiffness NOTIFY stiffnessChanged)
    Q_PROPERTY(double damping READ damping WRITE setDamping NOTIFY dampingChanged)
    Q_PROPERTY(double restSpeed READ restSpeed WRITE setRestSpeed NOTIFY restSpeedChanged)
    Q_PROPERTY(double restDelta READ restDelta WRITE setRestDelta NOTIFY restDeltaChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    // Monotonic nanoseconds; the default reads a clock started with the object.
    using Clock = std::function<qint64()>;

    explicit SelectionSpring(QObject *parent = nullptr);

    double target() const { return m_target; }
    void setTarget(double target);
    double value() const { return m_value; }
    double velocity() const { return m_velocity; }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    double stiffness() const { return m_stiffness; }
    void setStiffness(double stiffness);
    double damping() const { return m_damping; }
    void setDamping(double damping);
    double restSpeed() const { return m_restSpeed; }
    void setRestSpeed(double speed);
    double restDelta() const { return m_restDelta; }
    void setRestDelta(double delta);
    bool running() const { return m_timer.isActive(); }

    Q_INVOKABLE void snap();

    // Evaluates the motion at the clock's present time; the frame timer calls
    // it every tick. Tests drive it together with their own clock.
    void advance();
    void setClock(Clock clock);

Q_SIGNALS:
    void targetChanged();
    void valueChanged();
    void enabledChanged();
    void stiffnessChanged();
    void dampingChanged();
    void restSpeedChanged();
    void restDeltaChanged();
    void runningChanged();

private:
    void startSegment();
    qint64 now() const;

    double m_target = 0;
    double m_value = 0;
    double m_velocity = 0;
    bool m_enabled = true;
    double m_stiffness = 480;
    double m_damping = 38;
    double m_restSpeed = 0.1;
    double m_restDelta = 0.01;
    bool m_targetSet = false;

    double m_x0 = 0;
    double m_v0 = 0;
    qint64 m_segmentStart = 0;
    QElapsedTimer m_elapsed;
    Clock m_clock;
    QTimer m_timer;
};
