#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

class QQuickItem;
class QQuickWindow;
class QWindow;

// Interface sounds: short cues for controls, errors and the start-up intro.
// Controls need no code of their own: the service finds the interface's items,
// hooks their activation signals and picks the cue from the control. The
// effects (QSoundEffect objects, reached through their meta-object) come from
// the sound module beside the assets folder, loaded with the first of them.
class AudioFeedback : public QObject
{
    Q_OBJECT
public:
    explicit AudioFeedback(QObject *parent = nullptr);
    // Sound files are read from <assetsDirectory>/ui-sounds and /intro.
    explicit AudioFeedback(const QString &assetsDirectory, QObject *parent = nullptr);
    ~AudioFeedback() override;

    Q_INVOKABLE void configure(const QVariantMap &settings);
    Q_INVOKABLE void play(const QString &cue);
    Q_INVOKABLE void prepareIntro();
    Q_INVOKABLE void intro(const QString &cue);
    Q_INVOKABLE void stopIntro();
    Q_INVOKABLE void quiet();

    void attachWindow(QQuickWindow *window);
    // The attached window is visible and active while the application is active.
    virtual bool isForeground() const;
    // The effect of a cue, made on first use; null without the sound module.
    QObject *loadEffect(const QString &folder, const QString &cue);
    void hookControls();

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    // Milliseconds on the service's monotonic clock, the time base of the rate limit.
    virtual qint64 now() const;
    // Starts one effect; every cue goes through here.
    virtual void startEffect(QObject *effect);

private Q_SLOTS:
    void controlClicked();
    void effectPlayingChanged();

private:
    void foregroundChanged();
    void scheduleHook();
    void loadInterfaceEffects();
    void hookObject(QObject *object);
    void gatherPressTargets(QQuickItem *root, const QPointF &scenePosition);
    void appendWithTapHandlers(QQuickItem *item);
    qreal interfaceVolume() const;

    QPointer<QQuickWindow> m_window;
    // The same window as a plain one, for its visibility: ~QWindow hides it
    // too, when it is no longer a QQuickWindow.
    QPointer<QWindow> m_shownWindow;
    QHash<QString, QObject *> m_effects;
    QHash<QString, qint64> m_lastPlayed;
    QHash<QByteArray, QByteArray> m_signalOfClass;
    QList<QObject *> m_active;
    QList<QPointer<QObject>> m_pending;
    QElapsedTimer m_clock;
    bool m_hookScheduled = false;
    bool m_uiSounds = false;
    bool m_introSound = true;
    bool m_armed = false;
    int m_volume = 20;
    QString m_assetsDirectory;
};
