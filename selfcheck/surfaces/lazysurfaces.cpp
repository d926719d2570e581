#include "lazysurfaces.h"

#include "checkframe.h"
#include "checkhelpers.h"
#include "checkreport.h"
#include "finditem.h"
#include "launcherfeedback.h"
#include "profilefiles.h"
#include "selfchecktable.h"
#include "synthinput.h"

#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QJSValue>
#include <QJsonArray>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <deque>

using namespace Qt::StringLiterals;

namespace {
constexpr int kHeldRequest = 2147000000;
constexpr auto kHeldKey = "2147000000"_L1;
// Bounds that catch a surface that never settles; a loaded machine stretches them.
constexpr qint64 kActionMs = 7000;
constexpr qint64 kLateEditorMs = 4001;

// Typed into the LAN dialog at the first "lan" of the reopen list.
constexpr auto kTypedPort = "51234"_L1;
// Never contacted: the draft only has to survive, not to be checked.
constexpr auto kDraftBaseUrl = "https://fixture-provider.invalid/v1"_L1;

enum class Opens {
    View, // the store's `view` takes `view`
    Store, // a store function, with `args`
    SurfaceAfter, // `ensure` on the store (if any), then a function of the surface
};

enum class Args { None, Current, EmptyText, CurrentAndEmpty };

// One row per surface an action opens. A surface not built yet has no row, and
// its actions (with their "close") drop out of the lists until it lands.
struct SurfaceRow
{
    QLatin1StringView action;
    QLatin1StringView type;
    Opens opens;
    const char *ensure; // store function that makes the surface first, or null
    const char *call; // the store's or the surface's function; null for a view
    Args args;
    QLatin1StringView view;
};

constexpr SurfaceRow kSurfaces[] = {
    {"settings"_L1, "SettingsPage"_L1, Opens::View, nullptr, nullptr, Args::None, "settings"_L1},
    {"editor"_L1, "InstanceEditor"_L1, Opens::SurfaceAfter, "ensureInstanceEditor", "edit", Args::Current, {}},
    {"dna"_L1, "DnaDialog"_L1, Opens::Store, nullptr, "showDna", Args::CurrentAndEmpty, {}},
    {"assistant"_L1, "InstanceAssistant"_L1, Opens::Store, nullptr, "showAiLogs", Args::Current, {}},
    {"lan"_L1, "LanPlay"_L1, Opens::SurfaceAfter, "ensureLanPlay", "show", Args::EmptyText, {}},
    {"server"_L1, "LocalServer"_L1, Opens::SurfaceAfter, "ensureLocalServer", "show", Args::Current, {}},
    {"import"_L1, "InstanceImport"_L1, Opens::SurfaceAfter, "ensureImportDialog", "open", Args::None, {}},
    {"accounts"_L1, "AccountMenu"_L1, Opens::Store, nullptr, "openMinecraftAccount", Args::None, {}},
    {"catalogue"_L1, "Catalog"_L1, Opens::View, nullptr, nullptr, Args::None, "catalog"_L1},
    {"journal"_L1, "LogDialog"_L1, Opens::Store, nullptr, "showJournal", Args::None, {}},
    {"community"_L1, "CommunityStats"_L1, Opens::SurfaceAfter, nullptr, "open", Args::None, {}},
    {"clients"_L1, "ClientPicker"_L1, Opens::SurfaceAfter, nullptr, "openMenu", Args::None, {}},
    {"client-select"_L1, "ClientPicker"_L1, Opens::SurfaceAfter, nullptr, nullptr, Args::None, {}},
};

const SurfaceRow *surfaceRow(QStringView action)
{
    for (const SurfaceRow &row : kSurfaces) {
        if (row.action == action)
            return &row;
    }
    return nullptr;
}

// Actions that act on whatever surface is current, or on none.
bool rowless(QStringView action)
{
    return action.startsWith(u"settings") || action.startsWith(u"draft") || action == u"library" || action == u"close";
}

bool known(QStringView action)
{
    if (action == u"editor-late")
        return surfaceRow(u"editor") != nullptr;
    return rowless(action) || surfaceRow(action) != nullptr;
}

const QStringList &reopenList()
{
    static const QStringList list{u"lan"_s,    u"close"_s, u"lan"_s,       u"close"_s, u"server"_s,    u"close"_s,
                                  u"server"_s, u"close"_s, u"assistant"_s, u"close"_s, u"assistant"_s, u"close"_s};
    return list;
}

const QStringList &fullList()
{
    static const QStringList list{u"settings"_s,
                                  u"settings-scroll-bottom"_s,
                                  u"settings:launcher"_s,
                                  u"settings-check-top"_s,
                                  u"settings:appearance"_s,
                                  u"settings-check-return"_s,
                                  u"settings:game"_s,
                                  u"settings:launcher"_s,
                                  u"settings:connection"_s,
                                  u"settings:discord"_s,
                                  u"settings:ai"_s,
                                  u"draft"_s,
                                  u"draft-library"_s,
                                  u"draft-return"_s,
                                  u"draft-hide"_s,
                                  u"draft-show"_s,
                                  u"draft-clear"_s,
                                  u"settings:diagnostics"_s,
                                  u"library"_s,
                                  u"assistant"_s,
                                  u"close"_s,
                                  u"editor-late"_s,
                                  u"editor"_s,
                                  u"close"_s,
                                  u"editor"_s,
                                  u"close"_s,
                                  u"dna"_s,
                                  u"close"_s,
                                  u"lan"_s,
                                  u"close"_s,
                                  u"server"_s,
                                  u"close"_s,
                                  u"import"_s,
                                  u"close"_s,
                                  u"accounts"_s,
                                  u"close"_s,
                                  u"catalogue"_s,
                                  u"library"_s,
                                  u"journal"_s,
                                  u"close"_s,
                                  u"community"_s,
                                  u"close"_s,
                                  u"clients"_s,
                                  u"client-select"_s};
    return list;
}

// On Windows the owned client can only come forward on an interactive input
// desktop; elsewhere there is no such gate.
bool interactiveDesktopAvailable()
{
    return true;
}

QVariantMap fixtureClient(double pid, const QString &player, const QString &label)
{
    return {{u"pid"_s, pid}, {u"player"_s, player}, {u"label"_s, label}};
}

// A property holding an object, whether as a QObject or as a script value.
QObject *objectProperty(const QObject *object, const char *name)
{
    if (!object)
        return nullptr;
    const QVariant value = object->property(name);
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toQObject();
    return value.value<QObject *>();
}

bool hasProperty(const QObject *object, const char *name)
{
    return object && object->metaObject()->indexOfProperty(name) >= 0;
}

bool isTrue(const QObject *object, const char *name)
{
    return object && object->property(name).toBool();
}

QString number6(double value)
{
    return QString::number(value, 'g', 6);
}

class SurfaceWalk : public CheckRun
{
public:
    QStringList actions;
    int index = 0;
    int closeRequested = 0;
    double scrollBottom = 0;
    quint32 focusPid = 0;
    bool reopenFixture = false;
    bool started = false;
    bool frameSeen = false;
    double firstFrameMs = 0;
    QElapsedTimer actionClock;
    QPointer<QObject> surface;
    QPointer<QObject> draftPage;
    QPointer<QObject> providerSection;
    QPointer<QObject> editor;
    QJSValue lateDone;
    QJsonArray steps;
    bool blocked = false;
    bool heldCallback = false;
    bool fixtureClients = false;
    bool dismissed = false; // "client-select" has pressed Escape and cleared the error
    std::weak_ptr<SurfaceWalk> self;

