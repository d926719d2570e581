#include "assistantchecks.h"

#include "checkhelpers.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>

using namespace Qt::StringLiterals;

namespace AssistantKeyboard {
namespace {
constexpr qsizetype kMostSamples = 256;

double number(const QObject *object, const char *name)
{
    return object ? object->property(name).toDouble() : 0;
}

QQuickItem *contentOf(const QObject *dialog)
{
    return dialog ? dialog->property("contentItem").value<QQuickItem *>() : nullptr;
}

// A text area inside a scroll view keeps the focus in its editing child:
// the prompt holds the focus when the focus item is the prompt or below it.
bool holds(const QQuickItem *item, const QQuickItem *focus)
{
    return item && focus && (focus == item || item->isAncestorOf(focus));
}

bool isEmptyValue(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

QVariantMap priorPlan()
{
    return {{u"name"_s, u"Prior result"_s},
            {u"gameVersion"_s, u"1.21.1"_s},
            {u"loader"_s, u"fabric"_s},
            {u"mods"_s, QVariantList{QVariantMap{{u"projectId"_s, u"fixture-project"_s}, {u"title"_s, u"Fixture"_s}}}}};
}

struct Presentation
{
    double opacity = 0;
    double y = 0;
};

Presentation presentationOf(const QObject *dialog)
{
    return {number(dialog, "presentationOpacity"), number(dialog, "presentationY")};
}

bool jumped(const Presentation &before, const Presentation &after)
{
    return std::abs(after.opacity - before.opacity) > 0.02 || std::abs(after.y - before.y) > 0.2;
}

// Hands the dialog's closed signal to the run, while both live.
class CloseRelay : public QObject
{
    Q_OBJECT
public:
    CloseRelay(std::weak_ptr<Run> run, QObject *dialog)
        : QObject(dialog)
        , m_run(std::move(run))
    {
    }

public slots:
    void closed()
    {
        if (const auto run = m_run.lock())
            run->onDialogClosed();
    }

private:
    std::weak_ptr<Run> m_run;
};
} // namespace

void Run::onDialogClosed()
{
    // The store unloads a closed, idle assistant one event-loop turn later;
    // acting on the close itself reopens the very dialog that closed.
    if (!finished && (phase == 1 || phase == 3))
        act();
}

void Run::addReportFields(QJsonObject &report) const
{
    report.insert(u"frames"_s, samples);
}

QString Run::deadlineMessage() const
{
    return phasePlaced(u"Keyboard review timed out in phase %1"_s, phase);
}

bool Run::sample()
{
    QObject *found = dialog ? dialog.data() : findObjectBelow(root, window, u"ai-assistant"_s);
    if (!found || !flagOf(found, "visible") || samples.size() >= kMostSamples)
        return true;
    const double opacity = number(found, "presentationOpacity");
    QQuickItem *content = contentOf(found);
    if (!content || std::abs(content->opacity() - opacity) > 0.001) {
        end(u"Dialog content does not share its surface fade"_s);
        return false;
    }
    samples.append(QJsonObject{{u"at"_s, double(elapsed.elapsed())},
                               {u"phase"_s, phase},
                               {u"opacity"_s, opacity},
                               {u"contentOpacity"_s, content->opacity()},
                               {u"y"_s, number(found, "presentationY")},
                               {u"scale"_s, number(found, "scale")}});
    return true;
}

void Run::step()
{
    if (finished || !root || !window)
        return;
    // Sampled before the deadline, so the last tick's presentation is in the report.
    if (!sample())
        return;
    if (elapsed.elapsed() > limitMs)
        return end(deadlineMessage());
    act();
}

void Run::act()
{
    QQuickItem *focus = window->activeFocusItem();
    switch (phase) {
    case 0: {
        QObject *found = findObjectBelow(root, window, u"ai-assistant"_s);
        if (!found || !flagOf(found, "opened") || !flagOf(found, "settled") || !flagOf(root, "captureDone"))
            return;
        dialog = found;
        if (found->metaObject()->indexOfSignal("closed()") >= 0) {
            auto *relay = new CloseRelay(std::static_pointer_cast<Run>(shared_from_this()), found);
            QObject::connect(found, SIGNAL(closed()), relay, SLOT(closed()));
        }
        prompt = qobject_cast<QQuickItem *>(findObjectBelow(root, window, u"ai-prompt"_s));

        bool faded = false;
        bool moved = false;
        for (const QJsonValue &entry : std::as_const(samples)) {
            if (std::abs(entry[u"scale"_s].toDouble() - 1) > 0.001)
                return end(u"Dialog uses scaling during its source translation transition"_s);
            faded = faded || entry[u"opacity"_s].toDouble() < 0.95;
            moved = moved || entry[u"y"_s].toDouble() > 3;
        }
        if (!faded || !moved || std::abs(number(dialog, "presentationY")) > 0.01)
            return end(u"Dialog did not complete its native entry translation/fade"_s);
        recordCheck(u"native-entry-translation-fade-without-scaling"_s);

        returnFocus = dialog->property("returnFocusItem").value<QQuickItem *>();
        if (!holds(prompt, focus))
            return end(u"Initial focus is not the assistant prompt"_s);
        recordCheck(u"initial-prompt-focus"_s);

        // Everything below happens within this one step: no frame comes between the keys.
        const QVariantMap plan = priorPlan();
        dialog->setProperty("plan", plan);
        dialog->setProperty("variants", QVariantList{plan});
        dialog->setProperty("selected", QVariantList{u"fixture-project"_s});
        const QVariant detail = root->property("detail");
        root->setProperty("detail", true);

        tapKey(window, Qt::Key_unknown, {}, u"First request"_s);
        if (!isEmptyValue(plainProperty(dialog, "plan")) || !plainProperty(dialog, "variants").toList().isEmpty()
            || !plainProperty(dialog, "selected").toList().isEmpty()) {
            root->setProperty("detail", detail);
            return end(u"Editing the prompt retained an applicable prior result"_s);
        }
        recordCheck(u"prompt-edit-invalidates-prior-result"_s);

        tapKey(window, Qt::Key_A, Qt::ControlModifier);
        tapKey(window, Qt::Key_unknown, {}, u"Refined request"_s);
        const bool replaced = prompt && prompt->property("text").toString() == "Refined request"_L1;
        root->setProperty("detail", detail);
        if (!replaced)
            return end(u"Typing or Ctrl+A replacement failed"_s);
        recordCheck(u"typing-and-select-all"_s);
        recordCheck(u"select-all-stays-in-dialog-with-content-manager-open"_s);

        tapKey(window, Qt::Key_Tab);
        if (!prompt || holds(prompt, window->activeFocusItem()) || prompt->property("text").toString().contains(u'\t'))
            return end(u"Tab did not leave the prompt"_s);
        recordCheck(u"tab-leaves-prompt"_s);
        tapKey(window, Qt::Key_Escape);
        phase = 1;
        return;
    }
    case 1:
        if (dialog && flagOf(dialog, "visible"))
            return;
        if (returnFocus && focus != returnFocus)
            return end(u"Escape did not restore the previous focus"_s);
        recordCheck(u"escape-close-and-restore"_s);
        invokeFunction(dialog, "open");
        phase = 2;
        return;
    case 2: {
        if (!flagOf(dialog, "opened"))
            return;
        if (!holds(prompt, focus) || prompt->property("text").toString() != "Refined request"_L1)
            return end(u"Reopening lost prompt focus or draft"_s);
        QQuickItem *content = contentOf(dialog);
        if (!content)
            return end(u"Assistant content is missing"_s);
        for (int press = 0; press < 24; ++press) {
            tapKey(window, Qt::Key_Tab);
            QQuickItem *now = window->activeFocusItem();
            if (!now || (now != content && !content->isAncestorOf(now)))
                return end(u"Tab escaped the modal"_s);
        }
        recordCheck(u"reopen-draft-and-tab-containment"_s);
        auto *close = qobject_cast<QQuickItem *>(findObject(content, content, u"dialog-close"_s));
        if (!close)
            return end(u"Close control is missing"_s);
        close->forceActiveFocus(Qt::TabFocusReason);
        tapKey(window, Qt::Key_Space);
        phase = 3;
        return;
    }
    case 3:
        if (dialog && flagOf(dialog, "visible"))
            return;
        if (returnFocus && focus != returnFocus)
            return end(u"Close control did not restore focus"_s);
        recordCheck(u"close-control-and-restore"_s);
        invokeFunction(dialog, "open");
        mark = elapsed.elapsed();
        phase = 4;
        return;
    case 4: {
        if (elapsed.elapsed() - mark < 100)
            return;
        const Presentation before = presentationOf(dialog);
        if (!(before.opacity > 0 && before.opacity < 1 && before.y > 0))
            return end(u"No intermediate entry state for interruption"_s);
        invokeFunction(dialog, "close");
        if (jumped(before, presentationOf(dialog)))
            return end(u"Closing interrupted entry jumped presentation values"_s);
        recordCheck(u"interrupted-entry-retains-presentation"_s);
        mark = elapsed.elapsed();
        phase = 5;
        return;
    }
    case 5: {
        if (elapsed.elapsed() - mark < 80)
            return;
        if (!flagOf(dialog, "visible"))
            return end(u"Exit disappeared before reopening"_s);
        const Presentation before = presentationOf(dialog);
        QQuickItem *held = dialog->property("returnFocusItem").value<QQuickItem *>();
        invokeFunction(dialog, "open");
        if (jumped(before, presentationOf(dialog)))
            return end(u"Reopening interrupted exit jumped presentation values"_s);
        // A dialog first shown before anything had the focus captures the
        // window's focus on its later opens: without an outside item of the
        // first entry, the reopen must keep what the interrupted exit held.
        QQuickItem *expected = returnFocus ? returnFocus.data() : held;
        if (dialog->property("returnFocusItem").value<QQuickItem *>() != expected)
            return end(u"Interrupted reopen replaced outside return focus"_s);
        recordCheck(u"interrupted-exit-retains-presentation-and-focus"_s);
        phase = 6;
        return;
    }
    case 6:
        if (!flagOf(dialog, "opened"))
            return;
        if (std::abs(number(dialog, "presentationOpacity") - 1) > 0.001 || std::abs(number(dialog, "presentationY")) > 0.01)
            return end(u"Reopened dialog did not settle"_s);
        invokeFunction(dialog, "close");
        phase = 7;
        return;
    case 7:
        if (dialog && flagOf(dialog, "visible"))
            return;
        if (returnFocus && focus != returnFocus)
            return end(u"Final interrupted close did not restore focus"_s);
        recordCheck(u"interrupted-dialog-settles-and-restores"_s);
        return end(QString());
    default:
        return;
    }
}

std::shared_ptr<Run> makeRun()
{
    auto run = std::make_shared<Run>();
    run->name = u"checkAssistantKeyboard"_s;
    run->ending = Ending::A;
    run->reportKeys = ReportPassed | ReportError | ReportChecks | ReportBoundary;
    run->boundary = u"Synthetic key events and timer-sampled presentation values in the real "
                    "launcher window; the samples do not establish frame pacing or perceptual "
                    "smoothness; no operating-system input, foreground activation, provider "
                    "request or install action."_s;
    return run;
}
} // namespace AssistantKeyboard

void checkAssistantKeyboard(const SelfCheckContext &context)
{
    auto run = AssistantKeyboard::makeRun();
    const int interval = run->declare(u"--check-assistant-keyboard");
    // The run tests its deadline itself, after the tick's sample.
    if (run->deadlineMs > 0)
        run->limitMs = run->deadlineMs;
    run->deadlineMs = 0;
    run->reportPath = context.reportPath;
    start(run, context, {.intervalMs = interval});
}

#include "assistantkeyboard.moc"
