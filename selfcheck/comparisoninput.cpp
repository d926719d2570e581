// Errors that stay inside their regions: an authored theme error leaves the
// studio's footer reachable, and a very long comparison error stays whole in
// a bounded notice until a pointer refresh brings the real result back.
#include "designworkflows.h"
#include "ownedrun.h"

#include "checkframe.h"
#include "checkhelpers.h"
#include "checkreport.h"
#include "finditem.h"
#include "selfchecktable.h"
#include "synthinput.h"

#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace DesignWorkflows {

QString comparisonLongError()
{
    return u"Could not read the selected instance.\n"_s.repeated(200);
}

namespace {
constexpr qreal kErrorRegion = 153;

class ComparisonRun : public OwnedRun
{
public:
    ComparisonRun()
    {
        name = u"checkComparisonInput"_s;
        reportName = u"design-workflows.json"_s;
        ending = Ending::C;
        reportKeys = ReportAll;
        deadlineMs = 15000;
        deadlineText = u"Comparison deadline at phase "_s;
        boundary = u"An isolated run with the actual Qt interface and the core's comparison result, an "
                   "authored long error, native pointer refresh and close and a real-core refresh; no "
                   "operating-system focus or input, owner profile, game or network installation. The "
                   "authored error does not establish a real storage failure, and callback "
                   "cancellation and races are proven by separate QML tests."_s;
    }

    QString longError;

    QString deadlineMessage() const override { return phaseAppended(deadlineText, phase); }
    void step() override;

    QQuickItem *find(const QString &objectName) const { return findByName(window, objectName); }
    void shot(const QString &file) { saveShot(*this, file); }
    void next(int to) { phase = to; }
};

bool dialogOpened(const QObject *dialog)
{
    return dialog && dialog->property("opened").toBool() && !dialog->property("presenting").toBool();
}

bool shownAtLeastOnePixel(const QQuickItem *item)
{
    return item && item->isVisible() && item->height() >= 1;
}

bool hasResult(const QObject *dialog)
{
    return dialog->property("error").toString().isEmpty() && !plainProperty(dialog, "result").toMap().isEmpty();
}

void ComparisonRun::step()
{
    QObject *top = root.data();
    if (!top || !top->property("captureDone").toBool())
        return;
    QQuickItem *content = window ? window->contentItem() : nullptr;
    QObject *studio = findObject(top, content, u"theme-studio"_s);
    QObject *comparison = findObject(top, content, u"instance-comparison"_s);

    switch (phase) {
    case 0:
        if (!dialogOpened(studio))
            return;
        studio->setProperty("error", u"Could not save settings."_s);
        return next(10);
    case 10: {
        QQuickItem *notice = find(u"theme-error"_s);
        if (!shownAtLeastOnePixel(notice))
            return;
        if (notice->height() > kErrorRegion)
            return fail(u"Theme error exceeded its region"_s);
        shot(u"theme-save-error.png"_s);
        checks.append(u"Authored theme error leaves the footer reachable"_s);
        if (!scrollAndClick(window, find(u"theme-cancel"_s), 190))
            return fail(u"Theme exit unavailable"_s);
        return next(1);
    }
    case 1: {
        if (studio && studio->property("visible").toBool())
            return;
        const QVariantList instances = plainProperty(top, "instances").toList();
        if (instances.size() < 2)
            return fail(u"Two authored instances required"_s);
        top->setProperty("librarySelection",
                         QVariantList{instances.at(0).toMap().value(u"id"_s), instances.at(1).toMap().value(u"id"_s)});
        if (!invokeFunction(top, "showComparison").called)
            return fail(u"Comparison command unavailable"_s);
        return next(2);
    }
    case 2:
        if (!dialogOpened(comparison) || comparison->property("loading").toBool())
            return;
        if (!hasResult(comparison))
            return fail(u"Real comparison result missing"_s);
        checks.append(u"Real-core comparison opens"_s);
        longError = comparisonLongError();
        comparison->setProperty("result", QVariant());
        comparison->setProperty("error", longError);
        return next(3);
    case 3: {
        QQuickItem *notice = find(u"comparison-error"_s);
        if (!shownAtLeastOnePixel(notice))
            return;
        if (notice->height() > kErrorRegion || comparison->property("error").toString() != longError)
            return fail(u"Comparison error lost text or exceeded its region"_s);
        shot(u"comparison-long-error.png"_s);
        checks.append(u"Full authored error retained in bounded native region"_s);
        if (!scrollAndClick(window, find(u"comparison-refresh"_s), 190))
            return fail(u"Refresh input unavailable"_s);
        return next(4);
    }
    case 4: {
        if (!comparison || comparison->property("loading").toBool())
            return;
        if (!hasResult(comparison))
            return fail(u"Refresh did not recover comparison"_s);
        checks.append(u"Pointer refresh returns real-core result and clears error"_s);
        shot(u"comparison-refresh.png"_s);
        auto *dialogContent = comparison->property("contentItem").value<QQuickItem *>();
        if (!clickItem(window, findItem(dialogContent, u"dialog-close"_s)))
            return fail(u"Comparison close input unavailable"_s);
        return next(5);
    }
    case 5:
        if (comparison && comparison->property("visible").toBool())
            return;
        checks.append(u"Pointer close returns to the retained page"_s);
        pass();
        return;
    default:
        return;
    }
}
} // namespace

void checkComparisonInput(const SelfCheckContext &context)
{
    auto run = std::make_shared<ComparisonRun>();
    StartOptions options;
    options.intervalMs = 40;
    start(run, context, options);
}

} // namespace DesignWorkflows
