#include "introchecks.h"

#include "checkhelpers.h"
#include "selfchecktable.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
bool rootFlag(const CheckRun &run, const char *name)
{
    return run.root && run.root->property(name).toBool();
}
} // namespace

qint64 percentile95(QList<qint64> gaps)
{
    if (gaps.isEmpty())
        return 0;
    std::sort(gaps.begin(), gaps.end());
    return gaps.at((95 * gaps.size() - 95) / 100);
}

// Start-up frames ----------------------------------------------------------------

StartupIntroRun::StartupIntroRun()
{
    name = u"checkStartupIntro"_s;
    reportName = u"startup-intro.json"_s;
    ending = Ending::C;
    reportKeys = ReportPassed | ReportBoundary;
    boundary = u"A normal start in an isolated 1920 by 1080 test profile; nothing is claimed "
               "about another desktop or graphics processor or about what is heard."_s;
}

void StartupIntroRun::onFrame()
{
    if (!finished)
        sample(elapsed.elapsed());
}

void StartupIntroRun::sample(qint64 nowMs)
{
    if (!rootFlag(*this, "startupAnimating"))
        return;
    if (lastFrameMs != 0)
        frameGaps.append(nowMs - lastFrameMs);
    lastFrameMs = nowMs;
    ++animatingFrames;
    sawAnimating = true;
    if (rootFlag(*this, "startupDataStarted"))
        heavyStartupOverlapped = true;
}

bool StartupIntroRun::passedNow(bool done) const
{
    return done && sawAnimating && !heavyStartupOverlapped && frameGaps.size() >= 3;
}

void StartupIntroRun::addReportFields(QJsonObject &report) const
{
    report.insert(u"startupMs"_s, elapsed.elapsed());
    // The animating frames seen: none when the intro never animated.
    report.insert(u"frames"_s, double(animatingFrames));
    report.insert(u"heavyStartupOverlapped"_s, heavyStartupOverlapped);
    report.insert(u"p95FrameMs"_s, percentile95(frameGaps));
    report.insert(u"maxFrameMs"_s, frameGaps.isEmpty() ? 0 : *std::max_element(frameGaps.cbegin(), frameGaps.cend()));
}

void StartupIntroRun::step()
{
    const bool done = rootFlag(*this, "introFinished") && rootFlag(*this, "startupDataStarted");
    if (!done && elapsed.elapsed() < limitMs)
        return;
    end(passedNow(done), QString());
}

void checkStartupIntro(const SelfCheckContext &context)
{
    StartOptions options;
    options.intervalMs = 15;
    options.frames = true;
    start(std::make_shared<StartupIntroRun>(), context, options);
}

// Intro keyboard -------------------------------------------------------------------

IntroKeyboardRun::IntroKeyboardRun()
{
    name = u"checkIntroKeyboard"_s;
    ending = Ending::A;
    reportKeys = ReportPassed | ReportError | ReportChecks | ReportBoundary;
    deadlineMs = 20000;
    boundary = u"The keys are delivered synthetically in the real window, with no operating-system "
               "input, no audible playback, no provider requests and no game launch."_s;
}

QString IntroKeyboardRun::deadlineMessage() const
{
    return phasePlaced(u"Intro keyboard timeout in phase %1"_s, phase);
}

bool IntroKeyboardRun::skipHasFocus() const
{
    QQuickItem *focus = window ? window->activeFocusItem() : nullptr;
    return focus && focus->objectName() == "intro-skip"_L1;
}

void IntroKeyboardRun::step()
{
    // A destroyed intro is closed and has no scene; it is never touched again.
    const bool shown = introItem && introItem->isVisible();
    switch (phase) {
    case 0: {
        auto *intro = qobject_cast<QQuickItem *>(findObjectBelow(root, window, u"launcher-intro"_s));
        if (!intro || !intro->isVisible() || intro->property("waiting").toBool() || !rootFlag(*this, "captureDone"))
            return;
        introItem = intro;
        returnFocus = intro->property("returnFocus").value<QQuickItem *>();
        if (window->activeFocusItem() != intro)
            return fail(u"Intro did not receive initial focus"_s);
        recordCheck(u"intro-initial-focus"_s);
        tapKey(window, Qt::Key_Tab);
        if (!skipHasFocus())
            return fail(u"Tab did not focus skip"_s);
        recordCheck(u"tab-focuses-skip"_s);
        tapKey(window, Qt::Key_Escape);
        phase = 1;
        return;
    }
    case 1:
        if (shown)
            return;
        if (returnFocus && window->activeFocusItem() != returnFocus)
            return fail(u"Escape did not restore focus"_s);
        if (introItem && introItem->property("sceneLoaded").toBool())
            return fail(u"Intro retained its visual scene after closing"_s);
        recordCheck(u"escape-closes-unloads-and-restores"_s);
        if (!invokeFunction(introItem, "begin").called)
            return fail(u"Intro replay failed"_s);
        phase = 2;
        return;
    case 2: {
        if (!introItem)
            return fail(u"Intro replay failed"_s);
        if (introItem->property("waiting").toBool())
            return;
        for (int round = 0; round < 4; ++round) {
            tapKey(window, round % 2 == 0 ? Qt::Key_Tab : Qt::Key_Backtab, round % 2 == 0 ? Qt::NoModifier : Qt::ShiftModifier);
            if (!skipHasFocus())
                return fail(u"Tab escaped the replay overlay"_s);
        }
        recordCheck(u"replay-tab-containment"_s);
        tapKey(window, Qt::Key_Space, {}, u" "_s);
        phase = 3;
        return;
    }
    case 3:
        if (shown)
            return;
        if (introItem && introItem->property("sceneLoaded").toBool())
            return fail(u"Replay retained its scene"_s);
        recordCheck(u"replay-space-skips-and-unloads"_s);
        return pass();
    default:
        return;
    }
}

void checkIntroKeyboard(const SelfCheckContext &context)
{
    auto run = std::make_shared<IntroKeyboardRun>();
    run->reportPath = context.reportPath;
    StartOptions options;
    options.intervalMs = 16;
    start(run, context, options);
}
