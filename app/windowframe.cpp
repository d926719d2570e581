#include "windowframe.h"

#include <QtMath>

#include <algorithm>

int WindowFrame::borderWidth(qreal devicePixelRatio)
{
    return std::max(1, qRound(8 * devicePixelRatio));
}

int WindowFrame::cornerReach(qreal devicePixelRatio)
{
    return std::max(borderWidth(devicePixelRatio), qRound(16 * devicePixelRatio));
}

Qt::Edges WindowFrame::resizeEdges(QPoint point, QSize client, qreal devicePixelRatio, bool horizontallyResizable,
                                   bool verticallyResizable)
{
    const int b = borderWidth(devicePixelRatio);
    const int c = cornerReach(devicePixelRatio);
    const int x = point.x();
    const int y = point.y();
    const int w = client.width();
    const int h = client.height();
    const bool left = x < b;
    const bool right = x >= w - b;
    const bool top = y < b;
    const bool bottom = y >= h - b;
    const bool nearLeft = x < c;
    const bool nearRight = x >= w - c;
    const bool nearTop = y < c;
    const bool nearBottom = y >= h - c;

    if (horizontallyResizable && verticallyResizable) {
        if ((left && nearTop) || (top && nearLeft))
            return Qt::TopEdge | Qt::LeftEdge;
        if ((right && nearTop) || (top && nearRight))
            return Qt::TopEdge | Qt::RightEdge;
        if ((left && nearBottom) || (bottom && nearLeft))
            return Qt::BottomEdge | Qt::LeftEdge;
        if ((right && nearBottom) || (bottom && nearRight))
            return Qt::BottomEdge | Qt::RightEdge;
    }
    if (horizontallyResizable && left)
        return Qt::LeftEdge;
    if (horizontallyResizable && right)
        return Qt::RightEdge;
    if (verticallyResizable && top)
        return Qt::TopEdge;
    if (verticallyResizable && bottom)
        return Qt::BottomEdge;
    return {};
}

QPoint WindowFrame::centredPosition(const QRect &available, QSize size)
{
    const auto half = [](int room) {
        const int value = room / 2;
        return value < 1 ? 0 : value;
    };
    return {available.x() + half(available.width() - size.width()), available.y() + half(available.height() - size.height())};
}

QSize WindowFrame::fittedSize(const QRect &available, QSize size, QSize minimum)
{
    if (available.isEmpty())
        return size;
    return {std::max(std::min(size.width(), available.width()), minimum.width()),
            std::max(std::min(size.height(), available.height()), minimum.height())};
}

QPoint WindowFrame::offDesktopPosition(const QRect &screen, QSize size)
{
    return {screen.left() + 1 - size.width(), screen.top() + 1 - size.height()};
}

QPoint WindowFrame::restoredPosition(QPoint globalPointer, double localX, double localY, int maximisedWidth, int normalWidth)
{
    const double fraction = std::clamp(localX / std::max(1, maximisedWidth), 0.0, 1.0);
    return {globalPointer.x() - qRound(normalWidth * fraction), globalPointer.y() - qRound(std::min(localY, 32.0))};
}
