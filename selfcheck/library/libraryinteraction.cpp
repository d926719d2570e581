#include "librarylayout.h"

#include "checkhelpers.h"
#include "content/contentrun.h"
#include "synthinput.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
const QString kBoundary = u"Uses native pointer selection and manage actions and the normal "
                          "return handler at 1920 x 1080; the frame cadence is measured from presented frames without "
                          "screenshots between actions, and idle frames are excluded from the gap percentiles; the "
                          "instances are authored and no game or account is involved; the timings belong to this "
                          "machine and are no performance guarantee across devices."_s;
constexpr int kTransitions = 6;
constexpr qint64 kMinimumMs = 650;
constexpr qint64 kTransitionDeadlineMs = 5000;
constexpr double kSelectAnimationMs = 200;

const QString kKinds[3] = {u"select"_s, u"manage"_s, u"return"_s};

double clockMs(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1000000.0;
}

class InteractionRun : public ContentRun
{
public:
    int transition = 0;
    bool sampling = false;
    double inputDispatchMs = 0;
    QElapsedTimer transitionClock;
    QJsonArray samples;
    QJsonArray actions;
    QString targetId;

    const QString &kind() const { return kKinds[transition % 3]; }

    void step() override;
    void onFrame() override;
    void addReportFields(QJsonObject &report) const override { report.insert(u"actions"_s, actions); }

private:
    bool begin();
    void accept();
};

void InteractionRun::onFrame()
{
    ++frames;
    if (!sampling || finished || !window)
        return;
    QQuickItem *handoff = findByName(window, u"instance-handoff"_s);
    const double at = clockMs(transitionClock);
    const bool handoffActive = handoff && handoff->property("active").toBool();
    QJsonObject sample{
        {u"atMs"_s, at},
        {u"windowActive"_s, window->isActive()},
        {u"exposed"_s, window->isExposed()},
        {u"handoffActive"_s, handoffActive},
        {u"animated"_s, transition % 3 == 0 ? at <= kSelectAnimationMs : handoffActive},
    };
    if (handoff) {
        const QList<QQuickItem *> children = handoff->childItems();
        const auto art = std::find_if(children.cbegin(), children.cend(),
                                      [](const QQuickItem *child) { return child->isVisible(); });
        if (art != children.cend()) {
            sample.insert(u"artX"_s, (*art)->x());
            sample.insert(u"artY"_s, (*art)->y());
            sample.insert(u"artWidth"_s, (*art)->width());
            sample.insert(u"artHeight"_s, (*art)->height());
        }
    }
    samples.append(sample);
}

// Starts the current transition with its input; false when the run ended or
// when what it clicks is not made yet (the next step tries again).
bool InteractionRun::begin()
{
    samples = QJsonArray();
    transitionClock.restart();
    sampling = true;
    bool delivered = false;
    switch (transition % 3) {
    case 0: {
        const QVariantList instances = plainProperty(root, "instances").toList();
        if (instances.size() < 3) {
            end(u"Three authored instances required"_s);
            return false;
        }
        targetId = instances.at(transition / 3 + 1).toMap().value(u"id"_s).toString();
        // The list's first cards are made a pass after its answer: wait for the slot.
        QQuickItem *slot = findByName(window, "instance-slot-"_L1 + targetId);
        if (!slot) {
            sampling = false;
            return false;
        }
        delivered = clickItem(window, slot);
        break;
    }
    case 1:
        delivered = clickItem(window, findByName(window, "instance-manage-"_L1 + targetId));
        break;
    default:
        delivered = invokeFunction(root, "returnToLibrary").called;
        break;
    }
    if (!delivered) {
        end(u"Library input unavailable"_s);
        return false;
    }
    inputDispatchMs = clockMs(transitionClock);
    return true;
}

void InteractionRun::accept()
{
    sampling = false;
    const LibraryLayout::FrameGaps gaps = LibraryLayout::frameGaps(samples);
    actions.append(QJsonObject{
        {u"action"_s, kind()},
        {u"instance"_s, targetId},
        {u"inputDispatchMs"_s, inputDispatchMs},
        {u"firstFrameMs"_s, samples.isEmpty() ? 0.0 : samples.first()[u"atMs"_s].toDouble()},
        {u"frameGapP95Ms"_s, gaps.p95},
        {u"frameGapMaxMs"_s, gaps.max},
        {u"settledMs"_s, transitionClock.elapsed()},
        {u"frames"_s, samples},
    });
    ++transition;
}

void InteractionRun::step()
{
    if (!root || !window)
        return;
    if (root->property("settingsReady").toBool() != true || root->property("pendingEntrances").toInt() != 0)
        return;
    if (transition >= kTransitions)
        return end({});
    // The settings arrive before the library's list: an empty list is no answer yet.
    if (!sampling && plainProperty(root, "instances").toList().isEmpty())
        return;
    if (!sampling && !begin())
        return;
    if (transitionClock.elapsed() > kTransitionDeadlineMs)
        return end(u"Library transition deadline"_s);
    if (transitionClock.elapsed() < kMinimumMs)
        return;
    if (QQuickItem *handoff = findByName(window, u"instance-handoff"_s); handoff && handoff->property("active").toBool())
        return;
    const bool detail = root->property("detail").toBool();
    if (detail != (kind() == u"manage"_s))
        return end(u"Wrong library destination"_s);
    const QVariantMap current = plainProperty(root, "current").toMap();
    if (current.value(u"id"_s).toString() != targetId)
        return end(u"Instance selection changed"_s);
    accept();
}
} // namespace

namespace LibraryLayout {

FrameGaps frameGaps(const QJsonArray &samples)
{
    QList<double> gaps;
    double previous = 0;
    for (const QJsonValue &value : samples) {
        const QJsonObject sample = value.toObject();
        if (!sample.value("animated"_L1).toBool()) {
            previous = 0;
            continue;
        }
        const double at = sample.value("atMs"_L1).toDouble();
        if (previous > 0)
            gaps.append(at - previous);
        previous = at;
    }
    FrameGaps figures;
    if (gaps.isEmpty())
        return figures;
    std::sort(gaps.begin(), gaps.end());
    const qsizetype n = gaps.size();
    // floor(0.95 n) in whole numbers: no rounding of 0.95 creeps in.
    figures.p95 = gaps.at(std::min<qsizetype>(95 * n / 100, n - 1));
    figures.max = gaps.last();
    return figures;
}

} // namespace LibraryLayout

void checkLibraryInteraction(const SelfCheckContext &context)
{
    auto run = std::make_shared<InteractionRun>();
    run->name = u"checkLibraryInteraction"_s;
    const int interval = run->declare(u"--audit-library-interaction");
    run->boundary = kBoundary;
    run->ending = Ending::D;
    run->reportKeys = ReportPassed | ReportError | ReportBoundary;
    // Each transition has its own deadline; the driver bounds the whole run.
    run->deadlineMs = 0;
    StartOptions options;
    options.intervalMs = interval;
    options.resize = true;
    options.frames = true;
    start(run, context, options);
}
