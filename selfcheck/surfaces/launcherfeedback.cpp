#include "launcherfeedback.h"

#include "checkframe.h"
#include "checkhelpers.h"
#include "checkreport.h"
#include "finditem.h"
#include "profilefiles.h"
#include "selfchecktable.h"
#include "synthinput.h"

#include <QHash>
#include <QJsonArray>
#include <QMetaEnum>
#include <QPointer>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
constexpr qint64 kDeadlineMs = 45000;
// Inside the case's 180 s, so that a hang still leaves its report.
constexpr qint64 kLongestDeadlineMs = 120000;
constexpr qint64 kHiddenMs = 3400;
constexpr qint64 kRefreshMs = 6000;
constexpr qint64 kSavedMs = 3000;
constexpr qint64 kSettleMs = 179;
// What the output still holds once an effect has handed it all of its sound
// (its read-ahead and buffer, about 0.2 s), with room to spare.
constexpr qint64 kDrainMs = 1000;
constexpr qreal kMargin = 190;

QVariantMap sounds(bool on)
{
    return {{u"uiSounds"_s, on}, {u"uiVolume"_s, 10}, {u"introSound"_s, false}};
}

bool isTrue(const QObject *object, const char *name)
{
    return object && object->property(name).toBool();
}

// The sound service's effects come from a module of their own: they are
// reached through their meta-object.
bool effectStatusIs(const QObject *effect, const char *status)
{
    const QMetaObject *meta = effect->metaObject();
    const QMetaEnum statuses = meta->enumerator(meta->indexOfEnumerator("Status"));
    return statuses.isValid() && effect->property("status").toInt() == statuses.keyToValue(status);
}

// Counts the starts of the effects it is connected to.
class PlaybackCounter : public QObject
{
    Q_OBJECT
public:
    explicit PlaybackCounter(int *count)
        : m_count(count)
    {
    }

public Q_SLOTS:
    void playingChanged()
    {
        if (isTrue(sender(), "playing"))
            ++*m_count;
    }

private:
    int *m_count;
};

class FeedbackRun : public CheckRun
{
public:
    QStringList actions;
    QPointer<QObject> audio;
    QPointer<QObject> i18n;
    int playbackCount = 0;
    int playbackAtBegin = 0;
    int discordGeneration = 0;
    bool started = false;
    bool hidden = false;
    bool discordGone = false;
    bool hiddenTimed = false;
    QElapsedTimer actionClock;
    QSet<QObject *> knownEffects;
    // Since when each effect has said it plays with all of its sound handed over.
    QHash<QObject *, QElapsedTimer> drained;
    // The run's own: its connections go with the run or with their effect.
    std::unique_ptr<PlaybackCounter> counter;
    std::weak_ptr<FeedbackRun> self;
    // What the last tick waited on, for the deadline's message.
    QString waitingFor;

    void step() override;
    QString deadlineMessage() const override
    {
        const QString at = phase < 0 ? u"the start"_s : phase < actions.size() ? actions.at(phase) : u"the end"_s;
        return deadlineText + " at "_L1 + at + ", waiting for "_L1 + waitingFor;
    }

private:
    void end(const QString &error)
    {
        if (auto me = self.lock())
            finish(me, error);
    }
    QString action() const { return actions.at(phase); }
    QList<QObject *> effects() const
    {
        QList<QObject *> found;
        if (audio) {
            for (QObject *child : audio->findChildren<QObject *>()) {
                if (child->inherits("QSoundEffect"))
                    found.append(child);
            }
        }
        return found;
    }
    QObject *discord() const
    {
        for (QObject *object : objectsBelow(root, window)) {
            if (object->objectName() == "settings-discord"_L1)
                return object;
        }
        // Sections made by an asynchronous loader hang in the item tree only.
        return findByName(window, u"settings-discord"_s);
    }
    void configure(bool on) { invokeFunction(audio, "configure", {sounds(on)}); }
    void grab(const QString &name) const
    {
        const QString path = profileFile(profile, {name});
        if (window && !path.isEmpty())
            window->grabWindow().save(path);
    }
    // Without a window manager activation is only asked for: focus the window in-process.
    void activate()
    {
        window->requestActivate();
        if (!window->isActive())
            focusWindowLocally(window);
    }
    bool hiddenTick();
    bool soundEnded(QObject *effect);
    void connectEffects();
    bool begin();
    void verify();
    QObject *openMenu() const;
    bool anySettingsPageUnsettled() const;
    QJsonObject savedSettings(bool *readable) const;
};

