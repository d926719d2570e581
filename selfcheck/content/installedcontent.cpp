#include "contentchecks.h"

#include "checkhelpers.h"
#include "contentrun.h"
#include "synthinput.h"

#include <QQuickWindow>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
class InstalledContentRun : public ContentRun
{
public:
    int initialCount = 0;
    QString deletedFilename;
    QStringList deletedFilenames;

    void step() override;
    QString deadlineMessage() const override;
    void addReportFields(QJsonObject &report) const override
    {
        report.insert(u"initialCount"_s, initialCount);
        report.insert(u"deletedFilename"_s, deletedFilename);
        report.insert(u"deletedFilenames"_s, QJsonArray::fromStringList(deletedFilenames));
    }

private:
    QObject *confirmation() const { return root ? root->findChild<QObject *>(u"files-confirm-delete"_s) : nullptr; }
    bool click(const QString &name) { return clickItem(window, findByName(window, name)); }
    // Waits for the confirmation to be shown and at rest, then presses one of its buttons.
    void answerConfirmation(const QString &button);
};

QString InstalledContentRun::deadlineMessage() const
{
    QObject *dialog = confirmation();
    return deadlineText + (dialog ? jsonLiteral(plainProperty(dialog, "targets")) : u"missing"_s);
}

bool enabled(const QVariant &file)
{
    return file.toMap().value(u"enabled"_s).toBool();
}

QString filename(const QVariant &file)
{
    return file.toMap().value(u"filename"_s).toString();
}

void InstalledContentRun::answerConfirmation(const QString &button)
{
    QObject *dialog = confirmation();
    if (!dialog || !dialog->property("opened").toBool() || dialog->property("presenting").toBool())
        return;
    saveShot(*this, u"content-delete-confirm.png"_s);
    if (!click(button))
        return end(u"Confirmation action unreachable"_s);
    ++phase;
}

void InstalledContentRun::step()
{
    if (!root || !window)
        return end(u"Installed-content window missing"_s);
    const QVariantList files = plainProperty(root, "files").toList();
    if (!root->property("captureDone").toBool() || root->property("busy").toBool() || root->property("pendingEntrances").toInt() > 0)
        return;
    const bool selectionEmpty = plainProperty(root, "selection").toList().isEmpty();
    QObject *dialog = confirmation();
    const bool confirmationClosed = !dialog || !dialog->property("visible").toBool();

    switch (phase) {
    case 0:
        initialCount = int(files.size());
        if (initialCount < 2)
            return end(u"At least two real mods required"_s);
        saveShot(*this, u"content-list.png"_s);
        if (!click(u"files-select-all"_s) || !click(u"files-disable"_s))
            return end(u"Bulk disable unreachable"_s);
        phase = 1;
        return;
    case 1:
        if (files.size() != initialCount || std::any_of(files.cbegin(), files.cend(), enabled) || !selectionEmpty)
            return;
        saveShot(*this, u"content-disabled.png"_s);
        if (!click(u"files-select-all"_s) || !click(u"files-enable"_s))
            return end(u"Bulk enable unreachable"_s);
        phase = 2;
        return;
    case 2:
        if (!std::all_of(files.cbegin(), files.cend(), enabled) || !selectionEmpty)
            return;
        deletedFilename = filename(files.at(0));
        deletedFilenames = {deletedFilename, filename(files.at(1))};
        if (!click("file-selection-"_L1 + deletedFilenames.at(0)) || !click("file-selection-"_L1 + deletedFilenames.at(1))
            || !click(u"files-delete"_s))
            return end(u"Selected deletion unreachable"_s);
        phase = 3;
        return;
    case 3:
        return answerConfirmation(u"confirmation-cancel"_s);
    case 4:
        if (!confirmationClosed)
            return;
        if (files.size() != initialCount)
            return end(u"Cancel deleted a file"_s);
        if (!click(u"files-delete"_s))
            return end(u"Delete retry unreachable"_s);
        phase = 5;
        return;
    case 5:
        return answerConfirmation(u"confirmation-accept"_s);
    case 6:
        if (!confirmationClosed || files.size() != initialCount - deletedFilenames.size())
            return;
        for (const QVariant &file : files) {
            if (deletedFilenames.contains(filename(file)))
                return end(u"Deleted row retained"_s);
        }
        saveShot(*this, u"content-deleted.png"_s);
        end(QString());
        return;
    default:
        return;
    }
}
} // namespace

void checkInstalledContent(const SelfCheckContext &context)
{
    auto run = std::make_shared<InstalledContentRun>();
    run->name = u"checkInstalledContent"_s;
    const int interval = run->declare(u"--check-installed-content");
    run->ending = Ending::B;
    run->reportKeys = ReportPassed | ReportError | ReportPhase | ReportElapsed | ReportBoundary;
    run->deadlineText = u"Installed-content deadline; confirm targets="_s;
    run->boundary = u"Native window events of Qt select, disable, enable, cancel the deletion and "
                    "confirm the deletion through the real core, in an isolated copy of verified "
                    "downloaded mods; no operating-system input, no game process and no claim about "
                    "frame pacing."_s;
    start(run, context, {.intervalMs = interval});
}
