#include "libraryinput.h"

#include "checkhelpers.h"
#include "checkreport.h"
#include "finditem.h"
#include "profilefiles.h"
#include "selfchecktable.h"
#include "synthinput.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>
#include <QSet>
#include <QtMath>

#include <deque>

using namespace Qt::StringLiterals;

namespace LibraryInput {

const char *const kBlockKeys[5] = {"shortcuts", "quickLaunch", "profile", "changelog", "sidebar"};

namespace {
constexpr QStringView kOption = u"--check-library-input";
constexpr qint64 kReceiptLimit = 1024 * 1024;

const QString kWorkspaceBoundary = u"Exercises the real isolated interface and core workspace "
                                   "settings with native keyboard and pointer input, durable writes and an optional reopen in a "
                                   "separate process; focus is process-local only; there is no operating-system focus or input, "
                                   "no owner profile, clipboard, game or network installation; the save-failure callbacks have "
                                   "separate evidence in the interface's unit tests."_s;
const QString kLibraryBoundary = u"Exercises the real isolated interface and core with synthetic "
                                 "process-local focus and window pointer and keyboard events over an authored library of "
                                 "twelve instances, the native choices, Alt+Down and a real card drag and drop with undo; "
                                 "there is no operating-system input or focus request, owner profile, game or network "
                                 "installation; captures disturb the frame cadence and establish no perceived frame rate."_s;

// Tolerances hold at their bound: 24.05 - 24 is a hair above 0.05 in doubles.
bool within(qreal a, qreal b, qreal tolerance)
{
    return qAbs(a - b) <= tolerance + 1e-9;
}

// The phases that run before the editor exists or do not touch it.
bool passesBusyGate(int phase)
{
    switch (phase) {
    case 20:
    case 30:
    case 40:
    case 48:
    case 50:
    case 51:
    case 60:
    case 61:
    case 62:
        return false;
    default:
        return true;
    }
}

struct Toggle
{
    QQuickItem *indicator = nullptr;
    QQuickItem *knob = nullptr;
    QObject *spring = nullptr;
};

Toggle toggleFor(QQuickWindow *window, const char *key)
{
    Toggle toggle;
    QQuickItem *block = findByName(window, "workspace-block-"_L1 + QLatin1StringView(key));
    toggle.indicator = findItem(block, u"toggle-indicator"_s);
    if (!toggle.indicator)
        return toggle;
    toggle.knob = findItem(toggle.indicator, u"toggle-knob"_s);
    toggle.spring = findObjectDeep(toggle.indicator, u"toggle-position"_s);
    return toggle;
}
} // namespace

Variant variantFor(const QString &value)
{
    Variant variant;
    variant.workspaceRun = !value.isEmpty();
    variant.reopenRun = value.startsWith("resume"_L1);
    variant.persistRun = value == "vyn-persist"_L1;
    if (value == "resume-vyn"_L1)
        variant.firstPhase = 51;
    else if (value == "vyn"_L1 || value == "vyn-persist"_L1)
        variant.firstPhase = 60;
    else if (variant.reopenRun)
        variant.firstPhase = 30;
    else if (variant.workspaceRun)
        variant.firstPhase = 20;
    return variant;
}

Dispatch dispatchFor(const QProcessEnvironment &env)
{
    Dispatch dispatch;
    dispatch.row = subCheckFor(kOption, env);
    if (!dispatch.row)
        return dispatch;
    for (const char *variable : dispatch.row->variables) {
        if (variable && env.contains(QLatin1StringView(variable))) {
            dispatch.variable = QString::fromLatin1(variable);
            break;
        }
    }
    return dispatch;
}

Receipt readReceipt(const QString &path)
{
    Receipt receipt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return receipt;
    receipt.opened = true;
    const QByteArray bytes = file.read(kReceiptLimit + 1);
    if (bytes.size() > kReceiptLimit)
        return receipt;
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    const QJsonValue pid = object.value("processId"_L1);
    if (pid.isDouble())
        receipt.processId = pid.toInteger();
    receipt.vynBefore = object.value("vynBefore"_L1).toObject();
    receipt.minecraftBefore = object.value("minecraftBefore"_L1).toObject();
    receipt.vynPersistence = object.value("vynPersistence"_L1).toBool(false);
    return receipt;
}

bool libraryGridAligned(QQuickWindow *window, const QVariantList &ids)
{
    QQuickItem *grid = findByName(window, u"library-grid"_s);
    if (!grid)
        return false;
    const int columns = grid->property("columns").toInt();
    if (columns <= 0)
        return false;
    const qreal columnSpacing = grid->property("columnSpacing").toReal();
    const qreal rowSpacing = grid->property("rowSpacing").toReal();
    for (qsizetype i = 0; i < ids.size(); ++i) {
        QQuickItem *card = findByName(window, "instance-slot-"_L1 + ids.at(i).toString());
        if (!card)
            return false;
        const qreal x = (columnSpacing + card->width()) * (i % columns);
        const qreal y = (rowSpacing + card->height()) * (i / columns);
        if (!within(card->x(), x, 1) || !within(card->y(), y, 1))
            return false;
    }
    return true;
}

bool togglesSettled(QQuickWindow *window)
{
    for (const char *key : kBlockKeys) {
        const Toggle toggle = toggleFor(window, key);
        if (!toggle.indicator || !toggle.spring || toggle.spring->property("running").toBool())
            return false;
        const qreal value = toggle.spring->property("value").toReal();
        const qreal target = toggle.spring->property("target").toReal();
        if (!within(value, target, 0.01))
            return false;
    }
    return true;
}

bool indicatorsMatch(QQuickWindow *window, const QString &profile, bool on)
{
    QJsonArray samples;
    for (const char *key : kBlockKeys) {
        const Toggle toggle = toggleFor(window, key);
        if (!toggle.indicator || !toggle.knob || !toggle.spring)
            return false;
        const qreal width = toggle.indicator->width();
        const qreal knobWidth = toggle.knob->width();
        const qreal expected = on ? width - 4 - knobWidth : 4;
        const bool checked = toggle.indicator->property("checked").toBool();
        samples.append(QJsonObject{
            {"block"_L1, QLatin1StringView(key)},
            {"checked"_L1, checked},
            {"pressed"_L1, toggle.indicator->property("pressed").toBool()},
            {"width"_L1, width},
            {"knobWidth"_L1, knobWidth},
            {"x"_L1, toggle.knob->x()},
            {"expectedX"_L1, expected},
            {"springValue"_L1, toggle.spring->property("value").toDouble()},
            {"springTarget"_L1, toggle.spring->property("target").toDouble()},
        });
        if (checked != on || !within(toggle.knob->x(), expected, 0.05)) {
            qInfo().noquote() << "QT_WORKSPACE_GEOMETRY"
                              << QString::fromUtf8(QJsonDocument(samples).toJson(QJsonDocument::Compact));
            return false;
        }
    }
    const QString path = profileFile(profile, {on ? u"workspace-indicators-on.json"_s : u"workspace-indicators-off.json"_s});
    if (!path.isEmpty()) {
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QJsonDocument(samples).toJson(QJsonDocument::Indented));
            file.commit(); // a file that could not be written does not fail the geometry
        }
    }
    return true;
}