    void onFrame() override
    {
        ++frames;
        if (started && !frameSeen) {
            frameSeen = true;
            firstFrameMs = double(actionClock.nsecsElapsed()) / 1e6;
        }
    }

    void addReportFields(QJsonObject &report) const override
    {
        report.insert(u"blocked"_s, blocked);
        report.insert(u"steps"_s, steps);
    }

    void step() override;

    // Every ending passes here: what the walk put into the store goes again,
    // whether it passed or failed.
    void end(const QString &error)
    {
        if (finished)
            return;
        clearFixtures();
        if (auto me = self.lock())
            finish(me, error);
    }

private:
    QString action() const { return actions.at(index); }
    QObject *find(QLatin1StringView type) const { return findQmlInstance(root, window, type); }
    QJSValue storeValue() const
    {
        QQmlEngine *engine = root ? qmlEngine(root) : nullptr;
        if (!engine)
            return {};
        // The window stays the host's: a script handle must never hand it to the collector.
        QQmlEngine::setObjectOwnership(root, QQmlEngine::CppOwnership);
        return engine->toScriptValue(root.data());
    }

    void clearFixtures();
    bool begin();
    bool open(const SurfaceRow &row, const QVariant &current);
    bool clickFirstChoice();
    void verify();
    void complete(QJsonObject record);
    void lateStep();
    bool lateBegin(const QVariant &current);
};

void SurfaceWalk::clearFixtures()
{
    if (!root)
        return;
    if (heldCallback) {
        QJSValue callbacks = storeValue().property(u"callbacks"_s);
        if (callbacks.isObject())
            callbacks.deleteProperty(QString(kHeldKey));
        heldCallback = false;
    }
    lateDone = QJSValue();
    if (fixtureClients) {
        root->setProperty("clients", QVariantList());
        fixtureClients = false;
    }
}

void SurfaceWalk::step()
{
    if (!root || root->property("settingsReady").toBool() != true)
        return;
    if (index >= actions.size()) {
        end({});
        return;
    }
    if (action() == "editor-late"_L1) {
        lateStep();
        return;
    }
    if (!started && !begin())
        return;
    verify();
}

bool SurfaceWalk::open(const SurfaceRow &row, const QVariant &current)
{
    QVariantList args;
    if (row.args == Args::Current || row.args == Args::CurrentAndEmpty)
        args.append(current);
    if (row.args == Args::EmptyText || row.args == Args::CurrentAndEmpty)
        args.append(QString());
    switch (row.opens) {
    case Opens::View:
        root->setProperty("view", QString(row.view));
        surface = find(row.type);
        return true;
    case Opens::Store: {
        const bool ok = invokeFunction(root, row.call, args).called;
        // A surface closed a moment ago may still wait in the tree for its
        // deferred deletion beside the one just made: the shown one is the live one.
        surface = nullptr;
        for (QObject *object : objectsBelow(root, window)) {
            const QQmlContext *context = qmlContext(object);
            if (!isQmlInstance(object, row.type) || !context || !context->isValid())
                continue;
            if (!surface)
                surface = object;
            if (isTrue(object, "visible")) {
                surface = object;
                break;
            }
        }
        return ok;
    }
    case Opens::SurfaceAfter: {
        // The surface the store hands back is the live one: a closed one
        // may still be in the tree, waiting for its deferred deletion.
        QObject *made = row.ensure ? invokeFunction(root, row.ensure).value.value<QObject *>() : nullptr;
        surface = isQmlInstance(made, row.type) ? made : find(row.type);
        // "When found": a missing surface fails on the liveness test instead.
        if (!surface || !row.call)
            return true;
        return invokeFunction(surface, row.call, args).called;
    }
    }
    return false;
}

bool SurfaceWalk::clickFirstChoice()
{
    QObject *popup = surface ? surface->findChild<QObject *>(u"choice-popup"_s) : nullptr;
    auto *content = qobject_cast<QQuickItem *>(objectProperty(popup, "contentItem"));
    if (!content)
        return false;
    std::deque<QQuickItem *> queue{content};
    while (!queue.empty()) {
        QQuickItem *item = queue.front();
        queue.pop_front();
        if (item->inherits("QQuickItemDelegate") && item->property("index").toInt() == 0 && item->property("index").isValid()
            && item->isVisible())
            return clickItem(window, item);
        const QList<QQuickItem *> children = item->childItems();
        queue.insert(queue.end(), children.cbegin(), children.cend());
    }
    return false;
}

bool SurfaceWalk::begin()
{
    started = true;
    frameSeen = false;
    firstFrameMs = 0;
    actionClock.restart();
    const QString name = action();
    const QVariant current = plainProperty(root, "current");
    bool ok = true;

    auto scroll = [this]() -> QQuickItem * {
        QQuickItem *content = findByName(window, u"settings-content-scroll"_s);
        if (!content)
            end(u"Settings scroll unavailable"_s);
        return content;
    };

    if (const SurfaceRow *row = surfaceRow(name); row && name != "clients"_L1 && name != "client-select"_L1) {
        ok = open(*row, current);
    } else if (name.startsWith("settings:"_L1)) {
        if (QObject *page = find("SettingsPage"_L1))
            page->setProperty("section", name.mid(9));
        surface = find("SettingsPage"_L1);
    } else if (name == "settings-scroll-bottom"_L1) {
        QQuickItem *content = scroll();
        if (!content)
            return false;
        scrollBottom = qMax(0.0, content->property("contentHeight").toDouble() - content->property("height").toDouble());
        if (scrollBottom < 40) {
            end(u"Scrollable appearance fixture required"_s);
            return false;
        }
        content->setProperty("contentY", scrollBottom);
        window->update();
        surface = find("SettingsPage"_L1);
    } else if (name == "settings-check-top"_L1 || name == "settings-check-return"_L1) {
        QQuickItem *content = scroll();
        if (!content)
            return false;
        const double expected = name == "settings-check-top"_L1 ? 0.0 : scrollBottom;
        const QString mismatch = scrollMismatch(name, content->property("contentY").toDouble(), expected);
        if (!mismatch.isEmpty()) {
            end(mismatch);
            return false;
        }
        window->update();
        surface = find("SettingsPage"_L1);
    } else if (name == "draft"_L1) {
        surface = find("SettingsPage"_L1);
        draftPage = surface;
        providerSection = objectProperty(draftPage, "aiProvider");
        if (!providerSection) {
            end(u"Provider section unavailable"_s);
            return false;
        }
        const QVariantMap provider{{u"id"_s, u"custom"_s}, {u"model"_s, u"fixture-base"_s}, {u"baseUrl"_s, QString(kDraftBaseUrl)}};
        providerSection->setProperty(
            "config", QVariantMap{{u"selected"_s, u"custom"_s}, {u"mode"_s, u"own"_s}, {u"providers"_s, QVariantList{provider}}});
        providerSection->setProperty("provider", u"custom"_s);
        providerSection->setProperty("mode", u"own"_s);
        providerSection->setProperty("model", u"fixture-unsaved"_s);
        providerSection->setProperty("baseUrl", QString(kDraftBaseUrl));
    } else if (name == "draft-library"_L1) {
        root->setProperty("view", u"library"_s);
    } else if (name == "draft-return"_L1) {
        root->setProperty("view", u"settings"_s);
    } else if (name == "draft-hide"_L1) {
        window->hide();
    } else if (name == "draft-show"_L1) {
        window->show();
        window->requestActivate();
        // Without a window manager activation is only asked for: focus the window in-process.
        if (!window->isActive())
            focusWindowLocally(window);
    } else if (name == "draft-clear"_L1) {
        if (providerSection)
            providerSection->setProperty("config", QVariant::fromValue(nullptr));
    } else if (name == "library"_L1) {
        root->setProperty("view", u"library"_s);
        surface = nullptr;
    } else if (name == "clients"_L1) {
        if (focusPid != 0) {
            const QVariantList clients = plainProperty(root, "clients").toList();
            if (clients.size() != 1 || quint32(clients.first().toMap().value(u"pid"_s).toULongLong()) != focusPid) {
                end(u"Owned focus fixture was not tracked"_s);
                return false;
            }
        } else {
            // Clients nobody can bring forward: 0 and a pid no process has.
            root->setProperty("clients",
                              QVariantList{fixtureClient(0, u"Fixture A"_s, u"Fabric"_s),
                                           fixtureClient(4294967295.0, u"Fixture B"_s, u"Vanilla"_s)});
            fixtureClients = true;
        }
        surface = find("ClientPicker"_L1);
        if (surface)
            ok = invokeFunction(surface, "openMenu").called;
    } else if (name == "client-select"_L1) {
        root->setProperty("error", QString());
        if (focusPid != 0) {
            if (!window->isActive()) {
                end(u"Launcher is not foreground for the focus check"_s);
                return false;
            }
            QFile::remove(profile + "/focus-marker.json"_L1);
        }
        surface = find("ClientPicker"_L1);
        ok = clickFirstChoice();
    } else if (name == "close"_L1) {
        ok = surface && invokeFunction(surface, "close").called;
    } else {
        ok = false; // an action no row knows
    }

    if (finished)
        return false;
    if (!ok || (name != "library"_L1 && !surface)) {
        end("Surface action failed: "_L1 + name);
        return false;
    }
    // An action that changes nothing on screen still gets the frame it waits for.
    if (window->isVisible())
        window->update();
    return true;
}

void SurfaceWalk::verify()
{
    const QString name = action();
    if (actionClock.elapsed() > loadScaledMs(kActionMs)) {
        end("Surface transition deadline: "_L1 + name);
        return;
    }

    const bool shown = surface && isTrue(surface, "visible");
    if (name == "draft-hide"_L1) {
        if (window->isVisible())
            return;
    } else {
        const bool hidden = name == "library"_L1 || name == "close"_L1 || name == "draft-library"_L1;
        if (shown == hidden || !frameSeen)
            return;
    }
    if (isTrue(surface, "presenting"))
        return;
    if (name.startsWith("settings"_L1) && !isTrue(surface, "settled"))
        return;

    if (name.startsWith("draft"_L1) && name != "draft-clear"_L1) {
        const bool same = draftPage && draftPage.data() == find("SettingsPage"_L1) && providerSection
            && providerSection.data() == objectProperty(draftPage, "aiProvider")
            && providerSection->property("model").toString() == "fixture-unsaved"_L1 && isTrue(providerSection, "unsavedChanges");
        if (!same) {
            end("Unsaved provider draft lost: "_L1 + name);
            return;
        }
        if (!isTrue(draftPage, "keepAlive") || !isTrue(root, "settingsKeepAlive")) {
            end(u"Draft retention not active"_s);
            return;
        }
        if ((name == "draft-return"_L1 || name == "draft-show"_L1) && !isTrue(draftPage, "settled"))
            return;
    }
    if (name == "draft-clear"_L1 && isTrue(draftPage, "keepAlive"))
        return;

    if (hasProperty(surface, "contentReady")) {
        const bool ready = isTrue(surface, "contentReady");
        if ((name == "lan"_L1 || name == "server"_L1) && !ready) {
            end("Dialog content missing: "_L1 + name);
            return;
        }
        if (name == "lan"_L1 && reopenFixture) {
            if (index == 0) {
                surface->setProperty("port", QString(kTypedPort));
            } else if (surface->property("port").toString() != kTypedPort) {
                end(u"LAN port draft lost on reopen"_s);
                return;
            }
        }
        if (name == "close"_L1 && ready) {
            end(u"Closed dialog retained its view delegates"_s);
            return;
        }
    }

    if (name == "clients"_L1) {
        if (!surface)
            return;
        QObject *popup = surface->findChild<QObject *>(u"choice-popup"_s);
        if (!isTrue(popup, "opened"))
            return;
        window->grabWindow().save(profileFile(profile, {u"clients.png"_s}));
    }
    QJsonObject record;
    if (name == "client-select"_L1) {
        const QString error = root->property("error").toString();
        if (!surface)
            return;
        if (focusPid != 0) {
            if (!error.isEmpty()) {
                end(error);
                return;
            }
            QObject *popup = surface->findChild<QObject *>(u"choice-popup"_s);
            if (isTrue(popup, "visible") || !QFileInfo::exists(profile + "/focus-marker.json"_L1))
                return;
            record.insert(u"ownedWindowFocusConfirmed"_s, true);
        } else if (error.isEmpty() && !dismissed) {
            return; // the fixture clients cannot come forward: the store must say so
        }
        if (!dismissed) {
            pressEscape(window);
            root->setProperty("error", QString());
            dismissed = true;
        }
        // The picture shows the menu gone, not on its way out.
        QObject *popup = surface->findChild<QObject *>(u"choice-popup"_s);
        if (isTrue(popup, "visible"))
            return;
        dismissed = false;
        window->grabWindow().save(profileFile(profile, {u"clients-closed.png"_s}));
        root->setProperty("clients", QVariantList());
        fixtureClients = false;
    }
    record.insert(u"firstFrameMs"_s, firstFrameMs);
    record.insert(u"objects"_s, int(objectsBelow(root, window).size()));
    complete(record);
}

void SurfaceWalk::complete(QJsonObject record)
{
    record.insert(u"action"_s, action());
    record.insert(u"completeMs"_s, qint64(actionClock.elapsed()));
    steps.append(record);
    started = false;
    ++index;
}

bool SurfaceWalk::lateBegin(const QVariant &current)
{
    started = true;
    closeRequested = 0;
    actionClock.restart();
    invokeFunction(root, "ensureInstanceEditor");
    editor = find("InstanceEditor"_L1);
    QQmlEngine *engine = qmlEngine(root);
    if (!engine || !editor) {
        end(u"Late editor fixture unavailable"_s);
        return false;
    }
    const QJSValue store = storeValue();
    const InvokeResult edited = invokeFunction(editor, "edit", {current});
    const int sent = editor->property("versionRequest").toInt();
    if (!edited.called || sent == 0) {
        end(u"Late version request was not sent"_s);
        return false;
    }
    // The editor's versions request moves to a held id before the core can
    // answer it, so its answer never comes; the editor's scope awaits both
    // ids. Handed in as arguments: nothing global.
    const QJSValue park = engine->evaluate(u"(function (callbacks, scope, sent, held) {\n"
                                           "    callbacks[String(held)] = callbacks[String(sent)]\n"
                                           "    delete callbacks[String(sent)]\n"
                                           "    scope.sent(held)\n"
                                           "})"_s);
    const QJSValue scope = engine->toScriptValue(editor->property("requests").value<QObject *>());
    const QJSValue parked = park.isCallable()
        ? park.call({store.property(u"callbacks"_s), scope, QJSValue(sent), QJSValue(kHeldRequest)})
        : park;
    if (parked.isError() || !scope.isQObject()) {
        end(u"Late editor request could not be held"_s);
        return false;
    }
    heldCallback = true;
    lateDone = store.property(u"callbacks"_s).property(QString(kHeldKey)).property(u"done"_s);
    if (!lateDone.isCallable()) {
        end(u"Late request callback missing"_s);
        return false;
    }
    return true;
}

void SurfaceWalk::lateStep()
{
    if (!started && !lateBegin(plainProperty(root, "current")))
        return;
    if (actionClock.elapsed() >= loadScaledMs(kLateEditorMs)) {
        end(u"Late editor teardown deadline"_s);
        return;
    }
    if (closeRequested == 0) {
        if (!editor || !isTrue(editor, "presenting")) {
            invokeFunction(editor, "close");
            closeRequested = 1;
        }
    }
    if (editor)
        return;
    // Destroyed. A detached request is either forgotten (no entry, so a late
    // answer is dropped) or answered by a callback that is no longer the editor's.
    QJSValue callbacks = storeValue().property(u"callbacks"_s);
    const QJSValue entry = callbacks.property(QString(kHeldKey));
    if (entry.isObject()) {
        const QJSValue done = entry.property(u"done"_s);
        if (!done.isCallable() || done.strictlyEquals(lateDone)) {
            end(u"Destroyed editor retained its callback"_s);
            return;
        }
        QQmlEngine *engine = qmlEngine(root);
        QJSValue rows = engine->newArray(1);
        QJSValue row = engine->newObject();
        row.setProperty(u"id"_s, u"fixture-late"_s);
        row.setProperty(u"type"_s, u"release"_s);
        rows.setProperty(0, row);
        const QJSValue result = done.call({rows});
        if (result.isError()) {
            end("Late callback error: "_L1 + result.toString());
            return;
        }
    }
    callbacks.deleteProperty(QString(kHeldKey));
    heldCallback = false;
    lateDone = QJSValue();
    complete(QJsonObject{{u"destroyedBeforeReply"_s, true}, {u"callbackDetached"_s, true}, {u"lateCallbackError"_s, false}});
}
} // namespace

