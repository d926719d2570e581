#include "audiofeedback.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLibrary>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace {

const char kConnected[] = "vynSoundConnected";
constexpr qsizetype kClassCacheLimit = 512;
constexpr qreal kInterfaceGain = 0.45;

const QString &uiFolder()
{
    static const QString folder = QStringLiteral("ui-sounds");
    return folder;
}

const QString &introFolder()
{
    static const QString folder = QStringLiteral("intro");
    return folder;
}

const QStringList &interfaceCues()
{
    static const QStringList cues = {QStringLiteral("click"), QStringLiteral("switch"), QStringLiteral("complete"),
                                     QStringLiteral("error")};
    return cues;
}

const QStringList &introCues()
{
    static const QStringList cues = {QStringLiteral("v"), QStringLiteral("y"), QStringLiteral("n"), QStringLiteral("burst")};
    return cues;
}

bool tracing()
{
    return qEnvironmentVariableIsSet("VYN_QT_AUDIO_TRACE");
}

// The first signal named clicked, tapped or accepted, inherited ones included.
QByteArray activationSignal(const QMetaObject *meta)
{
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Signal)
            continue;
        const QByteArray name = method.name();
        if (name == "clicked" || name == "tapped" || name == "accepted")
            return method.methodSignature();
    }
    return {};
}

QString defaultAssetsDirectory()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/assets");
}

using EffectFactory = QObject *(*)(QObject *parent);

// The sound module lies in the folder that holds the assets folder, beside the
// executable. Loaded once per folder; a missing module leaves the service silent.
EffectFactory effectFactory(const QString &assetsDirectory)
{
    static QHash<QString, EffectFactory> factories;
    const QString folder = QFileInfo(assetsDirectory).absolutePath();
    const auto known = factories.constFind(folder);
    if (known != factories.cend())
        return known.value();
    QLibrary module(folder + QLatin1Char('/') + QStringLiteral(VYN_SOUND_MODULE));
    auto factory = reinterpret_cast<EffectFactory>(module.resolve("vynCreateSoundEffect"));
    if (!factory)
        qWarning().noquote() << "Interface sounds are off:" << module.errorString();
    factories.insert(folder, factory);
    return factory;
}

void stopEffect(QObject *effect)
{
    QMetaObject::invokeMethod(effect, "stop");
}

bool effectPlaying(const QObject *effect)
{
    return effect->property("playing").toBool();
}

} // namespace

AudioFeedback::AudioFeedback(QObject *parent)
    : AudioFeedback(defaultAssetsDirectory(), parent)
{
}

AudioFeedback::AudioFeedback(const QString &assetsDirectory, QObject *parent)
    : QObject(parent)
    , m_assetsDirectory(assetsDirectory)
{
    m_clock.start();
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        app->installEventFilter(this);
        connect(app, &QGuiApplication::applicationStateChanged, this, &AudioFeedback::foregroundChanged);
    }
}

AudioFeedback::~AudioFeedback()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
    // The effects go first, while the lists their signals touch still exist.
    const auto effects = std::exchange(m_effects, {});
    m_active.clear();
    qDeleteAll(effects);
}

void AudioFeedback::configure(const QVariantMap &settings)
{
    m_uiSounds = settings.value(QStringLiteral("uiSounds"), true).toBool();
    m_introSound = settings.value(QStringLiteral("introSound"), true).toBool();
    m_volume = qBound(0, settings.value(QStringLiteral("uiVolume"), 20).toInt(), 100);

    if (!m_uiSounds || m_volume == 0) {
        const auto sounding = std::exchange(m_active, {});
        for (QObject *effect : sounding)
            stopEffect(effect);
    }
    for (auto it = m_effects.cbegin(); it != m_effects.cend(); ++it) {
        if (it.key().startsWith(uiFolder() + QLatin1Char('/')))
            it.value()->setProperty("volume", interfaceVolume());
    }
    if (!m_introSound)
        stopIntro();
    // Loading is silent, so it does not wait for the foreground: switching sounds
    // on leaves the effects ready. Playing stays gated on the foreground.
    if (m_uiSounds && m_volume > 0 && m_armed)
        loadInterfaceEffects();
}