bool FeedbackRun::hiddenTick()
{
    QObject *page = discord();
    if (!page)
        discordGone = true;
    else if (isTrue(page, "foreground")) {
        end(u"Hidden Discord page remains active"_s);
        return true;
    }
    if (!hiddenTimed) {
        hiddenTimed = true;
        if (page)
            discordGeneration = page->property("generation").toInt();
        actionClock.restart();
    }
    if (actionClock.elapsed() < kHiddenMs)
        return true;
    if (page && page->property("generation").toInt() != discordGeneration) {
        end(u"Discord polling continued while hidden"_s);
        return true;
    }
    hidden = false;
    window->show();
    activate();
    return true;
}

// The output can miss the end of a short sound (its feed wakes again right
// after the stream ran dry and drops the report): the effect then says it
// plays, silent, until it is started or stopped again. Once all of its sound
// is handed over, the output gets kDrainMs to tell the end; a start after that
// restarts the effect and counts once, like any other.
bool FeedbackRun::soundEnded(QObject *effect)
{
    const bool playing = isTrue(effect, "playing");
    if (!playing || effect->property("loopsRemaining").toInt() != 0) {
        drained.remove(effect);
        return !playing;
    }
    auto since = drained.find(effect);
    if (since == drained.end()) {
        since = drained.insert(effect, QElapsedTimer());
        since->start();
    }
    return since->elapsed() >= loadScaledMs(kDrainMs);
}

void FeedbackRun::connectEffects()
{
    for (QObject *effect : effects()) {
        if (knownEffects.contains(effect))
            continue;
        knownEffects.insert(effect);
        if (!counter)
            counter = std::make_unique<PlaybackCounter>(&playbackCount);
        QObject::connect(effect, SIGNAL(playingChanged()), counter.get(), SLOT(playingChanged()));
    }
}

QObject *FeedbackRun::openMenu() const
{
    for (QObject *object : objectsBelow(root, window)) {
        if (object->inherits("QQuickMenu") && isTrue(object, "opened"))
            return object;
    }
    return nullptr;
}

bool FeedbackRun::anySettingsPageUnsettled() const
{
    for (QObject *object : objectsBelow(root, window)) {
        if (isQmlInstance(object, "SettingsPage"_L1) && !isTrue(object, "settled"))
            return true;
    }
    return false;
}

QJsonObject FeedbackRun::savedSettings(bool *readable) const
{
    const QJsonObject settings = readSmallObject(profile + "/settings.json"_L1, 4 * 1024 * 1024);
    *readable = !settings.isEmpty();
    return settings;
}

bool FeedbackRun::begin()
{
    waitingFor = u"the last sound to end"_s;
    bool ended = true;
    for (QObject *effect : effects())
        ended = soundEnded(effect) && ended;
    if (!ended)
        return false;
    playbackAtBegin = playbackCount;
    actionClock.restart();
    const QString name = action();

    if (name == "discord-background"_L1) {
        waitingFor = u"the Discord page in front, not refreshing"_s;
        QObject *page = discord();
        if (!page || !isTrue(page, "foreground") || isTrue(page, "refreshing"))
            return false;
        discordGeneration = page->property("generation").toInt();
        started = true;
        hidden = true;
        window->hide();
        return true;
    }
    if (name == "settings-open"_L1) {
        if (!clickItem(window, findByName(window, u"navigation-settings"_s))) {
            end(u"Settings navigation button unavailable"_s);
            return false;
        }
        started = true;
        return true;
    }
    if (name == "instance-menu"_L1) {
        const QString id = plainProperty(root, "current").toMap().value(u"id"_s).toString();
        if (!clickItem(window, findByName(window, "instance-actions-"_L1 + id))) {
            end(u"Instance actions button unavailable"_s);
            return false;
        }
        started = true;
        return true;
    }

    QString target = name;
    if (name == "muted-tab"_L1) {
        configure(false);
        target = u"settings-tab-launcher"_s;
    } else if (name.startsWith("talvora-bridge-"_L1)) {
        target = u"settings-talvora-bridge"_s;
    } else if (name.startsWith("language-"_L1)) {
        target = "settings-language-"_L1 + name.mid(9);
    }
    waitingFor = "the control "_L1 + target;
    QQuickItem *item = findByName(window, target);
    if (!item)
        return false; // not made yet: tried again on the next tick
    if (!scrollAndClick(window, item, kMargin)) {
        end("Native click failed: "_L1 + name);
        return false;
    }
    started = true;
    return true;
}

