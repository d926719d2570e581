#include "catalogchecks.h"

#include "checkhelpers.h"
#include "synthinput.h"

#include <QJSValue>
#include <QLineF>
#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace TaskMotion {
namespace {
QPointF centreInScene(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

bool flag(QObject *object, const char *name)
{
    return object && object->property(name).toBool();
}

double number(QObject *object, const char *name)
{
    return object ? object->property(name).toDouble() : 0;
}
} // namespace

qint64 deadlineMs(const QProcessEnvironment &env)
{
    return env.value(u"VYN_QT_CAPTURE_OFFDESKTOP"_s) == "1"_L1 ? 60000 : 20000;
}

QJsonObject dockState(QQuickItem *dock, QQuickItem *effect)
{
    QJsonObject state;
    if (!dock)
        return state;
    for (const char *name : {"expanded", "resizing", "materialSettled", "opticalReady", "glassEnabled", "shaderFailed",
                             "materialPressed", "lensBend", "lensBevel"})
        state.insert(QLatin1StringView(name), QJsonValue::fromVariant(dock->property(name)));
    if (effect) {
        state.insert(u"effectStatus"_s, effect->property("status").toInt());
        state.insert(u"effectLog"_s, effect->property("log").toString());
        state.insert(u"effectVisible"_s, effect->isVisible());
        state.insert(u"effectWidth"_s, effect->width());
        state.insert(u"effectHeight"_s, effect->height());
    }
    return state;
}

QQuickItem *Run::item(const char *name) const
{
    return findByName(window, QString::fromLatin1(name));
}

void Run::addReportFields(QJsonObject &report) const
{
    report.insert(u"samples"_s, samples);
    report.insert(u"dock"_s, dockState(item("task-dock"), item("task-glass-effect")));
    report.insert(u"maxControlDrift"_s, maxControlDrift);
    report.insert(u"ambientBeforeHide"_s, ambientBeforeHide);
    report.insert(u"hiddenFrames"_s, hiddenFrames);
}

void Run::advance(int next)
{
    phase = next;
    phaseClock.restart();
}

void Run::send(QEvent::Type type, Qt::MouseButtons buttons, Qt::MouseButton button)
{
    sendMouse(window, target, buttons, button, type, int(elapsed.elapsed() + 1000));
}

void Run::click()
{
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton, Qt::LeftButton);
}

void Run::capture(const char *name)
{
    saveShot(*this, "motion-"_L1 + QLatin1StringView(name) + ".png"_L1);
}

