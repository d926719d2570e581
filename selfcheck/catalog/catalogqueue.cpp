#include "catalogchecks.h"

#include "checkhelpers.h"
#include "synthinput.h"

#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace CatalogQueue {
namespace {
bool expandedAtRest(QQuickItem *row, bool expanded)
{
    return row && row->property("expanded").toBool() == expanded && !row->property("animating").toBool();
}
} // namespace

bool setTaskStatus(QObject *catalogue, const QString &key, const QString &status)
{
    return invokeFunction(catalogue, "updateQueue", {key, QVariantMap{{u"status"_s, status}}}).called;
}

QQuickItem *Run::item(const QString &name) const
{
    return findByName(window, name);
}

bool Run::click(const QString &name)
{
    return clickItem(window, item(name));
}

void Run::step()
{
    if (!root || !window || !root->property("captureDone").toBool())
        return;
    QQuickItem *catalogue = item(u"content-catalog"_s);
    QQuickItem *list = item(u"catalog-task-list"_s);
    if (!catalogue || !list)
        return;
    const auto lastTask = [this] { return item(u"catalog-task-last"_s); };
    const auto within = [this, list] { return qAbs(list->property("contentY").toDouble() - savedContentY) <= 1; };

    switch (phase) {
    case 0:
        catalogItem = catalogue;
        firstTask = item(u"catalog-task-first"_s);
        if (!expandedAtRest(firstTask, true))
            return;
        saveShot(*this, u"queue-expanded.png"_s);
        if (!click(u"download-task-disclosure-first"_s))
            return end(u"Task disclosure unreachable"_s);
        phase = 1;
        return;
    case 1:
        if (!expandedAtRest(firstTask, false))
            return;
        if (!setTaskStatus(catalogue, u"second"_s, u"done"_s))
            return end(u"Queue update unavailable"_s);
        phase = 2;
        return;
    case 2: {
        QQuickItem *first = item(u"catalog-task-first"_s);
        if (!firstTask || first != firstTask || first->property("expanded").toBool())
            return end(u"Unrelated status update recreated task or lost disclosure state"_s);
        QQuickItem *second = item(u"catalog-task-second"_s);
        if (!second || second->property("status").toString() != "done"_L1)
            return end(u"Queue delegate did not observe changed status role"_s);
        if (!setTaskStatus(catalogue, u"first"_s, u"downloading"_s))
            return end(u"Task status update unavailable"_s);
        phase = 3;
        return;
    }
    case 3:
        if (!firstTask || firstTask->property("status").toString() != "downloading"_L1)
            return end(u"Task did not observe its own status update"_s);
        if (firstTask->property("expanded").toBool())
            return end(u"Status update overrode manual collapse"_s);
        setTaskStatus(catalogue, u"first"_s, u"error"_s);
        if (!click(u"download-task-disclosure-first"_s))
            return end(u"Task reopen unreachable"_s);
        phase = 4;
        return;
    case 4: {
        if (!expandedAtRest(firstTask, true))
            return;
        QQuickItem *retry = item(u"download-task-retry-first"_s);
        if (!retry || !retry->isVisible() || !retry->isEnabled())
            return end(u"Failed task retry unavailable"_s);
        saveShot(*this, u"queue-detail.png"_s);
        list->setProperty("contentY", qMax<qreal>(0, list->property("contentHeight").toReal() - list->height()));
        phase = 5;
        return;
    }
    case 5: {
        QQuickItem *last = lastTask();
        if (!last)
            return;
        const qreal y = last->mapToItem(list, QPointF(0, 0)).y();
        if (y < 0 || y + last->height() > list->height() + 1)
            return end(u"Last queue task is not reachable by scrolling"_s);
        savedContentY = list->property("contentY").toDouble();
        saveShot(*this, u"queue-bottom.png"_s);
        if (!click(u"catalog-queue-toggle"_s))
            return end(u"Queue collapse unreachable"_s);
        phase = 6;
        return;
    }
    case 6: {
        QQuickItem *details = item(u"catalog-queue-details"_s);
        if (!details || details->height() > 0.5)
            return;
        if (!click(u"catalog-queue-toggle"_s))
            return end(u"Queue reopen unreachable"_s);
        phase = 7;
        return;
    }
    case 7: {
        QQuickItem *details = item(u"catalog-queue-details"_s);
        if (!details || details->height() < 260 || details->opacity() < 0.99)
            return;
        if (!within())
            return end(u"Reopening queue lost its scroll position"_s);
        saveShot(*this, u"queue-restored.png"_s);
        if (!click(u"navigation-library"_s))
            return end(u"Library navigation unavailable"_s);
        phase = 8;
        return;
    }
    case 8:
        if (root->property("view").toString() != "library"_L1)
            return;
        if (!click(u"navigation-catalog"_s))
            return end(u"Catalogue navigation unavailable"_s);
        phase = 9;
        return;
    case 9:
        if (root->property("view").toString() != "catalog"_L1 || !catalogue->isVisible())
            return;
        if (catalogue != catalogItem)
            return end(u"Navigation recreated the queued workspace"_s);
        if (!within())
            return end(u"Navigation lost queue scroll position"_s);
        if (!lastTask())
            return end(u"Navigation lost queued tasks"_s);
        saveShot(*this, u"queue-navigation-return.png"_s);
        if (!click(u"catalog-source-curseforge"_s))
            return end(u"CurseForge tab unreachable"_s);
        phase = 10;
        return;
    case 10:
        if (catalogue->property("source").toString() != "curseforge"_L1)
            return end(u"CurseForge source did not activate"_s);
        if (!lastTask())
            return end(u"Changing source lost the download queue"_s);
        if (!click(u"catalog-source-modrinth"_s))
            return end(u"Modrinth tab unreachable"_s);
        phase = 11;
        return;
    case 11:
        if (catalogue->property("source").toString() != "modrinth"_L1 || catalogue != catalogItem)
            return end(u"Returning to Modrinth lost the workspace"_s);
        if (!lastTask())
            return end(u"Returning to Modrinth lost the queue"_s);
        return end(QString());
    default:
        return;
    }
}

} // namespace CatalogQueue

void checkCatalogQueue(const SelfCheckContext &context)
{
    auto run = std::make_shared<CatalogQueue::Run>();
    run->name = u"checkCatalogQueue"_s;
    const int interval = run->declare(u"--check-catalog-queue");
    run->ending = Ending::B;
    run->reportKeys = ReportPassed | ReportError | ReportPhase | ReportElapsed | ReportBoundary;
    run->deadlineText = u"Queue check deadline"_s;
    run->boundary = u"Native window events of Qt and the production keyed list model with authored "
                    "tasks of several instances; no task download, no signed-in account, no "
                    "operating-system input and no claim about perceived motion."_s;
    start(run, context, {.intervalMs = interval});
}
