// The design check's library phases: the queued workspace changes, the bulk
// pin and its undo, the search and palette shortcuts, the group change and
// the reorder with their undo, the receipt for the second launcher, and the
// wheel scroll kept across a visit to the settings.
#include "designworkflows.h"

#include "checkhelpers.h"
#include "profilefiles.h"
#include "synthinput.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QLineF>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>

using namespace Qt::StringLiterals;

namespace DesignWorkflows {

namespace {
// What the shell looked like when Ctrl+F missed the search field.
constexpr auto kFocusProbe = "JSON.stringify({view:view,detail:detail,overlay:overlayOpen(),focus:activeFocusItem?"
                             "activeFocusItem.toString():null,items:Overlay.overlay.children.map(function(item){return "
                             "{type:item.toString(),name:item.objectName,visible:item.visible,enabled:item.enabled,width:"
                             "item.width,height:item.height}})})";

bool isFalse(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    return value.isBool() && !value.toBool();
}

QString idOf(const QVariant &instance)
{
    return instance.toMap().value(u"id"_s).toString();
}

int countFixtures(const Step &step, const QString &field, const QVariant &value)
{
    int count = 0;
    for (const QVariant &instance : step.instances()) {
        const QVariantMap row = instance.toMap();
        if (step.run.fixtureIds.contains(row.value(u"id"_s)) && row.value(field) == value)
            ++count;
    }
    return count;
}

void ctrl(Step &step, Qt::Key key)
{
    tapKey(step.window, key, Qt::ControlModifier);
}

QPointF sceneTopLeft(const QQuickItem *item)
{
    return item->mapToScene(QPointF(0, 0));
}

bool paletteSettled(const Step &step, QObject *palette)
{
    return step.dialogSettled(palette)
        && std::abs(palette->property("height").toReal() - palette->property("desiredHeight").toReal()) <= 0.5;
}

void queuedWorkspace(Step &step)
{
    if (step.settingsSaving() || !step.rootValue("settingsQueue").toList().isEmpty())
        return;
    const QJsonObject layouts = step.file.value("workspaceLayouts"_L1).toObject();
    const QJsonObject minecraft = layouts.value("minecraft"_L1).toObject();
    const QJsonObject vyn = layouts.value("vyn"_L1).toObject();
    if (!isFalse(minecraft, "sidebar"_L1) || !isFalse(minecraft, "quickLaunch"_L1) || !isFalse(minecraft, "friendsExpanded"_L1)
        || !isFalse(vyn, "profile"_L1))
        return step.fail(u"Queued workspace changes overwrote each other"_s);
    if (step.root->property("libraryRailVisible").toBool())
        return step.fail(u"Hidden sidebar retained its layout space"_s);
    step.record(u"Queued changes preserve both workspace modes and hide the sidebar"_s);
    const QVariantList instances = step.instances();
    if (instances.size() != 12)
        return step.fail(u"Twelve isolated instances required"_s);
    for (const QVariant &instance : instances) {
        const QString name = instance.toMap().value(u"name"_s).toString();
        if (name == "Weekend world"_L1 || name == "Workshop"_L1)
            step.run.fixtureIds.append(idOf(instance));
    }
    if (step.run.fixtureIds.size() != 2)
        return step.fail(u"Distinct comparison fixtures required"_s);
    step.set("librarySelecting", true);
    step.set("librarySelection", step.run.fixtureIds);
    if (!invokeFunction(step.root, "patchLibrary", {u"pinned"_s, true, step.run.fixtureIds}).called)
        return step.fail(u"Bulk pin command unavailable"_s);
    step.goTo(6);
}

void bulkPinned(Step &step)
{
    if (step.busy())
        return;
    if (countFixtures(step, u"pinned"_s, true) != 2 || step.undoKind() != "metadata"_L1)
        return step.fail(u"Bulk pin result or undo missing"_s);
    step.record(u"Bulk pin reaches the real core and exposes undo"_s);
    invokeFunction(step.root, "undoLast");
    step.goTo(7);
}

void pinsUndone(Step &step)
{
    if (step.busy())
        return;
    for (const QVariant &instance : step.instances()) {
        if (instance.toMap().value(u"pinned"_s).toBool())
            return step.fail(u"Bulk pin undo left a selected pin"_s);
    }
    step.record(u"Bulk undo restores pin values"_s);
    invokeFunction(step.root, "showComparison");
    step.goTo(8);
}

void focusSearch(Step &step)
{
    ctrl(step, Qt::Key_F);
    step.goTo(41);
}

void searchSelected(Step &step)
{
    QQuickItem *search = step.find(u"library-search"_s);
    if (!search || !search->hasActiveFocus()) {
        QQmlExpression probe(qmlContext(step.root), step.root, QString::fromLatin1(kFocusProbe));
        const QVariant value = probe.evaluate();
        qInfo().noquote() << "QT_FOCUS_FAILURE" << value.toString() << (probe.hasError() ? probe.error().toString() : QString());
        return step.fail(u"Ctrl+F did not focus library search"_s);
    }
    if (!typeText(step.window, search, u"Weekend"_s))
        return step.fail(u"Focused library search did not accept input"_s);
    ctrl(step, Qt::Key_A);
    if (step.root->property("librarySelecting").toBool() || search->property("selectedText").toString() != "Weekend"_L1)
        return step.fail(u"Text selection shortcut selected instances"_s);
    step.record(u"Ctrl+F focuses search and Ctrl+A selects its text"_s);
    ctrl(step, Qt::Key_K);
    step.goTo(42);
}

void paletteAll(Step &step)
{
    if (!paletteSettled(step, step.object(u"command-palette"_s)))
        return;
    QQuickItem *search = step.find(u"command-search"_s);
    if (!search)
        return step.fail(u"Command search missing"_s);
    step.run.searchPoint = sceneTopLeft(search);
    step.shot("command-palette-all.png"_L1);
    if (!typeText(step.window, search, u"Home"_s))
        return step.fail(u"Command search input unavailable"_s);
    step.goTo(420);
}

void paletteFiltered(Step &step)
{
    if (!paletteSettled(step, step.object(u"command-palette"_s)))
        return;
    QQuickItem *search = step.find(u"command-search"_s);
    if (!search || QLineF(step.run.searchPoint, sceneTopLeft(search)).length() > 1)
        return step.fail(u"Command search moved while filtering"_s);
    step.record(u"Command palette fits its results without moving the search target"_s);
    step.shot("command-palette.png"_L1);
    tapKey(step.window, Qt::Key_Return);
    step.goTo(43);
}

void workspaceOpened(Step &step)
{
    QObject *palette = step.object(u"command-palette"_s);
    if (step.root->property("view").toString() != "settings"_L1 || step.root->property("settingsSection").toString() != "workspace"_L1
        || (palette && palette->property("visible").toBool()))
        return;
    step.record(u"Ctrl+K filters and opens workspace settings with Enter"_s);
    step.set("view", u"library"_s);
    step.goTo(44);
}

void queryKept(Step &step)
{
    QQuickItem *search = step.find(u"library-search"_s);
    if (!search || !search->isVisible())
        return;
    if (step.root->property("query").toString() != "Weekend"_L1 || search->property("text").toString() != "Weekend"_L1)
        return step.fail(u"Library search was lost after navigation"_s);
    step.record(u"Library query survives navigation and return"_s);
    step.set("query", QString());
    invokeFunction(step.root, "patchLibrary", {u"group"_s, u"Design"_s, step.run.fixtureIds});
    step.goTo(45);
}

void grouped(Step &step)
{
    if (step.busy())
        return;
    if (countFixtures(step, u"group"_s, u"Design"_s) != 2)
        return step.fail(u"Bulk grouping did not reach both instances"_s);
    if (step.click(u"library-undo"_s))
        step.goTo(46);
}

void groupUndone(Step &step)
{
    if (step.busy())
        return;
    for (const QVariant &instance : step.instances()) {
        if (instance.toMap().value(u"group"_s).toString() == "Design"_L1)
            return step.fail(u"Group undo retained a changed group"_s);
        step.run.manualOrder.append(idOf(instance));
    }
    step.record(u"Bulk group change and native undo restore both instances"_s);
    invokeFunction(step.root, "moveRelative", {step.run.manualOrder.value(0), 1});
    step.goTo(47);
}

void reordered(Step &step)
{
    if (step.busy())
        return;
    const QVariantList instances = step.instances();
    const QVariantList &order = step.run.manualOrder;
    if (step.undoKind() != "order"_L1 || instances.isEmpty() || order.size() < 2
        || idOf(instances.first()) != order.at(1).toString())
        return step.fail(u"Reorder did not expose the moved order and undo"_s);
    if (step.click(u"library-undo"_s))
        step.goTo(48);
}

void reorderUndone(Step &step)
{
    if (step.busy())
        return;
    QVariantList ids;
    for (const QVariant &instance : step.instances())
        ids.append(idOf(instance));
    if (ids != step.run.manualOrder)
        return step.fail(u"Reorder undo lost the previous order"_s);
    step.record(u"Reorder and native undo restore the complete manual order"_s);
    // The second launcher starts once this receipt shows.
    if (!step.saveProfileFile(u"theme-dispatch-ready"_s, "ready\n"))
        return step.fail(u"IPC readiness receipt could not be written"_s);
    step.goTo(80);
}

bool overflows(const QQuickItem *scroll)
{
    return scroll && scroll->height() + 100 <= scroll->property("contentHeight").toReal();
}

void turnWheel(Step &step, QQuickItem *scroll)
{
    const QPointF point = scroll->mapToScene(QPointF(scroll->width() * 0.5, scroll->height() * 0.7));
    sendMouse(step.window, point, Qt::NoButton, Qt::NoButton, QEvent::MouseMove, int(step.run.elapsed.elapsed() + 1000));
    sendWheel(step.window, point, QPoint(0, -260), QPoint(0, -120));
    QCoreApplication::processEvents();
    step.run.wheelSentMs = step.run.elapsed.elapsed();
    ++step.run.wheelTurns;
    qInfo().noquote() << "QT_LIBRARY_WHEEL" << scroll->property("contentY").toReal() << scroll->property("contentHeight").toReal()
                      << scroll->height() << scroll->property("moving").toBool();
}

void wheel(Step &step)
{
    QQuickItem *scroll = step.find(u"library-scroll"_s);
    if (!overflows(scroll) || !scroll->isVisible())
        return;
    turnWheel(step, scroll);
    step.goTo(91);
}

void scrolled(Step &step)
{
    QQuickItem *scroll = step.find(u"library-scroll"_s);
    if (!scroll || scroll->property("moving").toBool())
        return;
    if (scroll->property("contentY").toReal() < 50) {
        // A turn that started nothing is taken again once, as a user's next
        // notch would be; a second one that moves nothing is a fault.
        if (step.run.elapsed.elapsed() - step.run.wheelSentMs < 1500)
            return;
        if (step.run.wheelTurns >= 2)
            return step.fail(u"Qt wheel input did not scroll the library"_s);
        turnWheel(step, scroll);
        return;
    }
    step.run.libraryScrollY = scroll->property("contentY").toReal();
    step.record(u"Qt wheel input scrolls the populated library"_s);
    step.set("view", u"settings"_s);
    step.goTo(92);
}

void backToLibrary(Step &step)
{
    if (step.root->property("view").toString() != "settings"_L1)
        return;
    step.set("view", u"library"_s);
    step.goTo(93);
}

void scrollKept(Step &step)
{
    QQuickItem *scroll = step.find(u"library-scroll"_s);
    if (!scroll || std::abs(scroll->property("contentY").toReal() - step.run.libraryScrollY) > 1)
        return;
    step.record(u"Library scroll position survives settings navigation and return"_s);
    step.shot("library-scroll-return.png"_L1);
    step.pass();
}

constexpr PhaseRow kPhases[] = {
    {5, queuedWorkspace},   {6, bulkPinned},       {7, pinsUndone}, {40, focusSearch},   {41, searchSelected}, {42, paletteAll},
    {420, paletteFiltered}, {43, workspaceOpened}, {44, queryKept}, {45, grouped},       {46, groupUndone},    {47, reordered},
    {48, reorderUndone},    {90, wheel},           {91, scrolled},  {92, backToLibrary}, {93, scrollKept},
};
} // namespace

std::span<const PhaseRow> libraryPhases()
{
    return kPhases;
}

} // namespace DesignWorkflows
