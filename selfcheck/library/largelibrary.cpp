#include "librarylayout.h"

#include "census.h"
#include "checkhelpers.h"
#include "content/contentrun.h"
#include "profilefiles.h"
#include "synthinput.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace {
const QString kBoundary = u"A full-HD isolated library of descriptor-only instances; native "
                          "management and back clicks, scrolling and filtering; no game launch and no account "
                          "credentials."_s;
constexpr int kMinimumInstances = 120;
constexpr quint64 kSettleFrames = 5;
constexpr int kMaximumBodies = 35;
constexpr qreal kHandleY = 35;

// The page still makes the slots of its rows.
bool slicing(const QQuickItem *scroll)
{
    const QVariant made = scroll->property("slotsWanted");
    const QVariant rows = scroll->property("rowCount");
    return made.isValid() && rows.isValid() && made.toInt() < rows.toInt();
}

class LargeLibraryRun : public ContentRun
{
public:
    int dragStep = 0;
    QString endId;
    // The card focused from the keyboard while out of view.
    QString keyboardId;
    QString firstId;
    QString secondId;
    QPointF dragStart;
    QPointF dragEnd;
    bool reorderVerified = false;
    qreal savedContentHeight = 0;
    qreal savedContentY = 0;
    QJsonArray rows;
    bool capture = false;

    void step() override;
    void addReportFields(QJsonObject &report) const override
    {
        report.insert(u"rows"_s, rows);
        report.insert(u"nativeReorder"_s, reorderVerified);
    }
    QString deadlineMessage() const override { return phasePlaced(u"Library deadline at phase %1"_s, phase); }

private:
    QQuickItem *find(const QString &name) const { return findByName(window, name); }
    // One sub-step of the native drag; false once the drag is over and verified.
    bool drag();
    QJsonObject census(QQuickItem *scroll) const;
    void act(QQuickItem *scroll, const QJsonObject &sample);
};

bool LargeLibraryRun::drag()
{
    QQuickItem *first = find("instance-drag-"_L1 + firstId);
    QQuickItem *second = find("instance-drag-"_L1 + secondId);
    if (!first || !second) {
        end(u"Drag endpoints missing"_s);
        return true;
    }
    if (dragStep == 0) {
        dragStart = first->mapToScene(QPointF(first->width() / 2, kHandleY));
        dragEnd = second->mapToScene(QPointF(second->width() / 2, kHandleY));
        sendMouse(window, dragStart, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, 1000);
    } else if (dragStep <= 8) {
        const QPointF point = dragStart + (dragEnd - dragStart) * (dragStep * 0.125);
        sendMouse(window, point, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove, 1000 + 60 * dragStep);
    } else if (dragStep == 9) {
        sendMouse(window, dragEnd, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, 1600);
        frames = 0;
    } else {
        const QVariantList instances = plainProperty(root, "instances").toList();
        if (instances.isEmpty() || instances.first().toMap().value(u"id"_s).toString() != secondId) {
            end(u"Native drag did not reorder instances"_s);
            return true;
        }
        // Outside data: only its first element, as text, is compared.
        const QJsonDocument order = QJsonDocument::fromJson(readFileBytes(profileFile(profile, {u"library-order.json"_s})));
        const QJsonArray ids = order.array();
        if (!order.isArray() || ids.isEmpty() || !ids.first().isString() || ids.first().toString() != secondId) {
            end(u"Native reorder was not persisted"_s);
            return true;
        }
        reorderVerified = true;
        return false;
    }
    ++dragStep;
    window->update();
    return true;
}

QJsonObject LargeLibraryRun::census(QQuickItem *scroll) const
{
    QElapsedTimer clock;
    clock.start();
    const VisualCensus counted = countVisualItems(window->contentItem(),
                                                  {{u"instance-card-body"_s, false}, {u"instance-slot-"_s, true}});
    return {
        {u"phase"_s, phase},
        {u"elapsedMs"_s, elapsed.elapsed()},
        {u"bodies"_s, counted.matches.at(0)},
        {u"cardSlots"_s, counted.matches.at(1)},
        {u"visualItems"_s, counted.visualItems},
        {u"contentHeight"_s, scroll->property("contentHeight").toDouble()},
        // What the walk itself cost, for the benchmark.
        {u"censusMs"_s, double(clock.nsecsElapsed()) / 1000000.0},
    };
}

