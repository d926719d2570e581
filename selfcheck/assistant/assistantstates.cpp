#include "assistantchecks.h"

#include "checkhelpers.h"
#include "profilefiles.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace AssistantStates {
namespace {
constexpr QLatin1StringView kParts[] = {"ai-workspace-content"_L1, "ai-task-strip"_L1, "ai-workspace"_L1, "ai-composer"_L1,
                                        "ai-preview"_L1};

QJsonObject geometry(const QObject *object)
{
    QJsonObject entry;
    for (const char *key : {"x", "y", "width", "height"})
        entry.insert(QLatin1StringView(key), plainProperty(object, key).toDouble());
    return entry;
}

QJsonObject measured(QQuickItem *item)
{
    const QPointF corner = item->mapToScene(QPointF(0, 0));
    return {{u"x"_s, corner.x()},
            {u"y"_s, corner.y()},
            {u"width"_s, item->width()},
            {u"height"_s, item->height()},
            {u"implicitHeight"_s, item->implicitHeight()}};
}

QJsonArray composerChildren(QQuickItem *stack)
{
    QJsonArray children;
    if (!stack)
        return children;
    for (QQuickItem *child : stack->childItems()) {
        if (!child->isVisible())
            continue;
        children.append(QJsonObject{{u"name"_s, QString::fromLatin1(child->metaObject()->className())},
                                    {u"y"_s, child->y() + 20},
                                    {u"height"_s, child->height()},
                                    {u"implicitHeight"_s, child->implicitHeight()}});
    }
    return children;
}
} // namespace

QStringList tasks()
{
    return {u"modpack"_s, u"discover"_s, u"server"_s, u"logs"_s, u"migrate"_s, u"loader"_s};
}

void Run::addReportFields(QJsonObject &report) const
{
    report.insert(u"states"_s, states);
}

void Run::step()
{
    if (finished || !window)
        return;
    QObject *dialog = findObjectBelow(root, window, u"ai-assistant"_s);
    if (!dialog || !flagOf(root, "captureDone"))
        return;
    const QStringList list = tasks();
    const QString task = list.value(taskIndex);
    if (!taskChosen) {
        invokeFunction(dialog, "chooseTask", {task});
        frames = 0;
        taskChosen = true;
        window->update();
        return;
    }
    if (!flagOf(dialog, "settled"))
        return;
    if (frames < 2) {
        window->update();
        return;
    }
    // A picture named after a task the dialog does not show would pass for it.
    if (plainProperty(dialog, "task").toString() != task)
        return end(u"Task choice refused: "_s + task);

    QQuickItem *content = window->contentItem();
    QJsonObject parts;
    for (QLatin1StringView name : kParts) {
        QQuickItem *item = findItemRecursive(content, QString(name));
        if (!item)
            return end(u"Missing part: "_s + name);
        parts.insert(name, measured(item));
    }
    parts.insert(u"dialog"_s, geometry(dialog));
    states.append(QJsonObject{{u"task"_s, task},
                              {u"parts"_s, parts},
                              {u"composerChildren"_s, composerChildren(findItemRecursive(content, u"ai-composer-stack"_s))}});

    // No tick may run while the window is being grabbed.
    if (timer)
        timer->stop();
    if (!saveShot(*this, "qt-"_L1 + task + ".png"_L1))
        return end(u"Screenshot write failed"_s);
    ++taskIndex;
    taskChosen = false;
    if (taskIndex >= list.size())
        return end(QString());
    if (timer)
        timer->start();
}

std::shared_ptr<Run> makeRun()
{
    auto run = std::make_shared<Run>();
    run->name = u"captureAssistantStates"_s;
    run->ending = Ending::A;
    run->reportKeys = ReportPassed | ReportError | ReportBoundary;
    run->deadlineText = u"Assistant state capture deadline"_s;
    run->boundary = u"The run shows the real six-task empty workspace renders and geometry at "
                    "1920x1080; tasks are selected programmatically; no provider request and no "
                    "physical input."_s;
    return run;
}
} // namespace AssistantStates

void captureAssistantStates(const SelfCheckContext &context)
{
    auto run = AssistantStates::makeRun();
    const int interval = run->declare(u"--capture-assistant-states");
    start(run, context, {.intervalMs = interval, .frames = true});
}
