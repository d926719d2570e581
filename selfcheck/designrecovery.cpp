// The design check's comparison and recovery phases: the comparison opens,
// closes and reopens; the recovery dialog shows a history fixture and an
// unreadable history, makes a checkpoint, restores the world while the core
// keeps the displaced copy, and a deleted instance comes back with its world.
#include "designworkflows.h"

#include "checkhelpers.h"
#include "profilefiles.h"
#include "synthinput.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>

using namespace Qt::StringLiterals;

namespace DesignWorkflows {

namespace {
constexpr auto kUnreadable = "unreadable-fixture";
const QByteArray kBefore = "fixture-before";
const QByteArray kAfter = "fixture-after";
} // namespace

QByteArray historyFixtureFor(const QVariantMap &current)
{
    const QJsonObject entry{
        {u"id"_s, u"11111111-1111-4111-8111-000000000099"_s},
        {u"instanceId"_s, current.value(u"id"_s).toString()},
        {u"name"_s, current.value(u"name"_s).toString()},
        {u"kind"_s, u"addon"_s},
        {u"title"_s, u"Sodium fixture"_s},
        {u"savedAt"_s, qint64(1795147200)},
    };
    return QJsonDocument(QJsonObject{{u"version"_s, 1}, {u"entries"_s, QJsonArray{entry}}}).toJson(QJsonDocument::Indented);
}

QString worldFolderFor(const QString &profile, const QString &instanceId)
{
    return profileFile(profile, {u"instances"_s, instanceId, u"game"_s, u"saves"_s, u"DesignCheck"_s});
}

QString displacedWorldFor(const QString &profile, const QString &key)
{
    return profileFile(profile, {u"pack-update-backups"_s, key, u"game"_s, u"saves"_s, u"DesignCheck"_s, u"level.dat"_s});
}

void State::undoFixtures()
{
    if (historyFixture.isEmpty())
        return;
    const QString path = profileFile(profile, {u"library-history.json"_s});
    if (!path.isEmpty() && readFileBytes(path) == kUnreadable)
        writeFileBytes(path, historyFixture);
}

namespace {
bool visible(const QObject *object)
{
    return object && object->property("visible").toBool();
}

QVariantMap current(const Step &step)
{
    return step.rootValue("current").toMap();
}

QVariantList listOf(const QObject *object, const char *name)
{
    return plainProperty(object, name).toList();
}

bool recoveryIdle(const Step &step, const QObject *recovery, const QString &confirmName)
{
    return step.dialogSettled(const_cast<QObject *>(recovery)) && !recovery->property("working").toBool()
        && !recovery->property("loading").toBool() && !visible(step.object(confirmName));
}

void comparison(Step &step)
{
    QObject *dialog = step.object(u"instance-comparison"_s);
    if (!step.dialogSettled(dialog) || dialog->property("loading").toBool())
        return;
    if (!dialog->property("error").toString().isEmpty() || plainProperty(dialog, "result").toMap().isEmpty())
        return step.fail(u"Comparison did not return a result"_s);
    for (const QString &name : {u"comparison-setting-left"_s, u"comparison-setting-right"_s}) {
        const QQuickItem *column = step.find(name);
        if (!column || column->width() < 200)
            return step.fail(u"Comparison value column collapsed"_s);
    }
    const bool first = step.run.phase == 8;
    step.record(first ? u"Comparison opens with real core results"_s : u"Comparison reopens after close"_s);
    if (first)
        step.shot("comparison.png"_L1);
    step.escape();
    step.goTo(first ? 9 : 11);
}

void comparisonReopen(Step &step)
{
    if (visible(step.object(u"instance-comparison"_s)))
        return;
    invokeFunction(step.root, "showComparison");
    step.goTo(10);
}

void historyFixture(Step &step)
{
    if (visible(step.object(u"instance-comparison"_s)))
        return;
    step.run.historyFixture = historyFixtureFor(current(step));
    if (!step.saveProfileFile(u"library-history.json"_s, step.run.historyFixture))
        return step.fail(u"History fixture could not be written"_s);
    if (!invokeFunction(step.root, "showRecovery", {step.rootValue("current")}).called)
        return step.fail(u"Recovery command unavailable"_s);
    step.goTo(12);
}

void recovery(Step &step)
{
    QObject *dialog = step.object(u"instance-recovery"_s);
    if (!step.dialogSettled(dialog) || dialog->property("loading").toBool())
        return;
    if (!dialog->property("error").toString().isEmpty())
        return step.fail(u"Recovery list failed"_s);
    if (!step.run.historyChecked) {
        if (!step.click(u"recovery-recent-tab"_s))
            return step.fail(u"Recent updates tab input unavailable"_s);
        return step.goTo(120);
    }
    step.record(u"Recovery opens through the native UI with the real core"_s);
    step.shot("recovery.png"_L1);
    step.run.targetInstanceId = current(step).value(u"id"_s).toString();
    // The id comes from the core: it names a folder only as one plain component.
    const QString folder = worldFolderFor(step.run.profile, step.run.targetInstanceId);
    step.run.worldFile = folder.isEmpty() ? QString() : folder + u"/level.dat"_s;
    if (folder.isEmpty() || !QDir().mkpath(folder) || !step.writeWorldFile(kBefore) || !step.click(u"recovery-create"_s))
        return step.fail(u"Checkpoint fixture or create input unavailable"_s);
    step.goTo(30);
}

void recentTab(Step &step)
{
    QObject *dialog = step.object(u"instance-recovery"_s);
    if (!step.dialogSettled(dialog) || dialog->property("tab").toString() != "recent"_L1)
        return;
    const QVariantList events = listOf(dialog, "events");
    if (events.size() != 1 || events.first().toMap().value(u"title"_s).toString() != "Sodium fixture"_L1)
        return step.fail(u"Recent update summary was lost"_s);
    step.record(u"Recent updates tab displays a real-core history summary"_s);
    step.shot("recovery-history.png"_L1);
    if (!step.saveProfileFile(u"library-history.json"_s, kUnreadable))
        return step.fail(u"History error fixture unavailable"_s);
    if (!step.click(u"recovery-refresh"_s))
        return step.fail(u"History refresh input unavailable"_s);
    step.goTo(121);
}

void unreadableHistory(Step &step)
{
    QObject *dialog = step.object(u"instance-recovery"_s);
    if (!dialog || dialog->property("loading").toBool())
        return;
    if (!dialog->property("historyError").toBool() || !listOf(dialog, "events").isEmpty())
        return step.fail(u"Unreadable history did not expose its separate error state"_s);
    const QString path = profileFile(step.run.profile, {u"library-history.json"_s});
    if (path.isEmpty() || !QFile::exists(path) || readFileBytes(path) != kUnreadable)
        return step.fail(u"History read replaced the corrupt file"_s);
    step.record(u"History read failure is visible and preserves the unreadable file"_s);
    step.shot("recovery-history-error.png"_L1);
    if (!step.saveProfileFile(u"library-history.json"_s, step.run.historyFixture))
        return step.fail(u"History fixture restore failed"_s);
    if (!step.click(u"recovery-points-tab"_s) || !step.click(u"recovery-refresh"_s))
        return step.fail(u"Restore-point tab return unavailable"_s);
    step.run.historyChecked = true;
    step.goTo(12);
}

void createConfirm(Step &step)
{
    QObject *confirm = step.object(u"recovery-create-confirm"_s);
    if (!step.dialogSettled(confirm))
        return;
    if (!acceptConfirmation(step.window, confirm))
        return step.fail(u"Checkpoint confirmation input unavailable"_s);
    step.goTo(31);
}

void checkpointMade(Step &step)
{
    QObject *dialog = step.object(u"instance-recovery"_s);
    if (!recoveryIdle(step, dialog, u"recovery-create-confirm"_s))
        return;
    if (listOf(dialog, "entries").isEmpty() || !dialog->property("error").toString().isEmpty())
        return step.fail(u"Checkpoint creation failed"_s);
    step.record(u"Checkpoint created through both confirmation controls"_s);
    if (!step.writeWorldFile(kAfter) || !step.click(u"recovery-restore"_s))
        return step.fail(u"Restore fixture or input unavailable"_s);
    step.goTo(32);
}

void restoreConfirm(Step &step)
{
    QObject *confirm = step.object(u"recovery-restore-confirm"_s);
    if (!step.dialogSettled(confirm))
        return;
    step.shot("restore-confirmation.png"_L1);
    if (!acceptConfirmation(step.window, confirm))
        return step.fail(u"Restore confirmation input unavailable"_s);
    step.goTo(33);
}

void restored(Step &step)
{
    QObject *dialog = step.object(u"instance-recovery"_s);
    if (!recoveryIdle(step, dialog, u"recovery-restore-confirm"_s))
        return;
    bool displaced = false;
    for (const QVariant &value : listOf(dialog, "entries")) {
        const QVariantMap entry = value.toMap();
        if (entry.value(u"kind"_s).toString() != "checkpoint"_L1)
            continue;
        // Keys come from the core: one plain folder name, or skipped.
        const QString path = displacedWorldFor(step.run.profile, entry.value(u"key"_s).toString());
        if (!path.isEmpty() && QFile::exists(path) && readFileBytes(path) == kAfter)
            displaced = true;
    }
    if (step.readWorldFile() != kBefore || !displaced)
        return step.fail(u"Restore lost the world or its displaced copy"_s);
    step.record(u"Native restore returns world bytes and retains the displaced instance"_s);
    step.shot("recovery-restored.png"_L1);
    step.escape();
    step.goTo(34);
}

void recoveryClosed(Step &step)
{
    if (visible(step.object(u"instance-recovery"_s)))
        return;
    step.record(u"Topmost Escape closes recovery"_s);
    invokeFunction(step.root, "removeInstance", {step.rootValue("current")});
    step.goTo(35);
}

void deletionUndo(Step &step)
{
    if (step.busy())
        return;
    if (step.undoKind() != "deleted"_L1)
        return step.fail(u"Deletion did not expose undo"_s);
    if (!step.click(u"library-undo"_s))
        return;
    step.record(u"Deletion offers a working native undo control"_s);
    step.goTo(36);
}

void deletionUndone(Step &step)
{
    if (step.busy() || !step.rootValue("undoState").toMap().isEmpty())
        return;
    bool back = false;
    for (const QVariant &instance : step.instances())
        back = back || instance.toMap().value(u"id"_s).toString() == step.run.targetInstanceId;
    if (!back)
        return;
    if (step.readWorldFile() != kBefore)
        return step.fail(u"Delete undo lost world contents"_s);
    step.record(u"Delete undo restores the instance and its world"_s);
    step.set("view", u"settings"_s);
    step.goTo(20);
}

constexpr PhaseRow kPhases[] = {
    {8, comparison},  {9, comparisonReopen},    {10, comparison},    {11, historyFixture}, {12, recovery},
    {120, recentTab}, {121, unreadableHistory}, {30, createConfirm}, {31, checkpointMade}, {32, restoreConfirm},
    {33, restored},   {34, recoveryClosed},     {35, deletionUndo},  {36, deletionUndone},
};
} // namespace

std::span<const PhaseRow> recoveryPhases()
{
    return kPhases;
}

} // namespace DesignWorkflows