SurfaceList chooseSurfaceList(bool reopenFixture, bool clientsFixture, quint32 focusPid)
{
    if (reopenFixture)
        return SurfaceList::DialogReopen;
    if (focusPid == 0 && !clientsFixture)
        return SurfaceList::Full;
    return SurfaceList::ClientFocus;
}

QStringList surfaceActions(SurfaceList list)
{
    const QStringList &all = list == SurfaceList::DialogReopen ? reopenList()
        : list == SurfaceList::Full                            ? fullList()
                                                               : QStringList{u"clients"_s, u"client-select"_s};
    QStringList actions;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (known(all.at(i))) {
            actions.append(all.at(i));
        } else if (i + 1 < all.size() && all.at(i + 1) == "close"_L1) {
            ++i;
        }
    }
    return actions;
}

quint32 readFocusPid(const QString &profile)
{
    const QJsonObject fixture = readSmallObject(profile + "/focus-fixture.json"_L1);
    return quint32(fixture.value("pid"_L1).toInteger(0));
}

QString scrollMismatch(const QString &action, double actual, double expected)
{
    if (qAbs(actual - expected) <= 1)
        return {};
    return "Settings section scroll was not restored: "_L1 + action + " actual="_L1 + number6(actual) + " expected="_L1
        + number6(expected);
}

