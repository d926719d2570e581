#include "catalogchecks.h"

#include "checkhelpers.h"
#include "finditem.h"
#include "synthinput.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace CatalogCache {
namespace {
constexpr auto kOption = u"--audit-catalog-cache";

int ownedObjects(const QObject *object)
{
    int count = 0;
    for (const QObject *child : object->children())
        count += 1 + ownedObjects(child);
    return count;
}

QVariantMap queueRow()
{
    return {{u"key"_s, u"fixture-queue"_s},  {u"instanceId"_s, u"fixture"_s},   {u"instanceName"_s, u"Fixture"_s},
            {u"gameVersion"_s, u"1.21.1"_s}, {u"title"_s, u"Queued fixture"_s}, {u"kind"_s, u"mod"_s},
            {u"status"_s, u"waiting"_s},     {u"version"_s, u"1.0"_s}};
}

void sendKey(QQuickWindow *window, QEvent::Type type, const QString &text)
{
    QKeyEvent event(type, Qt::Key_Exclam, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &event);
}
} // namespace

QVariantMap authoredHit(int index)
{
    const QString number = QString::number(index);
    return {{u"project_id"_s, "fixture-"_L1 + number},
            {u"title"_s, "Fixture "_L1 + number},
            {u"author"_s, u"Fixture"_s},
            {u"description"_s, u"Authored catalogue content"_s},
            {u"downloads"_s, 1},
            {u"categories"_s, QVariantList{u"library"_s}}};
}

void Run::onFrame()
{
    ++frames;
    if (awaitingReturn) {
        awaitingReturn = false;
        firstReturnFrameMs = double(returnClock.nsecsElapsed()) / 1e6;
    }
}

void Run::addReportFields(QJsonObject &report) const
{
    report.insert(u"rows"_s, rows);
    report.insert(u"query"_s, query);
    report.insert(u"scroll"_s, scroll);
    report.insert(u"firstReturnFrameMs"_s, firstReturnFrameMs);
}

void Run::stop(const QString &error)
{
    if (error.isEmpty() && captureWhenPassed)
        saveShot(*this, u"catalog-cache.png"_s);
    end(error);
    if (root)
        root->setProperty("view", u"library"_s);
}

// The key is the catalogue's own args() as its script engine writes it.
bool Run::remember()
{
    QQmlContext *context = catalogue ? qmlContext(catalogue) : nullptr;
    if (!context)
        return false;
    QQmlExpression expression(context, catalogue, u"JSON.stringify(args())"_s);
    const QString key = expression.evaluate().toString();
    if (expression.hasError() || key.isEmpty())
        return false;
    const QVariantMap value{{u"hits"_s, hits}, {u"total_hits"_s, hitCount}};
    return invokeFunction(catalogue, "remember", {key, QVariant(value)}).called;
}

void Run::appendRow(bool viewPresent)
{
    rows.append(QJsonObject{{u"phase"_s, phase},
                            {u"viewPresent"_s, viewPresent},
                            {u"catalogueOwnedObjects"_s, catalogue ? ownedObjects(catalogue) : 0},
                            {u"elapsedMs"_s, qint64(elapsed.elapsed())}});
}

void Run::step()
{
    if (!root || !window || !root->property("settingsReady").toBool() || plainProperty(root, "current").toMap().isEmpty())
        return;
    if (phase == 0) {
        invokeFunction(root, "ensureCatalog");
        catalogue = findByName(window, u"content-catalog"_s);
        if (!catalogue)
            return stop(u"Catalogue was not created"_s);
        catalogue->setProperty("initialized", false);
        catalogue->setProperty("query", u"fixture"_s);
        hits.clear();
        for (int i = 0; i < hitCount; ++i)
            hits.append(authoredHit(i));
        catalogue->setProperty("queue", QVariantList{queueRow()});
        remember();
        root->setProperty("view", u"catalog"_s);
        invokeFunction(catalogue, "searchNow", {false});
    } else {
        if (frames < 5) {
            window->update();
            return;
        }
        if (!catalogue)
            return stop(u"Catalogue was not created"_s);
        QQuickItem *found = findByName(window, u"catalog-results"_s);
        QQuickItem *field = findByName(window, u"catalog-query"_s);
        appendRow(found != nullptr);
        switch (phase) {
        case 1: {
            if (!found || !field || !clickItem(window, field))
                return stop(u"Catalogue search is unreachable"_s);
            if (!field->hasActiveFocus())
                field->forceActiveFocus();
            field->setProperty("cursorPosition", field->property("text").toString().size());
            sendKey(window, QEvent::KeyPress, u"!"_s);
            sendKey(window, QEvent::KeyRelease, QString());
            query = catalogue->property("query").toString();
            if (query != "fixture!"_L1)
                return stop(u"Edited query is not stored independently"_s);
            remember();
            invokeFunction(catalogue, "searchNow", {false});
            grid = found;
            break;
        }
        case 2:
            if (!found)
                return stop(u"Catalogue grid missing"_s);
            found->setProperty("contentY", 700);
            break;
        case 3:
            scroll = found ? found->property("contentY").toDouble() : 0;
            if (scroll < 600)
                return stop(u"Catalogue did not scroll"_s);
            root->setProperty("view", u"library"_s);
            break;
        case 4: {
            if (!grid || found != grid || grid->property("count").toInt() != 0)
                return stop(u"Hidden catalogue cards were retained or controls were recreated"_s);
            if (catalogue->property("query").toString() != query || plainProperty(catalogue, "queue").toList().size() != 1)
                return stop(u"Hidden catalogue state was lost"_s);
            QVariantMap first = hits.value(0).toMap();
            first.insert(u"title"_s, u"Updated while hidden"_s);
            hits[0] = first;
            remember();
            invokeFunction(catalogue, "updateQueue", {u"fixture-queue"_s, QVariantMap{{u"status"_s, u"done"_s}}});
            returnClock.start();
            awaitingReturn = true;
            root->setProperty("view", u"catalog"_s);
            invokeFunction(catalogue, "searchNow", {false});
            break;
        }
        case 5: {
            if (!found || !field || field->property("text").toString() != query
                || qAbs(found->property("contentY").toDouble() - scroll) > 1)
                return stop(u"Cached query or scroll did not return"_s);
            const QVariantList shown = plainProperty(catalogue, "hits").toList();
            const QVariantList queue = plainProperty(catalogue, "queue").toList();
            if (shown.isEmpty() || shown.first().toMap().value(u"title"_s).toString() != "Updated while hidden"_L1
                || queue.isEmpty() || queue.first().toMap().value(u"status"_s).toString() != "done"_L1)
                return stop(u"Cached result or queue update was lost"_s);
            return stop(QString());
        }
        default:
            return;
        }
    }
    ++phase;
    frames = 0;
    window->update();
}

} // namespace CatalogCache

void checkCatalogCache(const SelfCheckContext &context)
{
    auto run = std::make_shared<CatalogCache::Run>();
    run->name = u"checkCatalogCache"_s;
    const int interval = run->declare(CatalogCache::kOption);
    run->captureWhenPassed = QCoreApplication::arguments().contains(u"--capture-catalog-cache"_s);
    run->ending = Ending::D;
    run->reportKeys = ReportPassed | ReportError | ReportBoundary;
    run->deadlineText = u"Catalogue deadline at phase %1"_s;
    run->boundary = u"The run covers native full-HD text editing, scrolling, hidden-result teardown, the "
                    "cached return and root queue-state updates over an authored 48-hit catalogue, and proves "
                    "no downloads, credentials, provider calls or real background transfers."_s;
    start(run, context, {.intervalMs = interval, .resize = true, .frames = true});
}
