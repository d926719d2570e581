#include "contentchecks.h"

#include "checkhelpers.h"
#include "contentrun.h"
#include "profilefiles.h"
#include "synthinput.h"

#include <QFile>
#include <QFileInfo>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace {
// Fixed names under the profile; nothing outside decides them.
const QStringList kDescriptor = {u"sources"_s, u"Vanilla"_s, u"mmc-pack.json"_s};
const QStringList kHeld = {u"sources"_s, u"Vanilla"_s, u"mmc-pack-held.json"_s};

class InstanceImportRun : public ContentRun
{
public:
    bool descriptorHeld = false;

    void step() override;
    // Every ending, failed ones included, gives the descriptor back, so the
    // fixture stays whole for the next run.
    void putDescriptorBack()
    {
        if (!descriptorHeld)
            return;
        const QString held = profileFile(profile, kHeld);
        const QString descriptor = profileFile(profile, kDescriptor);
        if (!held.isEmpty() && !descriptor.isEmpty() && !QFileInfo::exists(descriptor) && QFile::rename(held, descriptor))
            descriptorHeld = false;
    }
    void undoFixtures() override { putDescriptorBack(); }

private:
    void returned()
    {
        shot(u"import-returned.png"_s);
        end(QString());
    }
    bool click(const QString &name) { return clickItem(window, findByName(window, name)); }
    void shot(const QString &name) { saveShot(*this, name); }
};

int listSize(const QObject *object, const char *name)
{
    return int(plainProperty(object, name).toList().size());
}

void InstanceImportRun::step()
{
    if (!root || !window)
        return end(u"Import window missing"_s);
    QObject *dialog = root->findChild<QObject *>(u"instance-import"_s);
    if (!dialog) {
        // The store unloads a dialog as soon as it has closed while idle, so
        // after the retry a dialog that is gone has closed: it stays open with
        // its error when an import fails.
        if (phase == 3)
            returned();
        return;
    }
    const bool busy = dialog->property("busy").toBool();
    const QString error = dialog->property("error").toString();

    switch (phase) {
    case 0:
        if (root->property("settingsReady").toBool() && !dialog->property("visible").toBool()
            && !dialog->property("scanning").toBool())
            invokeFunction(dialog, "open");
        if (!root->property("captureDone").toBool() || dialog->property("presenting").toBool()
            || dialog->property("scanning").toBool())
            return;
        if (listSize(dialog, "candidates") != 2)
            return end(u"Expected both Prism directories"_s);
        shot(u"import-list.png"_s);
        if (!click(u"instance-import-select-all"_s))
            return end(u"Select all unreachable"_s);
        phase = 1;
        return;
    case 1: {
        if (listSize(dialog, "selected") != 2)
            return end(u"Select all failed"_s);
        shot(u"import-selected.png"_s);
        const QString descriptor = profileFile(profile, kDescriptor);
        const QString held = profileFile(profile, kHeld);
        if (descriptor.isEmpty() || held.isEmpty() || !QFile::rename(descriptor, held))
            return end(u"Cannot isolate failure fixture"_s);
        descriptorHeld = true;
        if (!click(u"instance-import-copy"_s))
            return end(u"Import action unreachable"_s);
        phase = 2;
        return;
    }
    case 2:
        if (busy)
            return;
        if (error.isEmpty() || dialog->property("completed").toInt() != 1 || listSize(dialog, "selected") != 1)
            return end(u"Partial failure did not retain only unfinished selection: "_s + error);
        shot(u"import-partial-error.png"_s);
        putDescriptorBack();
        if (descriptorHeld)
            return end(u"Cannot restore source fixture"_s);
        if (!click(u"instance-import-copy"_s))
            return end(u"Import retry unreachable"_s);
        phase = 3;
        return;
    case 3:
        if (busy || dialog->property("visible").toBool())
            return;
        if (!error.isEmpty())
            return end(error);
        returned();
        return;
    default:
        return;
    }
}
} // namespace

void checkInstanceImport(const SelfCheckContext &context)
{
    auto run = std::make_shared<InstanceImportRun>();
    run->name = u"checkInstanceImport"_s;
    const int interval = run->declare(u"--check-instance-import");
    run->ending = Ending::B;
    run->reportKeys = ReportPassed | ReportError | ReportPhase | ReportElapsed | ReportBoundary;
    run->deadlineText = u"Import deadline"_s;
    run->boundary = u"Native window events select and import two authored Prism directories through "
                    "the real core; one source descriptor is withheld for a while to exercise partial "
                    "failure and retry; no operating-system input, credentials or game launch are "
                    "involved."_s;
    start(run, context, {.intervalMs = interval});
}