void Run::step()
{
    if (!root || !window || !root->property("captureDone").toBool())
        return;
    QQuickItem *dock = item("task-dock");
    QQuickItem *toggle = item("task-collapse");
    QQuickItem *backdrop = item("launcher-backdrop");
    if (!dock || !toggle || !backdrop)
        return end(u"Task motion fixture unavailable"_s);
    const bool settled = flag(dock, "materialSettled");

    if (sampling && window->isVisible() && dock->isVisible() && phase < 10) {
        maxControlDrift = qMax(maxControlDrift, QLineF(centreInScene(toggle), target).length());
        if (maxControlDrift > 1)
            return end(u"Task toggle moved during its own transition"_s);
    }
    if (sampling && phase < 7) {
        samples.append(QJsonObject{
            {u"ms"_s, qint64(elapsed.elapsed())},
            {u"phase"_s, phase},
            {u"height"_s, dock->height()},
            {u"bend"_s, number(dock, "lensBend")},
            {u"bevel"_s, number(dock, "lensBevel")},
            {u"pressed"_s, flag(toggle, "down")},
            {u"resizing"_s, flag(dock, "resizing")},
        });
    }
    const qint64 waited = phaseClock.elapsed();

    switch (phase) {
    case 0:
        if (!dock->isVisible() || !settled)
            return;
        savedSettings = root->property("settings");
        expandedHeight = dock->height();
        ambientBeforeHide = flag(backdrop, "active");
        target = centreInScene(toggle);
        capture("00-rest");
        sampling = true;
        toggle->forceActiveFocus();
        send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
        return advance(1);
    case 1:
        if (waited < 90)
            return;
        capture("01-hover");
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        if (!flag(toggle, "down"))
            return end(u"Fixed-target press did not reach the task toggle"_s);
        return advance(2);
    case 2:
        if (waited < 70)
            return;
        if (!flag(dock, "materialPressed"))
            return end(u"Pressed button did not engage its material"_s);
        // The release waits for the compression rather than failing on it.
        if (number(dock, "lensBevel") >= 19)
            return;
        capture("02-pressed");
        send(QEvent::MouseButtonRelease, Qt::NoButton, Qt::LeftButton);
        if (flag(dock, "expanded"))
            return end(u"Release did not collapse task details"_s);
        return advance(3);
    case 3:
        if (waited < 65)
            return;
        capture("03-collapsing");
        click();
        if (!flag(dock, "expanded"))
            return end(u"First rapid reversal missed the fixed target"_s);
        return advance(4);
    case 4:
        if (waited < 65)
            return;
        capture("04-reversing");
        click();
        if (flag(dock, "expanded"))
            return end(u"Second rapid reversal missed the fixed target"_s);
        return advance(5);
    case 5:
        if (!settled)
            return;
        if (!(dock->height() < expandedHeight - 50))
            return end(u"Task details did not finish collapsing"_s);
        recordCheck(u"Press compression and two rapid reversals keep the same physical target"_s);
        capture("05-collapsed");
        click();
        return advance(6);
    case 6:
        if (!settled)
            return;
        if (!flag(dock, "expanded") || qAbs(dock->height() - expandedHeight) > 1)
            return end(u"Task panel did not return to its expanded height"_s);
        recordCheck(u"Task panel returns to its expanded geometry"_s);
        capture("06-expanded");
        framesAtHide = frames;
        window->hide();
        return advance(7);
    case 7: {
        if (waited < 300)
            return;
        QQuickItem *capture = item("task-backdrop-capture");
        if (flag(backdrop, "active") || flag(capture, "live") || frames - framesAtHide > 2)
            return end(u"Background animation/capture continued while hidden"_s);
        hiddenFrames = int(frames - framesAtHide);
        framesAtShow = frames;
        recordCheck(u"Hidden window stops the ambient field, live glass capture and frame presentation"_s);
        window->show();
        window->update();
        return advance(8);
    }
    case 8: {
        if (!dock->isVisible() || !settled || frames <= framesAtShow)
            return;
        // In memory only: the store's settings, never a save.
        QVariantMap still = plainVariant(savedSettings).toMap();
        still.insert(u"motion"_s, false);
        root->setProperty("settings", still);
        click();
        return advance(9);
    }
    case 9: {
        if (flag(dock, "expanded") || flag(dock, "resizing") || flag(backdrop, "active"))
            return end(u"Disabled motion did not settle without background work"_s);
        recordCheck(u"Motion-disabled mode settles the same action immediately"_s);
        root->setProperty("settings", savedSettings);
        QVariant held = dock->property("catalog");
        if (held.metaType() == QMetaType::fromType<QJSValue>())
            held = QVariant::fromValue(held.value<QJSValue>().toQObject());
        QObject *catalogue = held.value<QObject *>();
        if (!catalogue)
            return end(u"Task catalog unavailable"_s);
        // Opening the queue must start no outside catalogue initialisation.
        catalogue->setProperty("initialized", false);
        if (!clickItem(window, item("task-open")))
            return end(u"Task return input unavailable"_s);
        return advance(10);
    }
    case 10:
        if (root->property("view").toString() != "catalog"_L1)
            return;
        recordCheck(u"Open returns to the queue without cancelling its scripted task"_s);
        capture("07-queue");
        root->setProperty("view", u"library"_s);
        window->update();
        return advance(11);
    case 11:
        if (!dock->isVisible() || !settled)
            return;
        capture("08-return");
        return end(QString());
    default:
        return;
    }
}

} // namespace TaskMotion

void checkTaskMotion(const SelfCheckContext &context)
{
    auto run = std::make_shared<TaskMotion::Run>();
    run->name = u"checkTaskMotion"_s;
    const int interval = run->declare(u"--check-task-motion");
    run->deadlineMs = TaskMotion::deadlineMs(QProcessEnvironment::systemEnvironment());
    run->ending = Ending::C;
    run->reportKeys = ReportPassed | ReportError | ReportPhase | ReportChecks | ReportBoundary;
    run->deadlineText = u"Task-motion deadline at phase "_s;
    run->boundary = u"Synthetic pointer events at one fixed physical target against the real task dock "
                    "geometry and material and a scripted queue; the ordered captures disturb the frame "
                    "cadence and are no frame-rate benchmark; the native window stays input-transparent and "
                    "does not take focus; software off-screen rendering is only a diagnostic; the external "
                    "catalogue initialisation is switched off only in this fixture; no owner input or "
                    "profile, game, download, cancellation of real jobs or operating-system preference is "
                    "involved."_s;
    // What the boundary says: no outside pointer reaches the window; the
    // check's own events enter below the window system.
    if (context.window)
        context.window->setFlag(Qt::WindowTransparentForInput, true);
    run->phaseClock.start();
    start(run, context, {.intervalMs = interval, .frames = true});
}
