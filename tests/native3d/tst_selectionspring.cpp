#include "selectionspring.h"
#include "testtime.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

constexpr qint64 Millisecond = 1000000;

// Reference motion for x'' = -k x - c x', integrated with small fourth-order steps.
struct Reference
{
    double x;
    double v;
};

Reference integrate(double k, double c, double x, double v, double seconds)
{
    const int steps = 20000;
    const double h = seconds / steps;
    auto accel = [&](double px, double pv) { return -k * px - c * pv; };
    for (int i = 0; i < steps; ++i) {
        const double k1x = v, k1v = accel(x, v);
        const double k2x = v + h / 2 * k1v, k2v = accel(x + h / 2 * k1x, v + h / 2 * k1v);
        const double k3x = v + h / 2 * k2v, k3v = accel(x + h / 2 * k2x, v + h / 2 * k2v);
        const double k4x = v + h * k3v, k4v = accel(x + h * k3x, v + h * k3v);
        x += h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
        v += h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
    }
    return {x, v};
}

} // namespace

class SelectionSpringTest : public QObject
{
    Q_OBJECT

    qint64 m_now = 0;

    void attachClock(SelectionSpring &spring)
    {
        m_now = 1000 * Millisecond;
        spring.setClock([this] { return m_now; });
    }

    void tick(SelectionSpring &spring, qint64 ms = 16)
    {
        m_now += ms * Millisecond;
        spring.advance();
    }

private Q_SLOTS:
    void firstTargetSnaps()
    {
        SelectionSpring spring;
        QSignalSpy value(&spring, &SelectionSpring::valueChanged);
        QSignalSpy target(&spring, &SelectionSpring::targetChanged);
        QSignalSpy running(&spring, &SelectionSpring::runningChanged);

        spring.setTarget(std::numeric_limits<double>::quiet_NaN());
        QCOMPARE(target.count(), 0);
        QCOMPARE(value.count(), 0);

        spring.setTarget(100);
        QCOMPARE(spring.value(), 100.0);
        QCOMPARE(spring.target(), 100.0);
        QVERIFY(!spring.running());
        QCOMPARE(value.count(), 1);
        QCOMPARE(target.count(), 1);
        QCOMPARE(running.count(), 0);

        spring.setTarget(100);
        spring.setTarget(100 * (1 + 1e-14));
        spring.setTarget(std::numeric_limits<double>::infinity());
        QCOMPARE(target.count(), 1);
        QCOMPARE(value.count(), 1);
        QVERIFY(!spring.running());
    }

    void overshootAndRest()
    {
        SelectionSpring spring;
        attachClock(spring);
        spring.setTarget(0);
        QSignalSpy running(&spring, &SelectionSpring::runningChanged);
        spring.setTarget(100);
        QVERIFY(spring.running());
        QCOMPARE(running.count(), 1);

        double peak = 0;
        int ticks = 0;
        while (spring.running() && ticks < 1000) {
            tick(spring);
            ++ticks;
            peak = qMax(peak, spring.value());
        }
        QCOMPARE(ticks, 33); // 0.528 s: the first tick with |x| < 0.01 and |v| < 0.1
        QVERIFY2(std::abs(peak - 100.42) < 0.005, qPrintable(QString::number(peak, 'f', 6)));
        QCOMPARE(spring.value(), 100.0);
        QCOMPARE(spring.velocity(), 0.0);
        QCOMPARE(running.count(), 2);
    }

    void closedFormBranches_data()
    {
        QTest::addColumn<double>("stiffness");
        QTest::addColumn<double>("damping");
        QTest::newRow("underdamped") << 480.0 << 38.0;
        QTest::newRow("critically damped") << 480.0 << 2 * std::sqrt(480.0);
        QTest::newRow("overdamped") << 100.0 << 60.0;
        QTest::newRow("lightly damped") << 900.0 << 4.0;
    }

    void closedFormBranches()
    {
        QFETCH(double, stiffness);
        QFETCH(double, damping);
        SelectionSpring spring;
        attachClock(spring);
        spring.setStiffness(stiffness);
        spring.setDamping(damping);
        spring.setTarget(10);
        spring.setTarget(-30);

        // A mid-flight retarget carries the velocity into the new segment.
        tick(spring, 40);
        const double x0 = spring.value() - 50;
        const double v0 = spring.velocity();
        QVERIFY(v0 != 0);
        spring.setTarget(50);

        for (const qint64 ms : {5, 37, 120, 250}) {
            m_now += ms * Millisecond;
            spring.advance();
            if (!spring.running())
                break;
        }
        const double seconds = (5 + 37 + 120 + 250) / 1000.0;
        const Reference expected = integrate(stiffness, damping, x0, v0, seconds);
        if (spring.running()) {
            QVERIFY2(std::abs(spring.value() - 50 - expected.x) < 1e-6,
                     qPrintable(QStringLiteral("%1 vs %2").arg(spring.value() - 50).arg(expected.x)));
            QVERIFY(std::abs(spring.velocity() - expected.v) < 1e-5);
        } else {
            QVERIFY(std::abs(expected.x) < spring.restDelta() && std::abs(expected.v) < spring.restSpeed());
        }
    }

