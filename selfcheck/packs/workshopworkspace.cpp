#include "packchecks.h"

#include "checkhelpers.h"
#include "content/contentrun.h"
#include "synthinput.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
constexpr int kFiles = 400;

class WorkshopWorkspaceRun : public ContentRun
{
public:
    int initialDelegates = 0;

    void step() override;
    void addReportFields(QJsonObject &report) const override { report.insert(u"initialDelegates"_s, initialDelegates); }

private:
    // Looked up on every use: the dialog's tabs rebuild what they hold.
    QQuickItem *item(const QString &name) const { return findByName(window, name); }
    QObject *dialog() const { return findObjectBelow(root, window, u"pack-workshop"_s); }
    int files() const
    {
        QQuickItem *list = item(u"workshop-files"_s);
        return list ? list->property("count").toInt() : -1;
    }
    // Clicks the search field, selects and removes what it holds, then types.
    bool replaceText(const QString &text)
    {
        QQuickItem *field = item(u"workshop-file-search"_s);
        if (!scrollAndClick(window, field, 20))
            return false;
        clearKeys(window);
        typeKeys(window, text);
        return true;
    }
    // Verifies the count, saves the picture and makes the next edit.
    void searchStep(int expected, const QString &failure, const QString &shot, const QString &next, const QString &unreachable)
    {
        if (files() != expected)
            return end(failure);
        saveShot(*this, shot);
        if (!replaceText(next))
            return end(unreachable);
        ++phase;
    }
};

void WorkshopWorkspaceRun::step()
{
    if (!root || !window)
        return end(u"Workshop window missing"_s);
    QObject *workshop = dialog();
    QQuickItem *list = item(u"workshop-files"_s);
    if (!root->property("captureDone").toBool() || !workshop || !list || !workshop->property("settled").toBool())
        return;

    switch (phase) {
    case 0: {
        if (files() != kFiles)
            return end(u"Authored manifest not loaded"_s);
        initialDelegates = countItemsNamed(list, u"workshop-file-fixture-");
        if (initialDelegates < 1 || initialDelegates > 60)
            return end(u"Manifest eagerly constructed its contents"_s);
        const qreal bottom = list->property("contentHeight").toReal() - list->height();
        list->setProperty("contentY", std::max<qreal>(0, bottom));
        phase = 1;
        return;
    }
    case 1: {
        QQuickItem *last = item(u"workshop-file-fixture-399"_s);
        if (!last)
            return;
        const qreal top = last->mapToItem(list, QPointF(0, 0)).y();
        if (top < 0 || top + last->height() > list->height() + 1)
            return end(u"Last manifest file unreachable"_s);
        saveShot(*this, u"workshop-bottom.png"_s);
        if (!replaceText(u"Fixture content 399"_s))
            return end(u"Manifest search unreachable"_s);
        phase = 2;
        return;
    }
    case 2:
        return searchStep(1, u"Search did not filter manifest"_s, u"workshop-search.png"_s, u"absent-file"_s,
                          u"Search edit unreachable"_s);
    case 3:
        return searchStep(0, u"No-match query retained files"_s, u"workshop-no-match.png"_s, QString(),
                          u"Search clear unreachable"_s);
    case 4:
        if (files() != kFiles)
            return end(u"Clearing search lost files"_s);
        if (!clickItem(window, item(u"workshop-preparation-toggle"_s)))
            return end(u"Preparation disclosure unreachable"_s);
        phase = 5;
        return;
    case 5:
        if (!workshop->property("autoDownload").toBool())
            return end(u"Preparation did not expand"_s);
        saveShot(*this, u"workshop-preparation.png"_s);
        if (!clickItem(window, item(u"workshop-preparation-toggle"_s)))
            return end(u"Preparation close unreachable"_s);
        phase = 6;
        return;
    case 6:
        if (workshop->property("autoDownload").toBool() || files() != kFiles)
            return end(u"Preparation close changed inventory"_s);
        return end(QString());
    default:
        return;
    }
}
} // namespace

void checkWorkshopWorkspace(const SelfCheckContext &context)
{
    auto run = std::make_shared<WorkshopWorkspaceRun>();
    run->name = u"checkWorkshopWorkspace"_s;
    const int interval = run->declare(u"--check-workshop-workspace");
    run->ending = Ending::B;
    run->reportKeys = ReportPassed | ReportError | ReportPhase | ReportElapsed | ReportBoundary;
    run->deadlineText = u"Workshop check deadline"_s;
    run->boundary = u"Native window events of Qt over 400 authored manifest files; no claim about the "
                    "production workshop, live downloads, operating-system input or perceived "
                    "motion."_s;
    start(run, context, {.intervalMs = interval});
}