void FeedbackRun::verify()
{
    const QString name = action();
    waitingFor = "the outcome of "_L1 + name;
    if (name == "instance-menu"_L1) {
        QObject *menu = openMenu();
        if (!menu)
            return;
        QSet<QString> kinds;
        QList<QQuickItem *> items = menu->findChildren<QQuickItem *>();
        if (auto *content = qvariant_cast<QQuickItem *>(menu->property("contentItem")))
            items += content->findChildren<QQuickItem *>();
        for (QQuickItem *item : std::as_const(items)) {
            if (item->isVisible() && item->property("kind").isValid())
                kinds.insert(item->property("kind").toString());
        }
        if (!kinds.contains(u"assistant"_s)) {
            end(u"Gemini menu artwork is missing"_s);
            return;
        }
        if (!kinds.contains(u"dna"_s)) {
            end(u"Dera ZAV menu artwork is missing"_s);
            return;
        }
        grab(u"gemini-menu.png"_s);
        invokeFunction(menu, "close");
    } else if (name == "settings-open"_L1) {
        if (!findByName(window, u"settings-tab-launcher"_s))
            return;
    } else if (actionClock.elapsed() <= kSettleMs) {
        return;
    }
    if (name.startsWith("settings-tab-"_L1) && anySettingsPageUnsettled())
        return;
    if (name == "settings-tab-appearance"_L1)
        grab(u"appearance-settings.png"_s);

    if (name == "discord-background"_L1) {
        QObject *page = discord();
        const int floor = discordGone ? 0 : discordGeneration;
        if (!page || !isTrue(page, "foreground") || page->property("generation").toInt() <= floor) {
            if (actionClock.elapsed() >= kRefreshMs)
                end(u"Discord did not refresh on return"_s);
            return;
        }
    }

    const bool played = playbackCount > playbackAtBegin;
    const bool silent = name == "muted-tab"_L1 || name == "discord-background"_L1;
    if (played == silent) {
        end("Unexpected playback: "_L1 + name);
        return;
    }

    if (name.startsWith("language-"_L1)) {
        bool readable = false;
        const QJsonObject saved = savedSettings(&readable);
        if (!readable)
            return;
        const QString code = name.mid(9);
        if (saved.value("language"_L1).toString() != code) {
            if (actionClock.elapsed() >= kSavedMs)
                end(u"Language preference was not saved"_s);
            return;
        }
        const QString expected = invokeFunction(i18n, "text", {u"settings.game"_s}).value.toString();
        QQuickItem *tab = findByName(window, u"settings-tab-game"_s);
        bool rendered = false;
        for (QQuickItem *item : tab ? tab->findChildren<QQuickItem *>() : QList<QQuickItem *>()) {
            if (item->property("text").toString() == expected) {
                rendered = true;
                break;
            }
        }
        if (!rendered || expected.isEmpty()) {
            end("Rendered language binding is stale: "_L1 + name);
            return;
        }
        if (code == "ru"_L1)
            grab(u"language-settings.png"_s);
    }

    if (name.startsWith("talvora-bridge-"_L1)) {
        bool readable = false;
        const QJsonObject saved = savedSettings(&readable);
        if (!readable) {
            end(u"Saved preferences missing"_s);
            return;
        }
        const bool wanted = name.endsWith("-on"_L1);
        if (saved.value("talvoraBridge"_L1).toBool(false) != wanted) {
            if (actionClock.elapsed() >= kSavedMs)
                end("Bridge preference was not saved: "_L1 + name);
            return;
        }
        if (!wanted)
            grab(u"advanced-settings.png"_s);
    }

    checks.append(QJsonObject{{u"action"_s, name}, {u"playbackStarted"_s, played}, {u"elapsedMs"_s, qint64(actionClock.elapsed())}});
    started = false;
    // The sounds the next action waits out are this one's.
    drained.clear();
    ++phase;
}