void LargeLibraryRun::step()
{
    if (!root || !window)
        return;
    if (root->property("settingsReady").toBool() != true || root->property("busy").toBool())
        return;
    QQuickItem *scroll = find(u"library-scroll"_s);
    if (!scroll)
        return;
    if (phase == 0) {
        const QVariantList instances = plainProperty(root, "instances").toList();
        if (instances.size() < kMinimumInstances)
            return;
        endId = instances.last().toMap().value(u"id"_s).toString();
        firstId = instances.first().toMap().value(u"id"_s).toString();
        secondId = instances.at(1).toMap().value(u"id"_s).toString();
        return advance();
    }
    // Settled: five frames since the last action, no card still entering and
    // no slots still being made in slices (a large library grows them over
    // several frames). Nothing may animate, so the frames are asked for.
    if (frames < kSettleFrames || root->property("pendingEntrances").toInt() > 0 || slicing(scroll)) {
        window->update();
        return;
    }
    if (phase == 1 && !reorderVerified && drag())
        return;
    const QJsonObject sample = census(scroll);
    rows.append(sample);
    act(scroll, sample);
}

void LargeLibraryRun::act(QQuickItem *scroll, const QJsonObject &sample)
{
    const qreal viewport = scroll->height();
    switch (phase) {
    case 1:
        savedContentHeight = scroll->property("contentHeight").toReal();
        scroll->setProperty("contentY", (savedContentHeight - viewport) * 0.5);
        return advance();
    case 2:
        scroll->setProperty("contentY", savedContentHeight - viewport);
        return advance();
    case 3:
        savedContentY = scroll->property("contentY").toReal();
        if (!clickItem(window, find("instance-manage-"_L1 + endId)))
            return end(u"End card management unreachable"_s);
        return advance();
    case 4: {
        QQuickItem *handoff = find(u"instance-handoff"_s);
        if (!handoff || !handoff->property("armed").toBool())
            return end(u"Opening artwork transition was not armed"_s);
        if (!root->property("detail").toBool())
            return end(u"Management did not open"_s);
        if (!clickItem(window, find(u"instance-back"_s)))
            return end(u"Library back unreachable"_s);
        return advance();
    }
    case 5:
        if (root->property("detail").toBool() || qAbs(scroll->property("contentY").toReal() - savedContentY) > 1)
            return end(u"Library scroll was not restored"_s);
        root->setProperty("query", u"Library fixture 119"_s);
        return advance();
    case 6: {
        QQuickItem *handoff = find(u"instance-handoff"_s);
        if (handoff && handoff->property("active").toBool())
            return end(u"Artwork transition survived removed endpoint"_s);
        if (sample.value("cardSlots"_L1).toInt() != 1 || sample.value("bodies"_L1).toInt() != 1)
            return end(u"Library filter mismatch"_s);
        root->setProperty("query", QString());
        scroll->setProperty("contentY", 0);
        return advance();
    }
    case 7: {
        // The page makes slots a few rows beyond the view: the last of them is
        // the offscreen card Tab reaches.
        QQuickItem *card = nullptr;
        if (QQuickItem *grid = find(u"library-grid"_s)) {
            for (QQuickItem *child : grid->childItems()) {
                if (child->objectName().startsWith("instance-slot-"_L1)
                    && (!card || child->property("ordinal").toInt() > card->property("ordinal").toInt()))
                    card = child;
            }
        }
        if (!card || card->property("inViewport").toBool())
            return end(u"Offscreen keyboard card missing"_s);
        keyboardId = card->property("instanceId").toString();
        // Keys reach the window's focus item only while it is the focus
        // window; inside this process only.
        focusWindowLocally(window);
        card->forceActiveFocus(Qt::TabFocusReason);
        return advance();
    }
    case 8: {
        QQuickItem *card = find("instance-slot-"_L1 + keyboardId);
        const qreal top = card ? card->property("viewportOffset").toReal() : 0;
        const qreal contentY = scroll->property("contentY").toReal();
        if (!card || !card->hasActiveFocus() || contentY <= 0 || top + card->height() > contentY + viewport + 1)
            return end(u"Keyboard focus did not reveal offscreen card"_s);
        tapKey(window, Qt::Key_Return);
        return advance();
    }
    case 9:
        if (!root->property("detail").toBool())
            return end(u"Keyboard management did not open"_s);
        if (!clickItem(window, find(u"instance-back"_s)))
            return end(u"Keyboard library return failed"_s);
        return advance();
    default: {
        if (capture)
            saveShot(*this, u"large-library.png"_s);
        const int bodies = sample.value("bodies"_L1).toInt();
        if (bodies > kMaximumBodies)
            return end(u"Offscreen card bodies remain instantiated"_s);
        if (bodies == 0)
            return end(u"No card bodies"_s);
        return end({});
    }
    }
}
} // namespace

void checkLargeLibrary(const SelfCheckContext &context)
{
    auto run = std::make_shared<LargeLibraryRun>();
    run->name = u"checkLargeLibrary"_s;
    const int interval = run->declare(u"--audit-large-library");
    run->boundary = kBoundary;
    run->ending = Ending::D;
    run->reportKeys = ReportPassed | ReportError | ReportBoundary;
    run->capture = QCoreApplication::arguments().contains(u"--capture-large-library"_s);
    StartOptions options;
    options.intervalMs = interval;
    options.resize = true;
    options.frames = true;
    start(run, context, options);
}
