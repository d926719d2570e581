#include "assistantchecks.h"

#include "checkhelpers.h"
#include "content/contentrun.h"
#include "profilefiles.h"
#include "synthinput.h"

#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace {
constexpr auto kProject = "AANobbMI"_L1;

QString textOf(const QVariantMap &map, const char *key)
{
    return map.value(QLatin1StringView(key)).toString();
}

bool listsValue(const QVariant &list, const QString &value)
{
    for (const QVariant &entry : list.toList()) {
        if (entry.toString() == value)
            return true;
    }
    return false;
}

class LogVersionRun : public ContentRun
{
public:
    QVariantMap instance;
    QVariantMap file;
    QVariantMap change;
    QString selectedVersion;
    QPointer<QObject> assistant;
    QPointer<QObject> logResult;
    QPointer<QObject> picker;
    QPointer<QObject> run;

    void step() override;
    QString deadlineMessage() const override { return u"Log-version timeout at phase %1"_s.arg(phase); }
    // The fixed sentence only when Modrinth served the versions and the replacement.
    QString boundaryText() const override
    {
        if (answers.servedOnlyBy(AnswerSources::Kind::Catalogue, {AnswerSources::Modrinth}))
            return boundary;
        return u"The run covers hit testing of the log result's action button, the hand-over to the "
               "modal version dialog, its install button, the real replacement through the core, and "
               "the refresh of the interface in a copied instance; %1, so no public Modrinth "
               "replacement is claimed; the AI recommendation is authored by the check and the mouse "
               "events are synthetic; no operating-system input, no provider billing and no game "
               "launch are involved."_s.arg(answers.clause());
    }
    void addReportFields(QJsonObject &report) const override
    {
        report.insert(u"instanceId"_s, textOf(instance, "id"));
        report.insert(u"projectId"_s, textOf(file, "projectId"));
        report.insert(u"from"_s, textOf(file, "versionId"));
        report.insert(u"to"_s, selectedVersion);
        report.insert(u"oldFilename"_s, textOf(file, "filename"));
    }

private:
    void prepare();
    void author();
    void clickAction();
    void judgePicker();
    void install();
    void verify();
    QString modsPath(QString *refusal) const
    {
        return profileFile(profile, {u"instances"_s, textOf(instance, "id"), u"game"_s, u"mods"_s, textOf(file, "filename")},
                           refusal);
    }
};

void LogVersionRun::step()
{
    switch (phase) {
    case 0:
        return prepare();
    case 1:
        return author();
    case 10:
        if (!logResult && assistant)
            logResult = assistant->findChild<QObject *>(u"ai-log-result"_s);
        if (!flagOf(logResult, "retained") || !flagOf(logResult, "settled") || !flagOf(logResult, "visible")
            || !flagOf(logResult, "enabled"))
            return;
        invokeFunction(assistant, "scrollLogEvidence");
        phase = 11;
        return;
    case 11:
        return clickAction();
    case 2:
        return judgePicker();
    case 3:
        return install();
    case 4:
        return verify();
    default:
        return;
    }
}

void LogVersionRun::prepare()
{
    if (!flagOf(root, "captureDone"))
        return;
    instance = plainProperty(root, "current").toMap();
    for (const QVariant &row : plainProperty(root, "files").toList()) {
        if (row.toMap().value(u"projectId"_s).toString() == kProject) {
            file = row.toMap();
            break;
        }
    }
    // The assistant and the version dialog are made on first use; with a
    // Sodium row present both are wanted, so they are made here.
    if (!instance.isEmpty() && !file.isEmpty()) {
        invokeFunction(root, "ensureAssistant");
        invokeFunction(root, "ensureModVersionPicker");
    }
    assistant = root->findChild<QObject *>(u"ai-assistant"_s);
    picker = root->findChild<QObject *>(u"mod-version-picker"_s);
    logResult = root->findChild<QObject *>(u"ai-log-result"_s);
    run = assistant ? assistant->findChild<QObject *>(u"ai-run"_s) : nullptr;
    if (instance.isEmpty() || file.isEmpty() || !assistant || !picker || !logResult || !run)
        return end(u"Missing copied Sodium or native AI/version controls"_s);
    QString refusal;
    if (modsPath(&refusal).isEmpty())
        return end(u"Unsafe instance id or file name"_s);
    if (!invokeFunction(assistant, "show", {instance, u"logs"_s}).called)
        return end(u"Cannot show log analysis"_s);
    phase = 1;
}

void LogVersionRun::author()
{
    if (!flagOf(assistant, "opened"))
        return;
    change = {{u"operation"_s, u"update"_s},
              {u"filename"_s, file.value(u"filename"_s)},
              {u"title"_s, file.value(u"title"_s)},
              {u"reason"_s, u"Review a compatible published version"_s}};
    const QVariantMap analysis{{u"summary"_s, u"Review the installed mod version"_s},
                               {u"causes"_s, QVariantList()},
                               {u"steps"_s, QVariantList()},
                               {u"changes"_s, QVariantList{change}}};
    if (run)
        run->setProperty("result", analysis);
    phase = 10;
}