void FeedbackRun::step()
{
    if (!root || !window)
        return;
    if (hidden) {
        waitingFor = u"the hidden window's pause"_s;
        hiddenTick();
        return;
    }
    waitingFor = u"the settings"_s;
    if (root->property("settingsReady").toBool() != true)
        return;
    waitingFor = u"the window's activation"_s;
    if (!window->isActive()) {
        if (window->isVisible())
            activate();
        return;
    }
    connectEffects();
    if (phase == -1) {
        // The shell is built after the first frame: a loaded machine can
        // activate the window before the navigation exists.
        QQuickItem *library = findByName(window, u"navigation-library"_s);
        waitingFor = "the control navigation-library ("_L1 + clickRefusal(library) + u')';
        if (!library || !library->isVisible() || library->width() <= 0 || library->height() <= 0)
            return;
        configure(true);
        if (!clickItem(window, library)) {
            end("Initial native input failed: "_L1 + clickRefusal(library));
            return;
        }
        phase = 0;
        return;
    }
    waitingFor = u"four sound effects"_s;
    const QList<QObject *> all = effects();
    if (all.size() < 4)
        return;
    bool ready = true;
    for (QObject *effect : all) {
        if (effectStatusIs(effect, "Error")) {
            end(u"Sound asset/output error"_s);
            return;
        }
        ready = ready && effectStatusIs(effect, "Ready");
    }
    waitingFor = u"the sound effects to load"_s;
    if (!ready)
        return;
    if (phase >= actions.size()) {
        end({});
        return;
    }
    if (!started && !begin())
        return;
    if (started && !hidden)
        verify();
}
} // namespace

QStringList feedbackActions(bool bridgeOnly)
{
    if (bridgeOnly)
        return {u"settings-open"_s, u"settings-tab-advanced"_s, u"talvora-bridge-on"_s, u"talvora-bridge-off"_s};
    return {u"navigation-catalog"_s,
            u"navigation-library"_s,
            u"instance-menu"_s,
            u"settings-open"_s,
            u"settings-tab-advanced"_s,
            u"talvora-bridge-on"_s,
            u"talvora-bridge-off"_s,
            u"settings-tab-discord"_s,
            u"discord-background"_s,
            u"settings-tab-launcher"_s,
            u"settings-sound-preview"_s,
            u"settings-tab-game"_s,
            u"settings-tab-appearance"_s,
            u"settings-tab-language"_s,
            u"language-en"_s,
            u"language-ru"_s,
            u"muted-tab"_s};
}

void runLauncherFeedback(const SelfCheckContext &context, const QStringList &actions)
{
    auto run = std::make_shared<FeedbackRun>();
    run->self = run;
    run->name = u"checkLauncherFeedback"_s;
    run->reportName = u"feedback-check.json"_s;
    run->ending = Ending::D;
    run->reportKeys = ReportPassed | ReportError | ReportChecks | ReportBoundary;
    // It catches a hang: a loaded machine stretches it.
    run->deadlineMs = std::min(loadScaledMs(kDeadlineMs), kLongestDeadlineMs);
    run->deadlineText = u"Launcher feedback deadline"_s;
    run->phase = -1;
    run->boundary = u"The run uses the launcher's real interface controls, the in-process native "
                    "pointer path and real sound-effect playback on an isolated, authored profile; "
                    "the language timings include synchronous bindings, not human listening or the "
                    "latency of a physical display."_s;
    run->actions = actions;
    if (QQmlContext *qml = context.root ? qmlContext(context.root) : nullptr) {
        run->audio = qml->contextProperty(u"audioFeedback"_s).value<QObject *>();
        run->i18n = qml->contextProperty(u"i18n"_s).value<QObject *>();
    }
    StartOptions options;
    options.intervalMs = 70;
    start(run, context, options);
}

void checkLauncherFeedback(const SelfCheckContext &context)
{
    const QJsonObject fixture = readSmallObject(context.profileDirectory + "/feedback-fixture.json"_L1);
    runLauncherFeedback(context, feedbackActions(fixture.value("bridgeOnly"_L1).toBool(false)));
}

#include "launcherfeedback.moc"