void AudioFeedback::play(const QString &cue)
{
    const bool foreground = isForeground();
    if (tracing()) {
        qInfo().noquote() << "Audio cue" << cue << int(m_uiSounds) << m_volume << int(m_armed) << int(foreground);
    }
    if (!m_uiSounds || m_volume <= 0 || !m_armed || !foreground || !interfaceCues().contains(cue))
        return;

    const qint64 time = now();
    const qint64 spacing = (cue == QLatin1String("click") || cue == QLatin1String("switch")) ? 65 : 700;
    const auto last = m_lastPlayed.constFind(cue);
    if (last != m_lastPlayed.cend() && time - last.value() < spacing)
        return;
    m_lastPlayed.insert(cue, time);

    // At most two interface cues sound together: the newest and the one before it.
    while (m_active.size() > 1)
        stopEffect(m_active.takeFirst());

    QObject *effect = loadEffect(uiFolder(), cue);
    if (!effect)
        return;
    m_active.removeAll(effect);
    m_active.append(effect);
    effect->setProperty("volume", interfaceVolume());
    startEffect(effect);
}

void AudioFeedback::prepareIntro()
{
    if (!m_introSound || !isForeground())
        return;
    for (const QString &cue : introCues())
        loadEffect(introFolder(), cue);
}

void AudioFeedback::intro(const QString &cue)
{
    if (!m_introSound || !isForeground() || !introCues().contains(cue))
        return;
    QObject *effect = loadEffect(introFolder(), cue);
    if (!effect)
        return;
    effect->setProperty("volume", cue == QLatin1String("burst") ? 0.035 : 0.08);
    startEffect(effect);
}

void AudioFeedback::stopIntro()
{
    const QString prefix = introFolder() + QLatin1Char('/');
    for (auto it = m_effects.cbegin(); it != m_effects.cend(); ++it) {
        if (it.key().startsWith(prefix))
            stopEffect(it.value());
    }
}

void AudioFeedback::quiet()
{
    const auto effects = m_effects.values();
    for (QObject *effect : effects)
        stopEffect(effect);
    m_active.clear();
}

void AudioFeedback::attachWindow(QQuickWindow *window)
{
    if (!window)
        return;
    m_window = window;
    m_shownWindow = window;
    connect(window, &QWindow::activeChanged, this, &AudioFeedback::foregroundChanged);
    connect(window, &QWindow::visibleChanged, this, &AudioFeedback::foregroundChanged);
    m_pending.append(window);
    hookControls();
}

bool AudioFeedback::isForeground() const
{
    return m_shownWindow && m_shownWindow->isVisible() && m_shownWindow->isActive()
        && QGuiApplication::applicationState() == Qt::ApplicationActive;
}

QObject *AudioFeedback::loadEffect(const QString &folder, const QString &cue)
{
    const QString key = folder + QLatin1Char('/') + cue;
    if (QObject *cached = m_effects.value(key))
        return cached;
    const EffectFactory factory = effectFactory(m_assetsDirectory);
    if (!factory)
        return nullptr;
    QObject *effect = factory(this);
    m_effects.insert(key, effect);
    if (folder == uiFolder())
        effect->setProperty("volume", interfaceVolume());
    // A missing file still gives an effect; it stays silent.
    effect->setProperty("source", QUrl::fromLocalFile(m_assetsDirectory + QLatin1Char('/') + key + QStringLiteral(".wav")));
    effect->setProperty("loopCount", 1);
    connect(effect, SIGNAL(playingChanged()), this, SLOT(effectPlayingChanged()));
    return effect;
}

void AudioFeedback::effectPlayingChanged()
{
    QObject *effect = sender();
    if (effect && !effectPlaying(effect))
        m_active.removeAll(effect);
}

void AudioFeedback::hookControls()
{
    m_hookScheduled = false;
    const QList<QPointer<QObject>> taken = std::exchange(m_pending, {});
    for (const QPointer<QObject> &guard : taken) {
        QObject *object = guard.data();
        if (!object)
            continue;
        const bool candidate = (qobject_cast<QQuickItem *>(object) || object->inherits("QQuickTapHandler"))
            && !object->property(kConnected).toBool();
        if (candidate)
            hookObject(object);
        if (m_window && object == m_window.data()) {
            const QList<QObject *> descendants = object->findChildren<QObject *>();
            for (QObject *descendant : descendants)
                m_pending.append(descendant);
        }
    }
    if (!m_pending.isEmpty() && !m_hookScheduled)
        scheduleHook();
}

