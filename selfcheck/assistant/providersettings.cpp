#include "assistantchecks.h"

#include "checkhelpers.h"
#include "finditem.h"
#include "synthinput.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace ProviderSettings {
namespace {
// Stands in for the account and the key store: signed in under a label, it
// answers only the configuration read, a turn later, and holds no credential.
constexpr auto kFixtureStore = R"(import QtQuick
import VynLauncher
QtObject {
    id: store
    property QtObject vyn: QtObject { property string accountId: "preview-provider" }
    signal aiKeysChanged()
    function t(key) {
        const text = i18n.messages[key]
        return text === undefined ? key : text
    }
    readonly property RequestRouter requests: RequestRouter {
        bridge: store.bridge
        translations: null
    }
    readonly property QtObject bridge: QtObject {
        id: bridge
        property int sent: 0
        signal response(var id, var value, var failure)
        signal event(string name, var payload)
        function invoke(command, args) {
            sent += 1
            const id = sent
            const ids = ["xai", "openai", "gemini", "anthropic", "deepseek", "openrouter", "groq",
                         "mistral", "custom"]
            const known = command === "ai_keys" && args && args.action === "get"
            const value = known ? {
                selected: "openai",
                mode: "launcher",
                providers: ids.map(name => ({ id: name, configured: false, model: "", baseUrl: "" }))
            } : null
            Qt.callLater(function () {
                bridge.response(id, value, known ? "" : "Unexpected fixture action")
            })
            return id
        }
    }
}
)";

// A failure without an error text of its own must not pass as success.
constexpr auto kNoStore = "Fixture store could not be created"_L1;

constexpr qint64 kSettleMs = 250;
constexpr qint64 kInterruptMs = 50;
constexpr quint64 kSettleFrames = 16; // 250 ms at 60 Hz
constexpr int kQuietFrames = 3;

const QLatin1StringView kStates[] = {"openai"_L1, "custom"_L1, "light-custom"_L1, "light-choice"_L1};

QVariantList optionFixture()
{
    return {QVariantMap{{u"value"_s, u"a"_s}, {u"label"_s, u"Alpha"_s}},
            QVariantMap{{u"value"_s, u"b"_s}, {u"label"_s, u"Blocked"_s}, {u"disabled"_s, true}},
            QVariantMap{{u"value"_s, u"c"_s}, {u"label"_s, u"Charlie"_s}}};
}

QJsonObject geometry(const QObject *object)
{
    QJsonObject entry;
    for (const char *key : {"x", "y", "width", "height"})
        entry.insert(QLatin1StringView(key), plainProperty(object, key).toDouble());
    return entry;
}
} // namespace

bool colourAnimationRunning(QObject *root, QQuickWindow *window)
{
    // What a repeater or a view makes is nobody's object child: the walk
    // follows child items as well as object children, each object once.
    QList<QObject *> pending;
    if (root)
        pending.append(root);
    if (window && window->contentItem())
        pending.append(window->contentItem());
    QSet<QObject *> seen(pending.cbegin(), pending.cend());
    while (!pending.isEmpty()) {
        QObject *object = pending.takeLast();
        if (object->inherits("QQuickColorAnimation") && object->property("running").toBool())
            return true;
        QList<QObject *> next = object->children();
        if (auto *item = qobject_cast<QQuickItem *>(object)) {
            const QList<QQuickItem *> items = item->childItems();
            next.append(QList<QObject *>(items.cbegin(), items.cend()));
        }
        for (QObject *child : std::as_const(next)) {
            if (!seen.contains(child)) {
                seen.insert(child);
                pending.append(child);
            }
        }
    }
    return false;
}

bool Run::quietFrame()
{
    if (colourAnimationRunning(root, window)) {
        quietFrames = 0;
        return false;
    }
    if (++quietFrames < kQuietFrames)
        return false;
    quietFrames = 0;
    return true;
}

void Run::addReportFields(QJsonObject &report) const
{
    report.insert(u"states"_s, states);
    report.insert(u"keyboard"_s, checks);
}