QQuickItem *State::find(const QString &name) const
{
    return findByName(window, name);
}

// Any descendant object: QObject children and visual children alike, since
// the window's content and items made by views are not always QObject children.
QObject *findObjectDeep(QObject *start, const QString &objectName)
{
    std::deque<QObject *> queue{start};
    QSet<QObject *> seen;
    while (!queue.empty()) {
        QObject *object = queue.front();
        queue.pop_front();
        if (!object || seen.contains(object))
            continue;
        seen.insert(object);
        if (object != start && object->objectName() == objectName)
            return object;
        const QObjectList children = object->children();
        queue.insert(queue.end(), children.cbegin(), children.cend());
        if (auto *window = qobject_cast<QQuickWindow *>(object))
            queue.push_back(window->contentItem());
        if (auto *item = qobject_cast<QQuickItem *>(object)) {
            const QList<QQuickItem *> items = item->childItems();
            queue.insert(queue.end(), items.cbegin(), items.cend());
        }
    }
    return nullptr;
}

QObject *State::editor() const
{
    return root ? findObjectDeep(root, u"workspace-editor"_s) : nullptr;
}

bool State::editorBusy() const
{
    QObject *found = editor();
    return !found || found->property("busy").toBool() || store()->property("settingsSaving").toBool();
}

bool State::pageSettled() const
{
    auto *page = store()->property("settingsPage").value<QObject *>();
    return page && page->property("settled").toBool();
}

void State::takeFocus() const
{
    focusWindowLocally(window);
}

