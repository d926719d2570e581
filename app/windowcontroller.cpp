#include "windowcontroller.h"

#include "bridge.h"
#include "windowframe.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

WindowController::WindowController(Bridge *bridge, QObject *parent)
    : QObject(parent)
    , m_bridge(bridge)
    , m_hold(startHidden() ? AutostartHidden : Shown)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
    if (m_bridge) {
        connect(m_bridge, &Bridge::event, this, &WindowController::onCoreEvent);
        connect(m_bridge, &Bridge::readyChanged, this, [this] {
            if (m_bridge->isReady())
                sendWindowState({});
        });
    }
}

WindowController::~WindowController()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool WindowController::trayAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool WindowController::startHidden() const
{
    const QStringList arguments = QCoreApplication::arguments();
    return arguments.contains(QLatin1String("--autostart")) && arguments.contains(QLatin1String("--tray")) && trayAvailable();
}

bool WindowController::isMinimized() const
{
    return m_window && m_window->windowState() == Qt::WindowMinimized;
}

void WindowController::configure(const QJsonObject &settings)
{
    const QJsonValue closeToTray = settings.value(QLatin1String("closeToTray"));
    m_closeToTray = closeToTray.isBool() ? closeToTray.toBool() : true;

    // The frame is chosen once per run: a change applies at the next start.
    if (!m_systemFrameApplied && settings.contains(QLatin1String("systemFrame"))) {
        m_systemFrameApplied = true;
        m_systemFrame = settings.value(QLatin1String("systemFrame")).toBool(false);
        Q_EMIT systemFrameChanged();
        applyFrameStyle();
    }
}

void WindowController::attachWindow(QWindow *window, bool offDesktop)
{
    m_window = window;
    m_offDesktop = offDesktop;
    m_nativeHandle = 0;
    if (!window)
        return;

    keepGraphicsWhileShown();
    m_edges = new WindowFrame::EdgeHandler(window);
    applyFrameStyle();

    if (QScreen *screen = window->screen()) {
        if (offDesktop) {
            window->setPosition(WindowFrame::offDesktopPosition(screen->geometry(), window->size()));
        } else {
            fitToScreen();
            window->setPosition(WindowFrame::centredPosition(screen->availableGeometry(), window->size()));
        }
    }

    m_shownStates = window->windowStates() & ~Qt::WindowMinimized;
    connect(window, &QWindow::windowStateChanged, this, [this] {
        if (m_window && !(m_window->windowStates() & Qt::WindowMinimized))
            m_shownStates = m_window->windowStates();
    });

    const auto report = [this] { sendWindowState({}); };
    connect(window, &QWindow::visibleChanged, this, report);
    connect(window, &QWindow::visibilityChanged, this, report);
    connect(window, &QWindow::activeChanged, this, report);

    if (m_bridge && m_bridge->isReady())
        sendWindowState({});
}

// A window out of sight gives its scene-graph resources back at once and, after
// five seconds, its graphics too; shown again in time it keeps them.
void WindowController::keepGraphicsWhileShown()
{
    auto *quick = qobject_cast<QQuickWindow *>(m_window.data());
    if (!quick)
        return;
    quick->setPersistentSceneGraph(false);
    quick->setPersistentGraphics(true);

    auto *timer = new QTimer(quick);
    timer->setSingleShot(true);
    timer->setInterval(5000);
    // Reached as a plain window and cast each time: ~QWindow hides the window
    // too, when it is no longer a QQuickWindow and has nothing to release.
    QWindow *window = m_window.data();
    const auto outOfSight = [window] { return !window->isVisible() || window->windowState() == Qt::WindowMinimized; };
    connect(quick, &QWindow::visibilityChanged, timer, [window, timer, outOfSight] {
        auto *live = qobject_cast<QQuickWindow *>(window);
        if (!live)
            return;
        if (!outOfSight()) {
            timer->stop();
            live->setPersistentGraphics(true);
            return;
        }
        live->releaseResources();
        timer->start();
    });
    connect(timer, &QTimer::timeout, quick, [window, outOfSight] {
        auto *live = qobject_cast<QQuickWindow *>(window);
        if (!live || !outOfSight())
            return;
        live->setPersistentGraphics(false);
        live->releaseResources();
    });
}

