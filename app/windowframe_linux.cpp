// X11 and Wayland have no non-client area to answer for: a frameless window is
// a window without decorations, and moving and resizing are handed to the
// window manager through Qt's system move and resize.

#include "windowframe.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>
#include <QtMath>

void WindowFrame::applyStyle(QWindow *window, bool systemFrame)
{
    Qt::WindowFlags flags = window->flags() | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    flags.setFlag(Qt::FramelessWindowHint, !systemFrame);
    if (flags != window->flags())
        window->setFlags(flags);
}

WindowFrame::EdgeHandler::EdgeHandler(QWindow *window)
    : QObject(window)
    , m_window(window)
    , m_normalSize(window->size())
{
    window->installEventFilter(this);
}

WindowFrame::EdgeHandler::~EdgeHandler()
{
    showCursor({});
}

void WindowFrame::EdgeHandler::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled)
        showCursor({});
}

Qt::Edges WindowFrame::EdgeHandler::edgesAt(QPointF local) const
{
    if (!m_enabled || m_window->windowStates() != Qt::WindowNoState)
        return {};
    const qreal ratio = m_window->devicePixelRatio();
    const QPoint point(qFloor(local.x() * ratio), qFloor(local.y() * ratio));
    const QSize client(qRound(m_window->width() * ratio), qRound(m_window->height() * ratio));
    if (point.x() < 0 || point.y() < 0 || point.x() >= client.width() || point.y() >= client.height())
        return {};
    return resizeEdges(point, client, ratio, m_window->minimumWidth() < m_window->maximumWidth(),
                       m_window->minimumHeight() < m_window->maximumHeight());
}

void WindowFrame::EdgeHandler::showCursor(Qt::Edges edges)
{
    // An override cursor wins over the interface's own cursors, as the border
    // wins over the content beneath it, and gives them back untouched.
    if (!edges) {
        if (m_cursorShown)
            QGuiApplication::restoreOverrideCursor();
        m_cursorShown = false;
        return;
    }
    Qt::CursorShape shape = Qt::SizeVerCursor;
    if (edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge))
        shape = Qt::SizeFDiagCursor;
    else if (edges == (Qt::TopEdge | Qt::RightEdge) || edges == (Qt::BottomEdge | Qt::LeftEdge))
        shape = Qt::SizeBDiagCursor;
    else if (edges == Qt::LeftEdge || edges == Qt::RightEdge)
        shape = Qt::SizeHorCursor;
    if (m_cursorShown)
        QGuiApplication::changeOverrideCursor(shape);
    else
        QGuiApplication::setOverrideCursor(shape);
    m_cursorShown = true;
}

bool WindowFrame::EdgeHandler::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Resize:
        if (m_window->windowStates() == Qt::WindowNoState)
            m_normalSize = static_cast<QResizeEvent *>(event)->size();
        break;
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->buttons() == Qt::NoButton)
            showCursor(edgesAt(mouse->position()));
        break;
    }
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const Qt::Edges edges = mouse->button() == Qt::LeftButton ? edgesAt(mouse->position()) : Qt::Edges();
        // When the window manager cannot resize, the press belongs to the content.
        if (edges && m_window->startSystemResize(edges)) {
            showCursor({});
            return true;
        }
        break;
    }
    case QEvent::Leave:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
        showCursor({});
        break;
    default:
        break;
    }
    return false;
}
