#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QObject>
#include <QQuickPaintedItem>
#include <QTimer>

// Stand-ins for the native item types of Vyn.Native, registered by the test
// set-up only for the types the native library does not register itself. They
// carry the documented properties with the documented defaults; painting is a
// plain approximation.

class FakeSelectionSpring : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(double value READ value NOTIFY valueChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(double stiffness READ stiffness WRITE setStiffness NOTIFY stiffnessChanged)
    Q_PROPERTY(double damping READ damping WRITE setDamping NOTIFY dampingChanged)
    Q_PROPERTY(double restSpeed READ restSpeed WRITE setRestSpeed NOTIFY restSpeedChanged)
    Q_PROPERTY(double restDelta READ restDelta WRITE setRestDelta NOTIFY restDeltaChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
public:
    explicit FakeSelectionSpring(QObject *parent = nullptr);

    double target() const { return m_target; }
    double value() const { return m_value; }
    bool enabled() const { return m_enabled; }
    double stiffness() const { return m_stiffness; }
    double damping() const { return m_damping; }
    double restSpeed() const { return m_restSpeed; }
    double restDelta() const { return m_restDelta; }
    bool running() const { return m_timer.isActive(); }

    void setTarget(double target);
    void setEnabled(bool enabled);
    void setStiffness(double stiffness);
    void setDamping(double damping);
    void setRestSpeed(double speed);
    void setRestDelta(double delta);

    Q_INVOKABLE void snap();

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
    void step();
    void startSegment();

    double m_target = 0;
    double m_value = 0;
    double m_velocity = 0;
    double m_x0 = 0;
    double m_v0 = 0;
    bool m_enabled = true;
    bool m_targetSet = false;
    double m_stiffness = 480;
    double m_damping = 38;
    double m_restSpeed = 0.1;
    double m_restDelta = 0.01;
    QElapsedTimer m_clock;
    QTimer m_timer;
};

class FakeShimmerText : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(QColor foreground READ foreground WRITE setForeground NOTIFY foregroundChanged)
    Q_PROPERTY(QColor highlight READ highlight WRITE setHighlight NOTIFY highlightChanged)
public:
    explicit FakeShimmerText(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    bool active() const { return m_timer.isActive(); }
    QFont font() const { return m_font; }
    QColor foreground() const { return m_foreground; }
    QColor highlight() const { return m_highlight; }
    void setText(const QString &text);
    void setActive(bool active);
    void setFont(const QFont &font);
    void setForeground(const QColor &color);
    void setHighlight(const QColor &color);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void textChanged();
    void activeChanged();
    void fontChanged();
    void foregroundChanged();
    void highlightChanged();

private:
    void updateImplicitSize();

    QString m_text;
    QFont m_font;
    QColor m_foreground = QColor(QStringLiteral("#9dabbe"));
    QColor m_highlight = QColor(QStringLiteral("#f3f7fe"));
    QTimer m_timer;
    QElapsedTimer m_clock;
};

class FakeFeatureIcon : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool framed READ framed WRITE setFramed NOTIFY framedChanged)
public:
    explicit FakeFeatureIcon(QQuickItem *parent = nullptr);

    QString kind() const { return m_kind; }
    bool active() const { return m_active; }
    bool framed() const { return m_framed; }
    void setKind(const QString &kind);
    void setActive(bool active);
    void setFramed(bool framed);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void kindChanged();
    void activeChanged();
    void framedChanged();

private:
    QString m_kind = QStringLiteral("dna");
    bool m_active = true;
    bool m_framed = true;
};

// Registers the stand-ins under Vyn.Native 1.0 for every type still missing.
void registerMissingNativeTypes();