void WindowController::applyFrameStyle()
{
    if (!m_window)
        return;
    m_nativeHandle = m_window->winId();
    WindowFrame::applyStyle(m_window, m_systemFrame);
    if (m_edges)
        m_edges->setEnabled(!m_systemFrame);
}

bool WindowController::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result)
{
    Q_UNUSED(eventType)
    Q_UNUSED(message)
    Q_UNUSED(result)
    // The desktops here have no non-client messages; the edges are handled on
    // the window's own mouse events (WindowFrame::EdgeHandler).
    return false;
}

void WindowController::sendWindowState(const QString &reason)
{
    if (!m_window || !m_bridge || !m_bridge->isReady())
        return;
    QJsonObject state{
        {QStringLiteral("visible"), m_window->isVisible()},
        {QStringLiteral("minimized"), isMinimized()},
        {QStringLiteral("focused"), m_window->isActive()},
        {QStringLiteral("revision"), ++m_revision},
    };
    if (!reason.isEmpty())
        state.insert(QStringLiteral("reason"), reason);
    else if (m_hold == AutostartHidden)
        state.insert(QStringLiteral("reason"), QStringLiteral("autostart"));
    m_bridge->invoke(QStringLiteral("__window_state"), state);
}

void WindowController::onCoreEvent(const QString &name, const QVariant &payload)
{
    if (name == QLatin1String("__window")) {
        if (!m_window)
            return;
        const QString action = payload.toMap().value(QStringLiteral("action")).toString();
        if (action == QLatin1String("exit")) {
            QCoreApplication::quit();
        } else if (action == QLatin1String("hide")) {
            // What the user or the autostart put away stays away.
            if (m_hold == TrayHidden || m_hold == AutostartHidden)
                return;
            m_hold = CoreHidden;
            // Without a tray icon a hidden window has no way back but a
            // second start: it goes to the task bar instead.
            if (m_trayShown)
                m_window->hide();
            else
                m_window->showMinimized();
            sendWindowState({});
        } else if (action == QLatin1String("show")) {
            if (m_hold == CoreHidden)
                showWindow();
        }
    } else if (name == QLatin1String("game")) {
        if (!payload.toBool() && m_hold == CoreHidden)
            showWindow();
    } else if (name == QLatin1String("core_error")) {
        if (m_hold == CoreHidden)
            showWindow();
    }
}

bool WindowController::requestClose()
{
    if (!m_window || !m_closeToTray || !trayAvailable())
        return true;
    m_hold = TrayHidden;
    m_window->hide();
    sendWindowState(QStringLiteral("user"));
    return false;
}

// A window larger than its screen's free area (a small screen, or another
// screen than the one it was made on) would hide its bottom, and with it the
// play button: it shrinks to the area, and a window that had to shrink is
// centred again.
void WindowController::fitToScreen()
{
    QScreen *screen = m_window ? m_window->screen() : nullptr;
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize fitted = WindowFrame::fittedSize(available, m_window->size(), m_window->minimumSize());
    if (fitted == m_window->size())
        return;
    m_window->resize(fitted);
    if (m_window->isVisible())
        m_window->setPosition(WindowFrame::centredPosition(available, fitted));
}

void WindowController::showWindow()
{
    if (!m_window)
        return;
    m_hold = Shown;
    if (!isMinimized())
        m_window->show();
    else if (m_shownStates & Qt::WindowFullScreen)
        m_window->showFullScreen();
    else if (m_shownStates & Qt::WindowMaximized)
        m_window->showMaximized();
    else
        m_window->showNormal();
    if (!m_offDesktop) {
        if (m_window->windowStates() == Qt::WindowNoState)
            fitToScreen();
        m_window->raise();
        m_window->requestActivate();
    }
    sendWindowState({});
}

bool WindowController::startMove(double localX, double localY)
{
    if (!m_window)
        return false;
    if (m_window->windowState() == Qt::WindowMaximized) {
        const QPoint global = m_window->mapToGlobal(QPoint(qRound(localX), qRound(localY)));
        const int maximisedWidth = m_window->width();
        m_window->showNormal();
        // The restored size arrives from the window manager later; the last
        // normal size is what it will be.
        const int normalWidth = m_edges ? m_edges->normalSize().width() : m_window->width();
        m_window->setPosition(WindowFrame::restoredPosition(global, localX, localY, maximisedWidth, normalWidth));
    }
    return m_window->startSystemMove();
}
