#include "vynchecks.h"

#include "checkhelpers.h"
#include "selfchecktable.h"
#include "synthinput.h"

#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace {
bool rootFlag(const CheckRun &run, const char *name)
{
    return run.root && run.root->property(name).toBool();
}

QString rootText(const CheckRun &run, const char *name)
{
    return run.root ? run.root->property(name).toString() : QString();
}

QQuickItem *characterModel(const CheckRun &run)
{
    return findByName(run.window, u"vyn-character-model"_s);
}

void saveShot(const CheckRun &run, const QString &name)
{
    if (run.window)
        run.window->grabWindow().save(run.profile + u'/' + name);
}

// A dialog is found anywhere below the root object, popups included.
QObject *dialog(const CheckRun &run, const QString &name)
{
    return findObjectBelow(run.root, run.window, name);
}

bool dialogFlag(QObject *object, const char *name)
{
    return object && object->property(name).toBool();
}

// Starts a run that is stepped by its timer only.
template<typename Run>
void startRun(const std::shared_ptr<Run> &run, const SelfCheckContext &context, int intervalMs)
{
    StartOptions options;
    options.intervalMs = intervalMs;
    start(run, context, options);
}
} // namespace

bool heightWithin(const QQuickItem *item, qreal low, qreal high)
{
    return item && item->height() >= low && item->height() <= high;
}

bool turnedEnough(qreal before, qreal after)
{
    return qAbs(after - before) >= 30;
}

QString compactMismatch(QQuickItem *found, QQuickItem *model)
{
    QQuickItem *scene = found ? found->parentItem() : nullptr;
    QQuickItem *host = scene ? scene->parentItem() : nullptr;
    return u"Compact renderer mismatch: same=%1 width=%2 height=%3 sceneWidth=%4 compact=%5 hostWidth=%6"_s
        .arg(found && found == model ? 1 : 0)
        .arg(found ? shortestNumber(found->width()) : u"-1"_s, found ? shortestNumber(found->height()) : u"-1"_s,
             scene ? shortestNumber(scene->width()) : u"-1"_s, scene && scene->property("compact").toBool() ? u"1"_s : u"0"_s,
             host ? shortestNumber(host->width()) : u"-1"_s);
}

// Home -----------------------------------------------------------------------

VynHomeRun::VynHomeRun()
{
    name = u"checkVynHome"_s;
    reportName = u"vyn-home.json"_s;
    ending = Ending::A;
    reportKeys = ReportPassed | ReportError | ReportPhase | ReportChecks | ReportBoundary;
    deadlineMs = 30000;
    deadlineText = u"VYN home navigation deadline"_s;
    boundary = u"The window's mouse events navigate the authored home, add-ons, profile and "
               "updates and open the latest meaningful changelog; one shared character model "
               "identity is checked; scrolling is programmatic; there is no physical input, no "
               "game launch and no outside browser or file opener."_s;
}

bool VynHomeRun::clickOrFail(const QString &objectName)
{
    QQuickItem *item = findByName(window, objectName);
    if (item)
        scrollIntoView(item, 190);
    if (item && clickItem(window, item))
        return true;
    fail(u"Control not reachable: "_s + objectName);
    return false;
}

