#include "assistantchecks.h"

#include "checkhelpers.h"
#include "content/contentrun.h"
#include "profilefiles.h"

#include <QFileInfo>
#include <QMetaObject>

using namespace Qt::StringLiterals;

namespace {
const QString kReason = u"Native log-action check"_s;

class LogActionsRun : public ContentRun
{
public:
    QVariantMap instance;
    QString filename;
    QPointer<QObject> confirmation;
    QString modsFolder; // canonical, under the profile

    void step() override;
    QString deadlineMessage() const override { return phasePlaced(deadlineText, phase); }
    void addReportFields(QJsonObject &report) const override
    {
        report.insert(u"instanceId"_s, instance.value(u"id"_s).toString());
        report.insert(u"filename"_s, filename);
    }

private:
    QString disabledName() const { return filename + u".disabled"_s; }
    bool onDisk(const QString &name) const { return QFileInfo::exists(modsFolder + u'/' + name); }
    // The row of `files` with that name, or an empty map.
    QVariantMap fileRow(const QString &name) const
    {
        for (const QVariant &row : plainProperty(root, "files").toList()) {
            const QVariantMap map = row.toMap();
            if (map.value(u"filename"_s).toString() == name)
                return map;
        }
        return {};
    }
    bool ask(const QString &operation, const QString &name)
    {
        const QVariantMap change{{u"operation"_s, operation}, {u"filename"_s, name}, {u"reason"_s, kReason}};
        return invokeFunction(root, "logModAction", {instance, change}).called;
    }
    void confirm();
};

void LogActionsRun::confirm()
{
    if (!confirmation || !confirmation->property("opened").toBool())
        return;
    const QVariantMap shown = plainProperty(root, "logChange").toMap();
    if (shown.value(u"instance"_s).toMap().value(u"id"_s).toString() != instance.value(u"id"_s).toString())
        return end(u"Confirmation lost its instance"_s);
    if (!QMetaObject::invokeMethod(confirmation, "confirmed"))
        return end(u"Confirmation handler missing"_s);
    ++phase;
}

void LogActionsRun::step()
{
    if (!root)
        return end(u"Missing native confirmation or copied mod"_s);
    switch (phase) {
    case 0: {
        if (!root->property("captureDone").toBool())
            return;
        confirmation = root->findChild<QObject *>(u"log-change-confirmation"_s);
        instance = plainProperty(root, "current").toMap();
        for (const QVariant &row : plainProperty(root, "files").toList()) {
            const QVariantMap map = row.toMap();
            if (map.value(u"kind"_s).toString() == "mod"_L1 && map.value(u"enabled"_s).toBool()) {
                filename = map.value(u"filename"_s).toString();
                break;
            }
        }
        if (!confirmation || instance.isEmpty() || filename.isEmpty())
            return end(u"Missing native confirmation or copied mod"_s);
        // Both names come from store data: each must stay one component
        // under the profile before the check looks at the disk.
        const QString id = instance.value(u"id"_s).toString();
        modsFolder = profileFile(profile, {u"instances"_s, id, u"game"_s, u"mods"_s});
        if (modsFolder.isEmpty() || profileFile(profile, {u"instances"_s, id, u"game"_s, u"mods"_s, disabledName()}).isEmpty())
            return end(u"Unsafe instance id or file name"_s);
        if (!ask(u"disable"_s, filename))
            return end(u"Log action method missing"_s);
        phase = 1;
        return;
    }
    case 1:
    case 3:
        return confirm();
    case 2:
        if (onDisk(filename) || !onDisk(disabledName()))
            return;
        if (const QVariantMap row = fileRow(disabledName());
            row.isEmpty() || row.value(u"enabled"_s).toBool() || confirmation->property("visible").toBool())
            return;
        ask(u"remove"_s, disabledName());
        phase = 3;
        return;
    case 4:
        if (onDisk(disabledName()) || !fileRow(disabledName()).isEmpty())
            return;
        return end(QString());
    default:
        return;
    }
}
} // namespace

void checkLogActions(const SelfCheckContext &context)
{
    auto run = std::make_shared<LogActionsRun>();
    run->name = u"checkLogActions"_s;
    const int interval = run->declare(u"--check-log-actions");
    run->ending = Ending::B;
    run->reportKeys = ReportPassed | ReportError | ReportPhase | ReportElapsed | ReportBoundary;
    run->deadlineText = u"Log action timeout in phase %1"_s;
    run->boundary = u"The interface's real action and confirmation handlers with the core's file "
                    "disable and delete, on an isolated copied instance; the actions are invoked "
                    "programmatically; no provider request and no physical input are involved."_s;
    start(run, context, {.intervalMs = interval});
}