void walkSurfaces(const SelfCheckContext &context, const QStringList &actions)
{
    auto run = std::make_shared<SurfaceWalk>();
    run->self = run;
    run->name = u"checkLazySurfaces"_s;
    run->reportName = u"lazy-actions.json"_s;
    run->ending = Ending::D;
    run->reportKeys = ReportPassed | ReportError | ReportBoundary;
    run->boundary = u"The run drives route and dialog actions programmatically through the interface "
                    "and sends real in-process pointer events in the full-HD window; it uses authored "
                    "data and involves no signed-in services, no installation and no game launch; the "
                    "owned focus fixture needs an interactive desktop."_s;
    const QString profile = context.profileDirectory;
    run->focusPid = readFocusPid(profile);
    run->reopenFixture = QFileInfo::exists(profile + "/dialog-reopen-fixture.json"_L1);
    run->actions = actions;
    if (run->focusPid != 0 && !interactiveDesktopAvailable()) {
        run->root = context.root;
        run->window = context.window;
        run->profile = profile;
        run->blocked = true;
        run->wiring = false;
        finish(run, u"Interactive desktop unavailable"_s);
        return;
    }
    StartOptions options;
    options.intervalMs = 35;
    options.resize = true;
    options.frames = true;
    start(run, context, options);
}

void checkLazySurfaces(const SelfCheckContext &context)
{
    const QString profile = context.profileDirectory;
    if (QFileInfo::exists(profile + "/feedback-fixture.json"_L1)) {
        checkLauncherFeedback(context);
        return;
    }
    const SurfaceList list = chooseSurfaceList(QFileInfo::exists(profile + "/dialog-reopen-fixture.json"_L1),
                                               QFileInfo::exists(profile + "/clients-fixture.json"_L1), readFocusPid(profile));
    walkSurfaces(context, surfaceActions(list));
}