void VynHomeRun::step()
{
    const QString view = rootText(*this, "view");
    switch (phase) {
    case 0: {
        if (!rootFlag(*this, "captureDone"))
            return;
        model = characterModel(*this);
        if (!model || !model->property("ready").toBool())
            return fail(u"Home character missing"_s);
        if (clickOrFail(u"vyn-home-addons"_s))
            phase = 1;
        return;
    }
    case 1:
        if (view != "vyn-mods"_L1)
            return fail(u"Add-ons navigation failed"_s);
        recordCheck(u"home-card-opens-addons"_s);
        if (clickOrFail(u"navigation-library"_s))
            phase = 2;
        return;
    case 2:
        if (view != "library"_L1)
            return;
        if (clickOrFail(u"vyn-sidebar-profile"_s))
            phase = 3;
        return;
    case 3: {
        if (view != "vyn-profile"_L1)
            return;
        QQuickItem *found = characterModel(*this);
        if (!found || found != model || !heightWithin(found, 440, 450))
            return fail(u"Profile does not reuse the full-size renderer"_s);
        recordCheck(u"sidebar-opens-profile-with-shared-renderer"_s);
        if (clickOrFail(u"navigation-library"_s))
            phase = 4;
        return;
    }
    case 4: {
        if (view != "library"_L1)
            return;
        QQuickItem *found = characterModel(*this);
        if (!found || found != model || !heightWithin(found, 240, 260))
            return fail(compactMismatch(found, model));
        saveShot(*this, u"vyn-home-returned.png"_s);
        recordCheck(u"home-reuses-compact-renderer"_s);
        if (clickOrFail(u"vyn-home-changelog"_s))
            phase = 5;
        return;
    }
    case 5: {
        QObject *article = dialog(*this, u"vyn-release-dialog"_s);
        if (!dialogFlag(article, "opened") || dialogFlag(article, "presenting"))
            return;
        recordCheck(u"latest-changelog-opened-through-window"_s);
        saveShot(*this, u"vyn-home-changelog.png"_s);
        pressEscape(window);
        phase = 6;
        return;
    }
    case 6: {
        QObject *article = dialog(*this, u"vyn-release-dialog"_s);
        if (article && article->property("visible").toBool())
            return;
        if (!clickOrFail(u"navigation-vyn-updates"_s))
            return;
        if (rootText(*this, "view") != "vyn-updates"_L1)
            return fail(u"Updates navigation failed"_s);
        recordCheck(u"escape-closes-article-and-updates-navigation-works"_s);
        return pass();
    }
    default:
        return;
    }
}

void checkVynHome(const SelfCheckContext &context)
{
    startRun(std::make_shared<VynHomeRun>(), context, 50);
}

// Profile and match ----------------------------------------------------------

VynProfileRun::VynProfileRun()
{
    name = u"checkVynProfile"_s;
    reportName = u"vyn-profile.json"_s;
    ending = Ending::A;
    reportKeys = ReportPassed | ReportError | ReportChecks | ReportBoundary;
    deadlineMs = 30000;
    deadlineText = u"VYN profile deadline"_s;
    boundary = u"The window's mouse events turn the depth-tested character model and open the "
               "first match of an authored isolated fixture; no physical input, no game launch "
               "and no assertion on live statistics."_s;
}

void VynProfileRun::step()
{
    static const QString sides[] = {u"BLUE"_s, u"RED"_s};
    switch (phase) {
    case 0: {
        if (!rootFlag(*this, "captureDone"))
            return;
        QQuickItem *model = characterModel(*this);
        if (!model || !model->property("ready").toBool())
            return fail(u"Skin image was not decoded"_s);
        startYaw = model->property("yaw").toReal();
        // Without a window manager nothing makes the window the focus window,
        // and the dialog's Escape needs it; the process does so for itself.
        focusWindowLocally(window);
        const QPointF centre = model->mapToScene(QPointF(model->width() / 2, model->height() / 2));
        const QPointF to = centre + QPointF(60, 20);
        sendMouse(window, centre, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, 1000);
        sendMouse(window, to, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove, 1050);
        sendMouse(window, to, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, 1100);
        phase = 1;
        return;
    }
    case 1: {
        QQuickItem *model = characterModel(*this);
        if (!model || !turnedEnough(startYaw, model->property("yaw").toReal()))
            return fail(u"Pointer drag did not rotate the model"_s);
        recordCheck(u"model-rotated-through-window-drag"_s);
        saveShot(*this, u"vyn-character-rotated.png"_s);
        if (!clickItem(window, findByName(window, u"vyn-match-row-0"_s)))
            return fail(u"Match row is not reachable"_s);
        phase = 2;
        return;
    }
    case 2: {
        QObject *match = dialog(*this, u"vyn-match-dialog"_s);
        if (!dialogFlag(match, "opened") || dialogFlag(match, "presenting"))
            return;
        saveShot(*this, u"vyn-match-opened.png"_s);
        recordCheck(u"match-opened-through-window-click"_s);
        for (const QString &side : sides) {
            QQuickItem *list = findByName(window, u"match-team-"_s + side);
            if (!list || list->width() < 400 || list->height() < 80)
                return fail(u"Match team viewport is too small"_s);
            if (!invokeFunction(list, "positionViewAtEnd").called)
                return fail(u"Match team scrolling unavailable"_s);
        }
        phase = 3;
        return;
    }
    case 3:
        for (const QString &side : sides) {
            QQuickItem *list = findByName(window, u"match-team-"_s + side);
            if (!list || !list->property("atYEnd").toBool())
                return;
        }
        recordCheck(u"both-team-lists-reach-end"_s);
        saveShot(*this, u"vyn-match-team-bottom.png"_s);
        pressEscape(window);
        phase = 4;
        return;
    case 4:
        if (dialogFlag(dialog(*this, u"vyn-match-dialog"_s), "opened"))
            return;
        recordCheck(u"escape-returns-to-profile"_s);
        return pass();
    default:
        return;
    }
}

