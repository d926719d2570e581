#pragma once

#include <QAbstractNativeEventFilter>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWindow>

class Bridge;

namespace WindowFrame {
class EdgeHandler;
}

// Shows, hides and reports the main window, and keeps it in the tray when asked:
// the frameless frame, dragging from the interface's title bar, closing to the
// tray, starting hidden, and hiding while a game runs at the core's request.
class WindowController
    : public QObject
    , public QAbstractNativeEventFilter
{
    Q_OBJECT
    Q_PROPERTY(bool trayAvailable READ trayAvailable CONSTANT)
    Q_PROPERTY(bool startHidden READ startHidden CONSTANT)
    Q_PROPERTY(bool systemFrame READ systemFrame NOTIFY systemFrameChanged)

public:
    // Why the window is hidden, if it is.
    enum WindowHold : qint32 {
        Shown = 0,
        CoreHidden = 1, // the core asked, for a game
        TrayHidden = 2, // the user closed it to the tray
        AutostartHidden = 3, // started hidden in the tray
    };
    Q_ENUM(WindowHold)

    explicit WindowController(Bridge *bridge, QObject *parent = nullptr);
    ~WindowController() override;

    bool trayAvailable() const;
    // Started with "--autostart" and "--tray" while a tray exists.
    bool startHidden() const;
    bool systemFrame() const { return m_systemFrame; }
    WindowHold hold() const { return m_hold; }

    Q_INVOKABLE void configure(const QJsonObject &settings);
    // False when the window went to the tray instead of closing.
    Q_INVOKABLE bool requestClose();
    Q_INVOKABLE bool startMove(double localX, double localY);

    void attachWindow(QWindow *window, bool offDesktop);
    // Whether the tray shows the launcher's icon: only then can a hidden
    // window be brought back by the player.
    void setTrayShown(bool shown) { m_trayShown = shown; }
    Q_INVOKABLE void showWindow();

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
    void sendWindowState(const QString &reason);
    void applyFrameStyle();
    void onCoreEvent(const QString &name, const QVariant &payload);

Q_SIGNALS:
    void systemFrameChanged();

private:
    void keepGraphicsWhileShown();
    void fitToScreen();
    bool isMinimized() const;

    Bridge *m_bridge;
    QPointer<QWindow> m_window;
    WId m_nativeHandle = 0;
    WindowHold m_hold;
    bool m_closeToTray = true;
    bool m_trayShown = false;
    bool m_systemFrame = false;
    bool m_systemFrameApplied = false;
    bool m_offDesktop = false;
    qint64 m_revision = 0;
    // The state the window had before it was last minimised, to come back to.
    Qt::WindowStates m_shownStates = Qt::WindowNoState;
    QPointer<WindowFrame::EdgeHandler> m_edges;
};
