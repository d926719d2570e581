#include "assistantchecks.h"

#include "checkhelpers.h"
#include "profilefiles.h"

#include <QDebug>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace ResultPresence {
namespace {
constexpr qint64 kFadeMs = 100;
constexpr qint64 kInterruptMs = 109;

QJsonObject backdropRecord(const QQuickItem *item)
{
    const QQuickItem *parent = item->parentItem();
    return {{u"visible"_s, item->isVisible()},
            {u"opacity"_s, item->opacity()},
            {u"parentOpacity"_s, parent ? parent->opacity() : -1.0},
            {u"width"_s, item->width()},
            {u"height"_s, item->height()}};
}

void collectBackdrops(QQuickItem *item, QJsonArray &records)
{
    if (!item)
        return;
    if (item->objectName() == "modal-backdrop"_L1)
        records.append(backdropRecord(item));
    for (QQuickItem *child : item->childItems())
        collectBackdrops(child, records);
}

qsizetype listSize(const QVariantMap &map, const char *key)
{
    const QVariant value = map.value(QLatin1StringView(key));
    return value.metaType() == QMetaType::fromType<QVariantList>() ? value.toList().size() : -1;
}

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}
} // namespace

QJsonArray diagnostics(QObject *root, QQuickWindow *window)
{
    QJsonArray records;
    for (QObject *object : objectsBelow(root, window)) {
        const QByteArray type = object->metaObject()->className();
        if (!type.startsWith("AiRun_") && !type.startsWith("InstanceAssistant_"))
            continue;
        QJsonObject record{{u"type"_s, QString::fromLatin1(type)}};
        for (const char *name : {"loading", "versionsLoaded", "settled", "presenting", "busy"}) {
            if (object->metaObject()->indexOfProperty(name) >= 0)
                record.insert(QLatin1StringView(name), QJsonValue::fromVariant(plainProperty(object, name)));
        }
        records.append(record);
    }
    return records;
}

QQuickItem *Run::dialogItem(const QString &objectName) const
{
    auto *start = qobject_cast<QQuickItem *>(dialog.data());
    if (!start && dialog) {
        // A popup: its items hang below the popup item that holds the content.
        auto *content = dialog->property("contentItem").value<QQuickItem *>();
        start = content && content->parentItem() ? content->parentItem() : content;
    }
    return start ? findItemRecursive(start, objectName) : nullptr;
}

QQuickItem *Run::sceneItem(const QString &objectName) const
{
    return window ? findItemRecursive(window->contentItem(), objectName) : nullptr;
}

bool Run::chooseNamedPlan(const QString &name)
{
    if (!dialog)
        return false;
    QVariantMap copy = plan;
    copy.insert(u"name"_s, name);
    dialog->setProperty("variants", QVariantList{copy});
    return invokeFunction(dialog, "choosePlan", {copy, 0}).called;
}

void Run::switchMotion(bool on)
{
    // A copy, so that the store sees a new value and passes it on.
    QVariantMap settings = plainProperty(root, "settings").toMap();
    settings.insert(u"motion"_s, on);
    root->setProperty("settings", settings);
}

void Run::writeBackdrops()
{
    QJsonArray records;
    collectBackdrops(window ? window->contentItem() : nullptr, records);
    const QString path = profileFile(profile, {u"backdrop.json"_s});
    if (path.isEmpty())
        return;
    // A lost record is not a failure of the check.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QJsonDocument(records).toJson(QJsonDocument::Indented));
    file.commit();
}

void Run::addReportFields(QJsonObject &report) const
{
    report.insert(u"diagnostics"_s, passing ? QJsonArray() : diagnostics(root, window));
}

void Run::pass()
{
    passing = true;
    end(QString());
}