void State::tap(Qt::Key key, Qt::KeyboardModifiers modifiers) const
{
    tapKey(window, key, modifiers);
}

void State::sendMouse(QPointF point, Qt::MouseButtons buttons, Qt::MouseButton button, int type) const
{
    ::sendMouse(window, point, buttons, button, QEvent::Type(type), int(elapsed.elapsed() + 100000));
}

void State::shot(const QString &name) const
{
    if (!window)
        return;
    const QString path = profileFile(profile, {name});
    if (!path.isEmpty())
        window->grabWindow().save(path);
}

void State::fail(const QString &message)
{
    if (const auto run = self.lock())
        finish(run, message);
}

void State::pass()
{
    fail(QString());
}

void State::setStore(const char *name, const QVariant &value) const
{
    if (root)
        root->setProperty(name, value);
}

QJsonObject State::liveLayouts() const
{
    const QVariantMap settings = plainProperty(store(), "settings").toMap();
    return QJsonObject::fromVariantMap(plainVariant(settings.value(u"workspaceLayouts"_s)).toMap());
}

QVariantList State::readInstanceIds() const
{
    QVariantList ids;
    const QVariantList instances = plainProperty(store(), "instances").toList();
    for (const QVariant &instance : instances)
        ids.append(plainVariant(instance).toMap().value(u"id"_s));
    return ids;
}

void State::step()
{
    if (!root || !window)
        return;
    if (store()->property("captureDone").toBool() != true)
        return;
    if (!variant.workspaceRun) {
        stepCards();
        return;
    }
    if (passesBusyGate(phase) && editorBusy())
        return;
    if (phase >= 20 && phase <= 26)
        stepMinecraftWorkspace();
    else if (phase >= 30 && phase <= 31)
        stepReopen();
    else if (phase >= 60 && phase <= 62)
        stepLaunchDock();
    else if (phase >= 40 && phase <= 50)
        stepVynEditor();
    else if (phase >= 51 && phase <= 52)
        stepVynReopen();
}

void State::addReportFields(QJsonObject &report) const
{
    QQuickItem *focus = window ? window->activeFocusItem() : nullptr;
    report.insert("focusName"_L1, focus ? focus->objectName() : QString());
    report.insert("focusType"_L1, focus ? QString::fromLatin1(focus->metaObject()->className()) : QString());
    report.insert("workspace"_L1, variant.workspaceRun);
    report.insert("reopen"_L1, variant.reopenRun);
    report.insert("processId"_L1, QCoreApplication::applicationPid());
    report.insert("vynBefore"_L1, vynBefore);
    report.insert("minecraftBefore"_L1, minecraftBefore);
    report.insert("vynPersistence"_L1, variant.persistRun);
}

QString State::deadlineMessage() const
{
    return phaseAppended(u"Library input deadline at phase "_s, phase);
}

} // namespace LibraryInput

void checkLibraryInput(const SelfCheckContext &context)
{
    using namespace LibraryInput;
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const Dispatch dispatch = dispatchFor(env);
    if (dispatch.row) {
        if (dispatch.row->run) {
            dispatch.row->run(context);
        } else {
            // Never run this check under another one's name.
            qCritical().noquote() << "Self-check runner not built:" << dispatch.variable;
            exitLater(context.window ? static_cast<QObject *>(context.window) : context.root, 2);
        }
        return;
    }

    // A staging left by a killed run would make this run's saves fail.
    if (!healStagedSettings(context.profileDirectory, u"workspace"_s))
        qWarning().noquote() << "Library input: a staged settings file could not be put back";

    auto run = std::make_shared<State>();
    run->self = run;
    run->variant = variantFor(env.value(u"VYN_QT_TEST_WORKSPACE"_s));
    run->phase = run->variant.firstPhase;
    run->name = u"checkLibraryInput"_s;
    run->tag = u"QT_LIBRARY_INPUT"_s;
    run->reportName = run->variant.reopenRun ? u"workspace-reopen.json"_s : u"library-input.json"_s;
    run->boundary = run->variant.workspaceRun ? kWorkspaceBoundary : kLibraryBoundary;
    run->ending = Ending::C;
    run->deadlineMs = 30000;
    run->restoreOrder = RestoreOrder::FlagFirst;
    run->restoreMessage = u"; could not restore isolated settings file"_s;
    StartOptions options;
    options.intervalMs = 40;
    start(run, context, options);
}