void LogVersionRun::clickAction()
{
    QQuickItem *view = qobject_cast<QQuickItem *>(logResult.data());
    QQuickItem *button = view ? findItem(view, u"log-mod-action"_s) : nullptr;
    phase = 12;
    saveShot(*this, u"qt-log-action.png"_s);
    if (!clickItem(window, button))
        return end(u"Log action button: "_s + clickRefusal(button));
    if (!flagOf(assistant, "applying") && !flagOf(picker, "visible"))
        return end(u"Qt mouse click did not activate the log recommendation"_s);
    phase = 2;
}

void LogVersionRun::judgePicker()
{
    if (!flagOf(picker, "opened") || flagOf(picker, "loading"))
        return;
    const QString error = picker->property("error").toString();
    if (!error.isEmpty())
        return end(error);
    const QVariantMap shownInstance = plainProperty(picker, "instance").toMap();
    const QVariantMap shownFile = plainProperty(picker, "file").toMap();
    if (textOf(shownInstance, "id") != textOf(instance, "id") || textOf(shownFile, "filename") != textOf(file, "filename"))
        return end(u"AI action retargeted the version picker"_s);
    if (flagOf(assistant, "visible"))
        return;
    const QString gameVersion = textOf(instance, "gameVersion");
    const QString loader = textOf(instance, "loader");
    const QString installed = textOf(file, "versionId");
    for (const QVariant &entry : plainProperty(picker, "versions").toList()) {
        const QVariantMap version = entry.toMap();
        if (!listsValue(version.value(u"game_versions"_s), gameVersion) || !listsValue(version.value(u"loaders"_s), loader))
            return end(u"Incompatible version in the picker"_s);
        if (selectedVersion.isEmpty() && textOf(version, "id") != installed && textOf(version, "version_type") == "release"_L1)
            selectedVersion = textOf(version, "id");
    }
    if (selectedVersion.isEmpty())
        return end(u"No other published compatible version"_s);
    picker->setProperty("selected", selectedVersion);
    phase = 3;
    if (window)
        window->update();
}

void LogVersionRun::install()
{
    if (flagOf(picker, "presenting"))
        return;
    QObject *selection = picker ? picker->findChild<QObject *>(u"choice-selection"_s) : nullptr;
    if (!selection || flagOf(selection, "transitioning"))
        return;
    if (!saveShot(*this, u"qt-log-version.png"_s))
        return end(u"Cannot capture AI/version handoff"_s);
    phase = 4;
    auto *content = picker ? qvariant_cast<QQuickItem *>(picker->property("contentItem")) : nullptr;
    QQuickItem *button = content ? findItem(content, u"mod-version-install"_s) : nullptr;
    if (!clickItem(window, button))
        return end(u"Install-version button is disabled or clipped"_s);
}

void LogVersionRun::verify()
{
    const QString error = picker ? picker->property("error").toString() : QString();
    if (!error.isEmpty())
        return end(error);
    if (flagOf(picker, "visible") || flagOf(root, "busy"))
        return;
    int rows = 0;
    bool replaced = false;
    for (const QVariant &entry : plainProperty(root, "files").toList()) {
        const QVariantMap row = entry.toMap();
        if (textOf(row, "projectId") != textOf(file, "projectId"))
            continue;
        ++rows;
        replaced = textOf(row, "versionId") == selectedVersion;
    }
    if (rows != 1 || !replaced)
        return;
    QString refusal;
    const QString old = modsPath(&refusal);
    if (old.isEmpty())
        return end(u"Unsafe instance id or file name"_s);
    if (QFileInfo::exists(old))
        return end(u"Replaced JAR is still installed"_s);
    end(QString());
}
} // namespace

void checkLogVersion(const SelfCheckContext &context)
{
    auto run = std::make_shared<LogVersionRun>();
    run->name = u"checkLogVersion"_s;
    const int interval = run->declare(u"--check-log-version");
    run->ending = Ending::A;
    run->reportKeys = ReportPassed | ReportError | ReportPhase | ReportElapsed | ReportBoundary;
    run->boundary = u"The run covers hit testing of the log result's action button, the hand-over to "
                    "the modal version dialog, its install button, the real replacement through the "
                    "core and Modrinth, and the refresh of the interface in a copied instance; the AI "
                    "recommendation is authored by the check and the mouse events are synthetic; no "
                    "operating-system input, no provider billing and no game launch are involved."_s;
    start(run, context, {.intervalMs = interval, .observeCore = true});
}