bool AudioFeedback::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        m_pending.append(static_cast<QChildEvent *>(event)->child());
        if (!m_hookScheduled)
            scheduleHook();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
        if (!m_armed) {
            m_armed = true;
            if (m_uiSounds && m_volume > 0)
                loadInterfaceEffects();
        }
        // Hook what this input can activate before the window delivers it, so
        // that the very first click on a fresh control already sounds.
        if (m_window && watched == m_window.data()) {
            if (event->type() == QEvent::MouseButtonPress) {
                gatherPressTargets(m_window->contentItem(), static_cast<QMouseEvent *>(event)->scenePosition());
            } else {
                for (QQuickItem *item = m_window->activeFocusItem(); item; item = item->parentItem())
                    appendWithTapHandlers(item);
            }
            hookControls();
        }
        break;
    default:
        break;
    }
    return false;
}

qint64 AudioFeedback::now() const
{
    return m_clock.elapsed();
}

void AudioFeedback::startEffect(QObject *effect)
{
    QMetaObject::invokeMethod(effect, "play");
}

void AudioFeedback::controlClicked()
{
    QObject *control = sender();
    if (!control)
        return;
    if (tracing())
        qInfo().noquote() << "Audio control" << control->objectName() << control->metaObject()->className();
    const bool slider = control->inherits("QQuickSlider");
    // A slider sounds when it is released or moved without a press, not while dragged.
    if (slider && control->property("pressed").toBool())
        return;
    QString cue = control->property("uiSoundCue").toString();
    if (cue == QLatin1String("off"))
        return;
    if (cue.isEmpty()) {
        cue = (slider || control->property("checkable").toBool()) ? QStringLiteral("switch") : QStringLiteral("click");
    }
    play(cue);
}

void AudioFeedback::foregroundChanged()
{
    if (!isForeground())
        quiet();
}

void AudioFeedback::scheduleHook()
{
    m_hookScheduled = true;
    QTimer::singleShot(0, this, &AudioFeedback::hookControls);
}

void AudioFeedback::loadInterfaceEffects()
{
    for (const QString &cue : interfaceCues())
        loadEffect(uiFolder(), cue);
}

void AudioFeedback::hookObject(QObject *object)
{
    static const int slotIndex = AudioFeedback::staticMetaObject.indexOfSlot("controlClicked()");
    const QMetaMethod slot = AudioFeedback::staticMetaObject.method(slotIndex);
    const QMetaObject *meta = object->metaObject();
    const QByteArray className = meta->className();

    QByteArray signature;
    const auto cached = m_signalOfClass.constFind(className);
    if (cached != m_signalOfClass.cend()) {
        signature = cached.value();
    } else {
        signature = activationSignal(meta);
        if (m_signalOfClass.size() < kClassCacheLimit)
            m_signalOfClass.insert(className, signature);
    }
    if (!signature.isEmpty()) {
        const int index = meta->indexOfSignal(signature.constData());
        if (index >= 0 && connect(object, meta->method(index), this, slot))
            object->setProperty(kConnected, true);
    }
    if (object->inherits("QQuickSlider")) {
        for (const char *name : {"pressedChanged()", "moved()"}) {
            const int index = meta->indexOfSignal(name);
            if (index >= 0)
                connect(object, meta->method(index), this, slot);
        }
        object->setProperty(kConnected, true);
    }
}

void AudioFeedback::gatherPressTargets(QQuickItem *root, const QPointF &scenePosition)
{
    if (!root)
        return;
    QList<QQuickItem *> queue{root};
    for (qsizetype i = 0; i < queue.size(); ++i) {
        QQuickItem *item = queue.at(i);
        appendWithTapHandlers(item);
        const QList<QQuickItem *> children = item->childItems();
        for (QQuickItem *child : children) {
            if (child->isVisible() && child->contains(child->mapFromScene(scenePosition)))
                queue.append(child);
        }
    }
}

void AudioFeedback::appendWithTapHandlers(QQuickItem *item)
{
    m_pending.append(item);
    const QObjectList children = item->children();
    for (QObject *child : children) {
        if (child->inherits("QQuickTapHandler"))
            m_pending.append(child);
    }
}

qreal AudioFeedback::interfaceVolume() const
{
    return m_volume / 100.0 * kInterfaceGain;
}
