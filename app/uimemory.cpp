#include "uimemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int kIdleMs = 750;

bool testMode()
{
    return qEnvironmentVariableIsSet("VYN_LAUNCHER_TEST");
}

double elapsedMs(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

bool outOfSight(const QWindow *window)
{
    return !window->isVisible() || window->visibility() == QWindow::Minimized;
}

} // namespace

UiMemory::UiMemory(QObject *parent)
    : QObject(parent)
{
    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(kIdleMs);
    connect(&m_idleTimer, &QTimer::timeout, this, &UiMemory::reclaimNow);
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

UiMemory::~UiMemory()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void UiMemory::reclaimLater()
{
    m_idleTimer.start();
}

bool UiMemory::eventFilter(QObject *watched, QEvent *event)
{
    Q_UNUSED(watched)
    // Input postpones a pending reclaim; it never starts one.
    if (m_idleTimer.isActive()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            m_idleTimer.start();
            break;
        default:
            break;
        }
    }
    return false;
}

void UiMemory::reclaimNow()
{
    Q_EMIT reclaiming();

    QElapsedTimer timer;
    timer.start();
    // glibc keeps freed memory in its arenas; malloc_trim hands the free pages
    // back. It answers 1 when it released something.
    int released = 0;
#if defined(__GLIBC__)
    released = malloc_trim(0);
#endif
    if (testMode()) {
        qInfo().noquote() << "UI free-heap decommit:" << released << "elapsed ms:" << elapsedMs(timer);
    }
}

void connectIdleReclaim(QQmlEngine *engine, UiMemory *memory, QQuickWindow *window)
{
    if (!engine || !memory || !window)
        return;
    const QPointer<UiMemory> guardedMemory(memory);
    const QPointer<QQuickWindow> guardedWindow(window);

    QObject::connect(memory, &UiMemory::reclaiming, engine, [engine, guardedMemory, guardedWindow] {
        QQuickWindow *target = guardedWindow.data();
        // The collection waits for the start-up intro to end.
        if (target && target->property("startupAnimating").toBool()) {
            if (guardedMemory)
                guardedMemory->reclaimLater();
            return;
        }
        QElapsedTimer timer;
        timer.start();
        engine->collectGarbage();
        // A visible window keeps its compiled components.
        if (!target || outOfSight(target))
            engine->trimComponentCache();
        if (testMode())
            qInfo().noquote() << "UI idle collection ms:" << elapsedMs(timer);
    });

    // Held as a plain window: ~QWindow hides it too, when it is no longer a QQuickWindow.
    const QPointer<QWindow> hiddenWindow(window);
    QObject::connect(window, &QWindow::visibilityChanged, engine, [guardedMemory, hiddenWindow](QWindow::Visibility visibility) {
        if (visibility != QWindow::Hidden && visibility != QWindow::Minimized)
            return;
        QWindow *target = hiddenWindow.data();
        if (!target)
            return;
        QTimer::singleShot(0, target, [guardedMemory, hiddenWindow] {
            const QWindow::Visibility now = hiddenWindow ? hiddenWindow->visibility() : QWindow::Hidden;
            if (guardedMemory && (now == QWindow::Hidden || now == QWindow::Minimized))
                guardedMemory->reclaimLater();
        });
    });
}
