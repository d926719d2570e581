#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWindow;

// The frameless main window's geometry rules, and the platform's part of
// keeping such a window movable and resizable.
namespace WindowFrame {

// Resize border and corner reach in device pixels for a device-pixel ratio.
int borderWidth(qreal devicePixelRatio);
int cornerReach(qreal devicePixelRatio);

// The edges a press at `point` (device pixels, client coordinates) resizes in a
// client area of `client` device pixels; none when the point is plain client area.
// A direction that cannot be resized (minimum equal to maximum) has no edges.
Qt::Edges resizeEdges(QPoint point, QSize client, qreal devicePixelRatio, bool horizontallyResizable, bool verticallyResizable);

// Top-left of a window of `size` centred in `available`.
QPoint centredPosition(const QRect &available, QSize size);
// `size` shrunk to fit `available`, but not below `minimum`.
QSize fittedSize(const QRect &available, QSize size, QSize minimum);
// Top-left that leaves only the window's bottom-right pixel on the screen.
QPoint offDesktopPosition(const QRect &screen, QSize size);
// Where a maximised window dragged at (localX, localY) goes when it is restored,
// so that it stays under the pointer at the same relative place.
QPoint restoredPosition(QPoint globalPointer, double localX, double localY, int maximisedWidth, int normalWidth);

// Frame flags for the system frame or none; the window keeps its other flags.
void applyStyle(QWindow *window, bool systemFrame);

// Resizing from the edges of a frameless window and the cursor that shows it,
// and the size the window has when neither maximised nor minimised.
class EdgeHandler : public QObject
{
public:
    explicit EdgeHandler(QWindow *window);
    ~EdgeHandler() override;

    void setEnabled(bool enabled);
    // The last size seen in the normal state.
    QSize normalSize() const { return m_normalSize; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Qt::Edges edgesAt(QPointF local) const;
    void showCursor(Qt::Edges edges);

    QWindow *m_window;
    QSize m_normalSize;
    bool m_enabled = true;
    bool m_cursorShown = false;
};

} // namespace WindowFrame