void checkVynProfile(const SelfCheckContext &context)
{
    startRun(std::make_shared<VynProfileRun>(), context, 50);
}

// Add-ons and the mode round trip -----------------------------------------------

VynContentRun::VynContentRun()
{
    name = u"checkVynContent"_s;
    reportName = u"vyn-content.json"_s;
    ending = Ending::A;
    reportKeys = ReportPassed | ReportError | ReportPhase | ReportChecks | ReportBoundary;
    deadlineMs = 30000;
    deadlineText = u"VYN content timeout"_s;
    boundary = u"Mouse events make the add-on settings persist through the core and mode changes "
               "verify the product-mode and Minecraft navigation, in an authored isolated profile "
               "with no game and no signed-in services."_s;
}

void VynContentRun::step()
{
    if (rootFlag(*this, "settingsSaving"))
        return;
    const QVariantMap settings = plainProperty(root, "settings").toMap();
    const bool punchy = settings.value(u"punchy"_s).toBool();
    const auto exists = [this](const QString &name) { return findByName(window, name) != nullptr; };
    const QString mode = rootText(*this, "launcherMode");
    switch (phase) {
    case 0:
        if (!rootFlag(*this, "captureDone"))
            return;
        if (!scrollAndClick(window, findByName(window, u"vyn-addon-punchy"_s), 190))
            return fail(u"Punchy toggle is not reachable"_s);
        phase = 1;
        return;
    case 1: {
        QQuickItem *toggle = findByName(window, u"vyn-addon-punchy"_s);
        if (!punchy || (toggle && !toggle->isEnabled()))
            return;
        recordCheck(u"addon-enabled-through-settings"_s);
        if (!scrollAndClick(window, toggle, 190))
            return fail(u"Punchy reset control is not reachable in the visual tree"_s);
        phase = 2;
        return;
    }
    case 2:
        if (punchy)
            return;
        recordCheck(u"addon-disabled-through-settings"_s);
        if (exists(u"navigation-news"_s) || exists(u"navigation-vyn-gallery"_s))
            return fail(u"VYN has unrelated navigation"_s);
        recordCheck(u"vyn-navigation-scoped"_s);
        invokeFunction(root, "switchLauncherMode");
        phase = 3;
        return;
    case 3:
        if (mode != "minecraft"_L1)
            return;
        if (!exists(u"navigation-news"_s))
            return fail(u"Minecraft news navigation missing"_s);
        recordCheck(u"minecraft-news-retained"_s);
        invokeFunction(root, "switchLauncherMode");
        phase = 4;
        return;
    case 4:
        if (mode != "vyn"_L1)
            return;
        if (exists(u"navigation-news"_s))
            return fail(u"News retained in VYN navigation"_s);
        recordCheck(u"mode-roundtrip"_s);
        return pass();
    default:
        return;
    }
}

void checkVynContent(const SelfCheckContext &context)
{
    startRun(std::make_shared<VynContentRun>(), context, 30);
}