    void retargetIsContinuous()
    {
        SelectionSpring moved;
        SelectionSpring reference;
        attachClock(moved);
        reference.setClock([this] { return m_now; });
        for (SelectionSpring *spring : {&moved, &reference}) {
            spring->setTarget(0);
            spring->setTarget(100);
        }
        for (int i = 0; i < 8; ++i) {
            tick(moved);
            reference.advance();
        }
        // Half a tick later, without a tick in between.
        m_now += 8 * Millisecond;
        reference.advance();
        moved.setTarget(50);
        QCOMPARE(moved.value(), reference.value());
        QCOMPARE(moved.velocity(), reference.velocity());
        QVERIFY(moved.running());

        const double before = moved.value();
        m_now += 1000; // one microsecond
        moved.advance();
        QVERIFY(std::abs(moved.value() - before) < 1e-3);
        QVERIFY(std::abs(moved.velocity() - reference.velocity()) < 1);
    }

    void constantsChangeMidFlightSmoothly()
    {
        SelectionSpring spring;
        attachClock(spring);
        spring.setTarget(0);
        spring.setTarget(100);
        tick(spring);
        tick(spring, 5);
        const double x = spring.value();
        const double v = spring.velocity();
        m_now += 3 * Millisecond;
        const Reference expected = integrate(480, 38, x - 100, v, 0.003);
        QSignalSpy stiffness(&spring, &SelectionSpring::stiffnessChanged);
        spring.setStiffness(200);
        QCOMPARE(stiffness.count(), 1);
        QVERIFY(std::abs(spring.value() - 100 - expected.x) < 1e-6);
        QVERIFY(std::abs(spring.velocity() - expected.v) < 1e-5);

        tick(spring, 50);
        const Reference next = integrate(200, 38, expected.x, expected.v, 0.05);
        QVERIFY(std::abs(spring.value() - 100 - next.x) < 1e-5);
    }

    void ignoresUnusableConstants_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<double>("value");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        const QList<std::pair<QByteArray, double>> defaults{
            {"stiffness", 480}, {"damping", 38}, {"restSpeed", 0.1}, {"restDelta", 0.01}};
        for (const auto &[name, standard] : defaults) {
            QTest::addRow("%s zero", name.constData()) << name << 0.0;
            QTest::addRow("%s negative", name.constData()) << name << -1.0;
            QTest::addRow("%s nan", name.constData()) << name << nan;
            QTest::addRow("%s infinite", name.constData()) << name << inf;
            QTest::addRow("%s fuzzy-equal", name.constData()) << name << standard * (1 + 1e-13);
        }
    }

    void ignoresUnusableConstants()
    {
        QFETCH(QByteArray, property);
        QFETCH(double, value);
        SelectionSpring spring;
        const QMetaProperty meta = spring.metaObject()->property(spring.metaObject()->indexOfProperty(property));
        const double original = meta.read(&spring).toDouble();
        QSignalSpy changed(&spring, meta.notifySignal());
        QVERIFY(meta.write(&spring, value));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(meta.read(&spring).toDouble(), original);

        QVERIFY(meta.write(&spring, original / 2));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(meta.read(&spring).toDouble(), original / 2);
    }

    void disablingSnaps()
    {
        SelectionSpring spring;
        attachClock(spring);
        spring.setTarget(0);
        spring.setTarget(100);
        tick(spring);
        QSignalSpy running(&spring, &SelectionSpring::runningChanged);
        QSignalSpy enabled(&spring, &SelectionSpring::enabledChanged);
        spring.setEnabled(false);
        QCOMPARE(spring.value(), 100.0);
        QVERIFY(!spring.running());
        QCOMPARE(running.count(), 1);
        QCOMPARE(enabled.count(), 1);

        // Disabled, every new target is a jump.
        spring.setTarget(-20);
        QCOMPARE(spring.value(), -20.0);
        QVERIFY(!spring.running());
        QCOMPARE(running.count(), 1);

        spring.setEnabled(false);
        QCOMPARE(enabled.count(), 1);
        spring.setEnabled(true);
        spring.setTarget(30);
        QVERIFY(spring.running());
    }

    void snapStopsAtTheTarget()
    {
        SelectionSpring spring;
        attachClock(spring);
        spring.setTarget(0);
        spring.setTarget(40);
        QVERIFY(spring.running());
        tick(spring);
        QSignalSpy value(&spring, &SelectionSpring::valueChanged);
        QSignalSpy running(&spring, &SelectionSpring::runningChanged);
        spring.snap();
        QVERIFY(!spring.running());
        QCOMPARE(spring.value(), 40.0);
        QCOMPARE(spring.velocity(), 0.0);
        QCOMPARE(value.count(), 1);
        QCOMPARE(running.count(), 1);

        spring.snap();
        QCOMPARE(value.count(), 2);
        QCOMPARE(running.count(), 1);
    }

    void frameTimerDrivesTheMotion()
    {
        SelectionSpring spring;
        spring.setTarget(0);
        QSignalSpy value(&spring, &SelectionSpring::valueChanged);
        spring.setTarget(1);
        QVERIFY(spring.running());
        QTRY_VERIFY_WITH_TIMEOUT(!spring.running(), TestTime::scaled(3000));
        QCOMPARE(spring.value(), 1.0);
        QVERIFY(value.count() > 5);
    }
};

QTEST_GUILESS_MAIN(SelectionSpringTest)
#include "tst_selectionspring.moc"