void Run::step()
{
    if (finished || !root)
        return;
    if (phase != loggedPhase) {
        loggedPhase = phase;
        qInfo().noquote() << "QT_RESULT_PHASE" << phase;
    }
    if (elapsed.elapsed() > limitMs)
        return end(u"Result lifecycle timeout in phase %1"_s.arg(phase));
    const qint64 now = elapsed.elapsed();

    switch (phase) {
    case 0: {
        dialog = findObjectBelow(root, window, u"ai-assistant"_s);
        review = findObjectBelow(root, window, u"ai-pack-review"_s);
        if (!dialog || !review || !flagOf(root, "captureDone") || !flagOf(dialog, "settled"))
            return;
        writeBackdrops();
        plan = plainProperty(dialog, "plan").toMap();
        const QVariantList mods = plan.value(u"mods"_s).toList();
        if (mods.size() != 2)
            return end(u"Expected populated plan"_s);
        dialog->setProperty("selected", QVariantList{mods.first().toMap().value(u"projectId"_s)});
        phase = 1;
        return;
    }
    case 1:
        invokeFunction(dialog, "editPrompt");
        mark = now;
        phase = 2;
        return;
    case 2: {
        if (!review || !flagOf(review, "retained") || flagOf(review, "enabled"))
            return end(u"Exiting result vanished or remained actionable"_s);
        const QVariantMap content = plainProperty(review, "content").toMap();
        if (listSize(content, "selected") != 1 || listSize(content, "variants") != 1)
            return end(u"Exit discarded selected-plan context"_s);
        if (now - mark < kFadeMs)
            return;
        const qreal opacity = plainProperty(review, "opacity").toReal();
        if (!(opacity > 0 && opacity < 1))
            return end(u"Missing intermediate result fade"_s);
        recordCheck(u"exit-retains-selected-snapshot-and-disables-actions"_s);
        if (!chooseNamedPlan(u"Recovered result"_s))
            return end(u"Plan recovery failed"_s);
        phase = 3;
        return;
    }
    case 3: {
        if (!judgedRecovery) {
            const QVariantMap shown = plainProperty(review, "contentPlan").toMap();
            if (shown.value(u"name"_s).toString() != "Recovered result"_L1)
                return end(u"New result not shown during interrupted exit"_s);
            judgedRecovery = true;
        }
        if (!flagOf(dialog, "settled"))
            return;
        recordCheck(u"interrupted-exit-recovers-current-plan"_s);
        invokeFunction(dialog, "editPrompt");
        phase = 4;
        return;
    }
    case 4: {
        if (review && flagOf(review, "retained"))
            return;
        if (!review || !plainProperty(review, "contentPlan").isNull() || plainProperty(review, "opacity").toReal() != 0)
            return end(u"Completed exit retained result data"_s);
        recordCheck(u"completed-exit-releases-result"_s);
        chooseNamedPlan(u"Reduced motion result"_s);
        phase = 5;
        return;
    }
    case 5:
        if (!flagOf(dialog, "settled"))
            return;
        switchMotion(false);
        invokeFunction(dialog, "editPrompt");
        phase = 6;
        return;
    case 6:
        if (!review || flagOf(review, "retained") || plainProperty(review, "opacity").toReal() != 0)
            return end(u"Reduced motion retained outgoing result"_s);
        recordCheck(u"reduced-motion-exit-releases-immediately"_s);
        switchMotion(true);
        chooseNamedPlan(u"Task switch result"_s);
        phase = 7;
        return;
    case 7: {
        if (!flagOf(dialog, "settled"))
            return;
        QVariantMap longPlan = plan;
        QVariantList mods = plan.value(u"mods"_s).toList();
        const QVariantMap first = mods.value(0).toMap();
        for (int i = 0; i < 10; ++i) {
            QVariantMap row = first;
            row.insert(u"projectId"_s, u"overflow-row-%1"_s.arg(i));
            row.insert(u"title"_s, u"Long review row %1"_s.arg(i));
            mods.append(row);
        }
        longPlan.insert(u"mods"_s, mods);
        invokeFunction(dialog, "choosePlan", {longPlan, 0});
        phase = 71;
        return;
    }
    case 71:
        if (!flagOf(dialog, "settled"))
            return;
        invokeFunction(dialog, "scrollLogEvidence");
        phase = 8;
        return;
    case 8: {
        QQuickItem *strip = dialogItem(u"ai-task-strip"_s);
        QQuickItem *close = dialogItem(u"dialog-close"_s);
        if (!strip || !close)
            return end(u"Sticky navigation controls missing"_s);
        const QRectF stripRect = sceneRect(strip);
        const QRectF closeRect = sceneRect(close);
        if (stripRect.top() >= closeRect.bottom())
            return end(u"Review did not exercise pinned navigation"_s);
        if (stripRect.intersects(closeRect))
            return end(u"Pinned task strip overlaps close control"_s);
        recordCheck(u"pinned-task-strip-clears-close-control"_s);
        invokeFunction(dialog, "chooseTask", {u"logs"_s});
        phase = 9;
        return;
    }
    case 9:
        if (!review || !flagOf(review, "retained") || !flagOf(review, "visible") || flagOf(review, "enabled"))
            return end(u"Task switch skipped outgoing result presence or left actions enabled"_s);
        recordCheck(u"task-switch-retains-disabled-outgoing-result"_s);
        phase = 10;
        return;
    case 10: {
        if (!releasedTask) {
            if (review && flagOf(review, "retained"))
                return;
            if (!review || flagOf(review, "visible") || plainProperty(dialog, "task").toString() != "logs"_L1)
                return end(u"Task switch retained another tool result"_s);
            releasedTask = true;
        }
        if (!flagOf(dialog, "settled"))
            return;
        recordCheck(u"task-switch-releases-prior-tool-result"_s);
        QQuickItem *indicator = dialogItem(u"ai-task-selection"_s);
        if (!indicator)
            return end(u"Shared task selection missing"_s);
        indicatorX = indicator->x();
        mark = now;
        invokeFunction(dialog, "chooseTask", {u"modpack"_s});
        phase = 11;
        return;
    }
    case 11: {
        QQuickItem *indicator = dialogItem(u"ai-task-selection"_s);
        if (indicator && qAbs(indicator->x() - indicatorX) > 1)
            indicatorMoved = true;
        if (now - mark <= kInterruptMs)
            return;
        const qreal before = indicator ? indicator->x() : 0;
        invokeFunction(dialog, "chooseTask", {u"loader"_s});
        const qreal after = indicator ? indicator->x() : 0;
        if (qAbs(after - before) > 2)
            return end(u"Interrupted task indicator jumped"_s);
        phase = 12;
        return;
    }
    case 12: {
        if (!flagOf(dialog, "settled"))
            return;
        QQuickItem *indicator = sceneItem(u"ai-task-selection"_s);
        QQuickItem *loader = sceneItem(u"ai-task-loader"_s);
        if (!indicator || !loader)
            return end(u"Loader task selection controls missing"_s);
        const QPointF target = loader->mapToItem(indicator->parentItem(), QPointF(0, 0));
        if (!indicatorMoved || qAbs(indicator->x() - target.x()) > 0.1 || qAbs(indicator->width() - loader->width()) > 0.1)
            return end(u"Task indicator did not travel and settle on its button"_s);
        recordCheck(u"shared-task-indicator-travels-reverses-and-settles"_s);
        switchMotion(false);
        invokeFunction(dialog, "chooseTask", {u"logs"_s});
        phase = 13;
        return;
    }
    case 13: {
        QQuickItem *indicator = sceneItem(u"ai-task-selection"_s);
        QQuickItem *logs = sceneItem(u"ai-task-logs"_s);
        if (!indicator || !logs)
            return end(u"Log task selection controls missing"_s);
        const QPointF target = logs->mapToItem(indicator->parentItem(), QPointF(0, 0));
        if (qAbs(indicator->x() - target.x()) > 0.1)
            return end(u"Reduced motion left the task indicator in transit"_s);
        recordCheck(u"reduced-motion-task-selection-snaps"_s);
        return pass();
    }
    }
}

std::shared_ptr<Run> makeRun()
{
    auto run = std::make_shared<Run>();
    run->name = u"checkResultPresence"_s;
    run->ending = Ending::A;
    run->reportKeys = ReportPassed | ReportError | ReportChecks | ReportBoundary;
    run->boundary = u"Real QML data retention and animation lifecycle with programmatic plan and "
                    "input changes; no model requests, no physical input and no proof of frame "
                    "pacing."_s;
    return run;
}
} // namespace ResultPresence

void checkResultPresence(const SelfCheckContext &context)
{
    auto run = ResultPresence::makeRun();
    const int interval = run->declare(u"--check-result-presence");
    // The step logs its phase before it tests the deadline, so it keeps its own.
    if (run->deadlineMs > 0)
        run->limitMs = run->deadlineMs;
    run->deadlineMs = 0;
    start(run, context, {.intervalMs = interval});
}