void Run::key(Qt::Key key, const QString &text)
{
    tapKey(window, key, {}, text);
}

int Run::currentIndex() const
{
    return plainProperty(optionList, "currentIndex").toInt();
}

QString Run::mode() const
{
    return plainProperty(page, "mode").toString();
}

QVariant Run::shown(const QString &expression) const
{
    QQmlContext *context = selection ? qmlContext(selection) : nullptr;
    if (!context)
        return {};
    QQmlExpression evaluated(context, selection, expression);
    const QVariant value = evaluated.evaluate();
    return evaluated.hasError() ? QVariant() : value;
}

// The transition lasts a few frames, and on a loaded machine one slow frame
// can outlast it. So the display takes a new value at once (as it would by
// itself a turn later), the step looks in the same turn, and a timer brings
// the step back when the interruption is due.
void Run::resync()
{
    shown(u"sync()"_s);
}

void Run::tickSoon(int delayMs)
{
    std::weak_ptr<ContentRun> self = weak_from_this();
    QTimer::singleShot(delayMs, window, [self]() {
        if (auto run = self.lock())
            tick(run);
    });
}

void Run::wait()
{
    if (window)
        window->update();
}

void Run::step()
{
    if (finished || capturing || !root)
        return;
    // What was found once may be gone with its page.
    if (phase >= 1 && !page)
        return end(u"Provider page missing"_s);
    if (phase >= 5 && (!choice || !popup || !optionList))
        return end(u"Priority choice missing"_s);
    if (phase >= 10 && !selection)
        return end(u"Selected value missing"_s);
    switch (phase) {
    case 0: {
        if (!flagOf(root, "captureDone"))
            return wait();
        page = findObject(root, window ? window->contentItem() : nullptr, u"ai-provider-settings"_s);
        if (!page)
            return end(u"Provider page missing"_s);
        QQmlContext *context = qmlContext(root);
        if (!context)
            return end(QString(kNoStore));
        QQmlComponent component(context->engine());
        component.setData(QByteArray(kFixtureStore), QUrl());
        QObject *store = component.create(context);
        if (!store) {
            const QString error = component.errorString();
            return end(error.isEmpty() ? QString(kNoStore) : error);
        }
        store->setParent(root);
        page->setProperty("store", QVariant::fromValue(store));
        phase = 1;
        settleClock.start();
        return wait();
    }
    case 1:
    case 2:
    case 3:
    case 4: {
        if (flagOf(page, "loading") || (phase == 4 && !flagOf(popup, "opened")) || settleClock.elapsed() < kSettleMs
            || !quietFrame())
            return wait();
        capturing = true;
        const QString state = kStates[phase - 1];
        std::weak_ptr<ContentRun> self = weak_from_this();
        QTimer::singleShot(0, window, [self, state]() {
            if (auto run = std::static_pointer_cast<Run>(self.lock()))
                run->capture(state);
        });
        return;
    }
    case 5:
        if (flagOf(popup, "visible"))
            return wait();
        if (!flagOf(choice, "activeFocus"))
            return end(u"Choice did not restore trigger focus"_s);
        recordCheck(u"selection-restores-focus"_s);
        phase = 6;
        invokeFunction(choice, "openMenu");
        return wait();
    case 6: {
        if (!flagOf(popup, "opened"))
            return wait();
        if (currentIndex() != 1)
            return end(u"Reopened choice did not focus selected option"_s);
        key(Qt::Key_End);
        if (currentIndex() != 2)
            return end(u"End navigation failed"_s);
        key(Qt::Key_Home);
        if (currentIndex() != 0)
            return end(u"Home navigation failed"_s);
        const QVariantList options = plainProperty(choice, "options").toList();
        const QString label = options.value(options.size() - 1).toMap().value(u"label"_s).toString();
        key(Qt::Key_unknown, label.left(1));
        if (currentIndex() != 2)
            return end(u"Choice typeahead failed"_s);
        recordCheck(u"selected-home-end-typeahead"_s);
        key(Qt::Key_Escape);
        phase = 7;
        return wait();
    }
    case 7:
        if (flagOf(popup, "visible"))
            return wait();
        if (mode() != "own"_L1)
            return end(u"Escape changed the selected mode"_s);
        recordCheck(u"escape-preserves-selection"_s);
        choice->setProperty("options", optionFixture());
        choice->setProperty("value", u"a"_s);
        phase = 8;
        invokeFunction(choice, "openMenu");
        return wait();
    case 8: {
        if (!flagOf(popup, "opened"))
            return wait();
        key(Qt::Key_Down);
        if (currentIndex() != 2)
            return end(u"Disabled choice was not skipped"_s);
        recordCheck(u"disabled-option-skipped"_s);
        key(Qt::Key_C, u"c"_s);
        key(Qt::Key_Space, u" "_s);
        const QString query = plainProperty(choice, "typeahead").toString();
        if (!flagOf(popup, "visible") || query != "c "_L1) {
            QQuickItem *focus = window ? window->activeFocusItem() : nullptr;
            return end(u"Typeahead Space: popup=%1 query='%2' focus=%3 mode=%4"_s.arg(
                QString::number(flagOf(popup, "visible") ? 1 : 0), query, focus ? focus->objectName() : QString(), mode()));
        }
        recordCheck(u"typeahead-space-keeps-popup-open"_s);
        choice->setProperty("typeahead", QString());
        key(Qt::Key_Space);
        phase = 9;
        return wait();
    }
    case 9:
        if (flagOf(popup, "visible"))
            return wait();
        if (mode() != "c"_L1)
            return end(u"Space did not choose the focused option"_s);
        recordCheck(u"space-selects-option"_s);
        selection = choice->findChild<QObject *>(u"choice-selection"_s);
        if (!selection)
            return end(u"Selected value missing"_s);
        phase = 10;
        return wait();
    case 10:
        if (flagOf(selection, "transitioning"))
            return wait();
        if (!shown(u"outgoing.length===0 && !currentItem.layer.enabled "
                   "&& currentItem.snapshot.label==='Charlie'"_s)
                 .toBool())
            return end(u"Settled selected value retained a layer or an outgoing item"_s);
        choice->setProperty("value", u"a"_s);
        phase = 11;
        settleClock.restart();
        tickSoon(kInterruptMs);
        resync();
        return step();
    case 11:
        if (!flagOf(selection, "transitioning"))
            return wait();
        if (!shown(u"outgoing.length===1 && currentItem.layer.enabled && outgoing[0].layer.enabled "
                   "&& currentItem.snapshot.label==='Alpha'"_s)
                 .toBool())
            return end(u"Selected value did not retain the outgoing content and temporary blur layers"_s);
        if (settleClock.elapsed() < kInterruptMs)
            return wait();
        choice->setProperty("value", u"c"_s);
        phase = 12;
        resync();
        return step();
    case 12:
        if (shown(u"currentItem.snapshot.label"_s).toString() != "Charlie"_L1)
            return wait();
        if (!shown(u"outgoing.length===2 && currentItem.layer.enabled"_s).toBool())
            return end(u"Interrupted selected-value transition discarded visible content"_s);
        recordCheck(u"selected-value-interruption"_s);
        phase = 13;
        settleClock.restart();
        settleFrom = frames;
        return wait();
    case 13:
        // Slow frames move animations by one display interval each, behind
        // the wall clock: the delay is counted in presented frames as well.
        if (settleClock.elapsed() < kSettleMs || frames - settleFrom < kSettleFrames)
            return wait();
        if (!shown(u"!transitioning && outgoing.length===0 && !currentItem.layer.enabled "
                   "&& currentItem.opacity===1 && currentItem.offset===0 "
                   "&& currentItem.blurAmount===0"_s)
                 .toBool())
            return end(u"Selected-value transition did not settle and release GPU layers"_s);
        recordCheck(u"selected-value-releases-layers"_s);
        // Motion stays off for the rest of the run.
        shown(u"UiMotion.enabled=false"_s);
        choice->setProperty("value", u"a"_s);
        phase = 14;
        return wait();
    case 14:
        if (shown(u"currentItem.snapshot.label"_s).toString() != "Alpha"_L1)
            return wait();
        if (!shown(u"!transitioning && outgoing.length===0 && !currentItem.layer.enabled "
                   "&& currentItem.opacity===1 && currentItem.offset===0"_s)
                 .toBool())
            return end(u"Reduced-motion selected value did not snap"_s);
        recordCheck(u"selected-value-reduced-motion"_s);
        return end(QString());
    }
}

