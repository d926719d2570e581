#include "designworkflows.h"

#include "checkhelpers.h"
#include "checkreport.h"
#include "finditem.h"
#include "profilefiles.h"
#include "selfchecktable.h"
#include "synthinput.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace DesignWorkflows {

namespace {
constexpr auto kOption = u"--check-design-workflows";

// Every topic's phases; a topic joins here when it is built.
constexpr std::span<const PhaseRow> (*kTopics[])() = {themePhases, libraryPhases, recoveryPhases};
} // namespace

State::State()
{
    name = u"DesignWorkflows"_s;
    tag = u"QT_DESIGN_CHECK"_s;
    reportName = u"design-workflows.json"_s;
    ending = Ending::C;
    reportKeys = ReportAll;
    deadlineMs = 60000;
    deadlineText = u"Workflow deadline at phase "_s;
    boundary = u"The run used synthetic focus local to the process plus real window-event "
               "pointer and keyboard input for the theme controls and the shortcuts, the "
               "production QML commands for workspace, library, comparison and recovery, and "
               "the real isolated core and file system; it made no operating-system focus or "
               "activation request and no operating-system input, and touched no owner "
               "profile, accounts, network installs or game launch; static captures prove "
               "neither perceived motion nor resource use."_s;
}

QString State::deadlineMessage() const
{
    return phaseAppended(deadlineText, phase);
}

void State::step()
{
    QObject *top = root.data();
    if (!top || !top->property("captureDone").toBool())
        return;
    Step current{*this, top, window.data()};
    current.studio = findObject(top, window ? window->contentItem() : nullptr, u"theme-studio"_s);
    current.file = readProfileSettings(profile);

    Phase phaseRun = phaseFor(phase);
    if (!phaseRun)
        return;
    phaseRun(current);
    // One chained phase at most: the step that ends a topic may start the next.
    if (current.chain && !finished) {
        current.chain = false;
        if (Phase next = phaseFor(phase))
            next(current);
    }
}

Phase phaseFor(int phase)
{
    for (auto topic : kTopics) {
        for (const PhaseRow &row : topic()) {
            if (row.phase == phase)
                return row.run;
        }
    }
    return nullptr;
}

void Step::fail(const QString &message)
{
    // The harness's finish: timer first, failure shot, report, ending C.
    finish(run.shared_from_this(), false, message);
}

void Step::pass()
{
    finish(run.shared_from_this(), true, QString());
}

bool Step::click(const QString &objectName)
{
    return scrollClickByName(window, objectName);
}

QQuickItem *Step::find(const QString &objectName) const
{
    return findByName(window, objectName);
}

void Step::escape()
{
    pressEscape(window);
}

void Step::set(const char *property, const QVariant &value)
{
    root->setProperty(property, value);
}

void Step::shot(QLatin1StringView name)
{
    // Only the run's own pictures reach the profile.
    if (std::find(std::begin(kShots), std::end(kShots), name) != std::end(kShots))
        saveShot(run, name);
}

QVariant Step::rootValue(const char *property) const
{
    return plainProperty(root, property);
}

QString Step::fileText(QLatin1StringView key) const
{
    return file.value(key).toString();
}

QVariantMap Step::draft() const
{
    return plainProperty(studio, "draft").toMap();
}

bool Step::studioVisible() const
{
    return studio && studio->property("visible").toBool();
}

bool Step::studioBusy() const
{
    return studio && studio->property("busy").toBool();
}

bool Step::settingsSaving() const
{
    return root->property("settingsSaving").toBool();
}

QObject *Step::object(const QString &objectName) const
{
    return findObject(root, window ? window->contentItem() : nullptr, objectName);
}

QVariantList Step::instances() const
{
    return rootValue("instances").toList();
}

bool Step::busy() const
{
    return root->property("busy").toBool();
}

QString Step::undoKind() const
{
    return rootValue("undoState").toMap().value(u"kind"_s).toString();
}

bool Step::saveProfileFile(const QString &name, const QByteArray &bytes) const
{
    const QString path = profileFile(run.profile, {name});
    if (path.isEmpty())
        return false;
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

QByteArray Step::readWorldFile() const
{
    return run.worldFile.isEmpty() ? QByteArray() : readFileBytes(run.worldFile);
}

bool Step::writeWorldFile(const QByteArray &bytes) const
{
    return !run.worldFile.isEmpty() && writeFileBytes(run.worldFile, bytes);
}

bool Step::dialogSettled(QObject *dialog) const
{
    return dialog && dialog->property("opened").toBool() && !dialog->property("presenting").toBool()
        && !dialog->property("busy").toBool();
}

bool Step::queueWorkspace(const QString &mode, const QVariantMap &patch)
{
    // No callbacks: the store queues the change behind any pending write.
    return invokeFunction(root, "saveWorkspace", {mode, patch, QVariant(), QVariant()}).called;
}

bool Step::reopenThemeStudio()
{
    auto *page = rootValue("settingsPage").value<QObject *>();
    if (!page)
        return false;
    return invokeFunction(page, "showThemeStudio", {QString()}).called;
}

QString designEntryFor(const QProcessEnvironment &environment)
{
    const SubCheckRow *sub = subCheckFor(kOption, environment);
    return sub ? QString(sub->entry) : QString();
}

std::shared_ptr<State> makeState(const QString &profile)
{
    auto state = std::make_shared<State>();
    state->profile = profile;
    return state;
}

void run(const SelfCheckContext &context)
{
    // A narrower check chosen by the environment runs instead; one not built
    // yet ends the run, never with the broad check in its place.
    if (const SubCheckRow *sub = subCheckFor(kOption, QProcessEnvironment::systemEnvironment())) {
        if (sub->run) {
            sub->run(context);
        } else {
            qCritical().noquote() << "Self-check runner not built:" << sub->entry;
            exitLater(context.window, 2);
        }
        return;
    }
    StartOptions options;
    options.intervalMs = 40;
    start(makeState(context.profileDirectory), context, options);
}

} // namespace DesignWorkflows
