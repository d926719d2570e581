// The Minecraft workspace editor: keyboard moves, the top boundary, a real
// failed write and its retry; and the reopening process that reads it back.

#include "libraryinput.h"

#include "checkhelpers.h"
#include "profilefiles.h"
#include "synthinput.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace LibraryInput {

namespace {
QJsonObject savedRecord(const QString &profile, const QString &mode)
{
    return readProfileSettings(profile).value("workspaceLayouts"_L1).toObject().value(mode).toObject();
}

QJsonArray order(std::initializer_list<const char *> ids)
{
    QJsonArray array;
    for (const char *id : ids)
        array.append(QLatin1StringView(id));
    return array;
}

bool enabled(QQuickItem *item)
{
    return item && item->isEnabled();
}
} // namespace

void State::stepMinecraftWorkspace()
{
    switch (phase) {
    case 20:
        takeFocus();
        if (!variant.reopenRun)
            vynBefore = liveLayouts().value("vyn"_L1).toObject();
        setStore("settingsSection", u"workspace"_s);
        setStore("view", u"settings"_s);
        phase = 21;
        return;
    case 21: {
        if (!pageSettled())
            return;
        QQuickItem *up = find(u"workspace-up-news"_s);
        if (!up)
            return;
        scrollIntoView(up, 190);
        up->forceActiveFocus();
        tap(Qt::Key_Space);
        phase = 22;
        return;
    }
    case 22: {
        if (savedRecord(profile, u"minecraft"_s).value("navigation"_L1) != order({"library", "news", "catalog"})) {
            fail(u"Workspace order did not persist"_s);
            return;
        }
        QQuickItem *up = find(u"workspace-up-news"_s);
        if (!up || !up->hasActiveFocus())
            return;
        recordCheck(u"Native keyboard reorder persists and returns focus to the moved action"_s);
        shot(u"workspace-order.png"_s);
        tap(Qt::Key_Space);
        phase = 23;
        return;
    }
    case 23: {
        QQuickItem *row = find(u"workspace-row-news"_s);
        QQuickItem *up = find(u"workspace-up-news"_s);
        if (!row || !row->hasActiveFocus() || !up || up->isEnabled())
            return;
        recordCheck(u"Boundary retains row focus without reversing the action"_s);
        tap(Qt::Key_Space);
        phase = 24;
        return;
    }
    case 24:
        if (savedRecord(profile, u"minecraft"_s).value("navigation"_L1) != order({"news", "library", "catalog"})) {
            fail(u"Boundary activation changed order"_s);
            return;
        }
        if (!stageSettingsFailure(self.lock(), u"workspace"_s, u"Could not stage isolated settings-write failure"_s,
                                  u"Could not create isolated settings-write obstruction"_s))
            return;
        if (!scrollClickByName(window, u"workspace-block-sidebar"_s)) {
            fail(u"Workspace sidebar control unavailable"_s);
            return;
        }
        phase = 26;
        return;
    case 26: {
        QObject *found = editor();
        QQuickItem *surface = find(u"workspace-error"_s);
        const QJsonObject live = liveLayouts().value("minecraft"_L1).toObject();
        if (!found || found->property("error").toString().isEmpty() || !surface || !surface->isVisible()
            || surface->height() > 153 || live.value("sidebar"_L1) != QJsonValue(true)) {
            fail(u"Failed core write did not preserve the workspace and show its error"_s);
            return;
        }
        if (!restoreStagedSettings(*this)) {
            fail(u"Could not restore isolated settings file after failure"_s);
            return;
        }
        recordCheck(u"Actual core write failure preserves the workspace and displays its error"_s);
        shot(u"workspace-save-error.png"_s);
        if (!scrollClickByName(window, u"workspace-block-sidebar"_s)) {
            fail(u"Workspace retry control unavailable"_s);
            return;
        }
        phase = 25;
        return;
    }
    case 25: {
        const QJsonObject layouts = readProfileSettings(profile).value("workspaceLayouts"_L1).toObject();
        QQuickItem *friends = find(u"workspace-block-friendsExpanded"_s);
        if (layouts.value("minecraft"_L1).toObject().value("sidebar"_L1) != QJsonValue(false) || !friends || friends->isEnabled()
            || layouts.value("vyn"_L1).toObject() != vynBefore) {
            fail(u"Workspace block write changed mode or dependencies"_s);
            return;
        }
        recordCheck(u"Native sidebar toggle persists while VYN layout remains unchanged"_s);
        shot(u"workspace-configured.png"_s);
        pass();
        return;
    }
    default:
        return;
    }
}

void State::stepReopen()
{
    if (phase == 30) {
        takeFocus();
        setStore("settingsSection", u"workspace"_s);
        setStore("view", u"settings"_s);
        phase = 31;
        return;
    }
    if (!pageSettled())
        return;
    const Receipt receipt = readReceipt(profileFile(profile, {u"library-input.json"_s}));
    if (!receipt.opened) {
        fail(u"Previous workspace receipt unavailable"_s);
        return;
    }
    const QJsonObject file = readProfileSettings(profile).value("workspaceLayouts"_L1).toObject();
    const QJsonObject live = liveLayouts();
    QQuickItem *up = find(u"workspace-up-news"_s);
    QQuickItem *friends = find(u"workspace-block-friendsExpanded"_s);
    const bool reloaded = receipt.processId != QCoreApplication::applicationPid()
        && file.value("minecraft"_L1).toObject().value("navigation"_L1) == order({"news", "library", "catalog"})
        && live.value("minecraft"_L1).toObject().value("sidebar"_L1) != QJsonValue(true) && up && !enabled(up) && friends
        && !enabled(friends) && receipt.vynBefore == file.value("vyn"_L1).toObject();
    if (!reloaded) {
        fail(u"Fresh process did not reload the saved workspace"_s);
        return;
    }
    recordCheck(u"Separate Qt/core process reloads saved order, sidebar and unchanged VYN layout"_s);
    shot(u"workspace-reopened.png"_s);
    pass();
}

} // namespace LibraryInput