void Run::capture(const QString &state)
{
    if (finished)
        return;
    QJsonObject record{{u"provider"_s, state}};
    if (auto *item = qobject_cast<QQuickItem *>(page)) {
        const QPointF corner = item->mapToScene(QPointF(0, 0));
        record.insert(u"x"_s, corner.x());
        record.insert(u"y"_s, corner.y());
        record.insert(u"width"_s, item->width());
        record.insert(u"height"_s, item->height());
    }
    if (phase == 4)
        record.insert(u"popup"_s, geometry(popup));
    if (!saveCaptureState(*this, state, record, states))
        return end(u"Cannot save provider screenshot"_s);

    switch (phase) {
    case 1:
        phase = 2;
        invokeFunction(page, "pick", {u"custom"_s});
        settleClock.restart();
        break;
    case 2: {
        phase = 3;
        QVariantMap settings = plainProperty(root, "settings").toMap();
        settings.insert(u"theme"_s, u"light"_s);
        root->setProperty("settings", settings);
        settleClock.restart();
        break;
    }
    case 3:
        phase = 4;
        choice = page ? page->findChild<QObject *>(u"api-key-priority"_s) : nullptr;
        if (!choice)
            return end(u"Priority choice missing"_s);
        // The selector makes its list at the first opening.
        if (!invokeFunction(choice, "openMenu").called)
            return end(u"Choice popup missing"_s);
        popup = choice->findChild<QObject *>(u"choice-popup"_s);
        if (!popup)
            return end(u"Choice popup missing"_s);
        settleClock.restart();
        break;
    case 4:
        optionList = choice ? choice->findChild<QObject *>(u"choice-list"_s) : nullptr;
        if (!optionList)
            return end(u"Choice list missing"_s);
        // Without a window manager the process makes its window the focus
        // window itself, so that the keys reach the list.
        focusWindowLocally(window);
        key(Qt::Key_Down);
        if (currentIndex() != 1)
            return end(u"Arrow navigation failed"_s);
        key(Qt::Key_Return);
        if (mode() != "own"_L1)
            return end(u"Return did not select the focused option"_s);
        recordCheck(u"arrow-return-selects"_s);
        phase = 5;
        break;
    }
    capturing = false;
    wait();
}

std::shared_ptr<Run> makeRun()
{
    auto run = std::make_shared<Run>();
    run->name = u"captureProviderSettings"_s;
    run->ending = Ending::A;
    run->reportKeys = ReportPassed | ReportError | ReportBoundary;
    run->boundary = u"Real provider controls and key-event delivery inside the launcher window "
                    "with isolated account and configuration doubles; no credentials, no provider "
                    "calls, no operating-system input."_s;
    return run;
}
} // namespace ProviderSettings

void captureProviderSettings(const SelfCheckContext &context)
{
    auto run = ProviderSettings::makeRun();
    run->declare(u"--capture-provider-settings");
    // No repeating timer: the step runs once per presented frame and a
    // single shot bounds the whole run.
    const qint64 bound = run->deadlineMs;
    run->deadlineMs = 0;
    QObject *owner = beginWiring(run, context);
    if (context.window) {
        QObject::connect(context.window, &QQuickWindow::frameSwapped, context.window, [run]() {
            run->onFrame();
            tick(run);
        });
    }
    QTimer::singleShot(bound, owner, [run]() { run->end(u"Provider capture timeout"_s); });
    if (context.window)
        context.window->update();
    run->wiring = false;
}
