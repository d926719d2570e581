#pragma once

#include "monotonicclock.h"

#include <QColor>
#include <QFont>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// One line of text with a bright band sliding across it while active.
class ShimmerText : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(QColor foreground READ foreground WRITE setForeground NOTIFY foregroundChanged)
    Q_PROPERTY(QColor highlight READ highlight WRITE setHighlight NOTIFY highlightChanged)

public:
    explicit ShimmerText(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    bool active() const { return m_frames.isActive(); }
    void setActive(bool active);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    QColor foreground() const { return m_foreground; }
    void setForeground(const QColor &color);
    QColor highlight() const { return m_highlight; }
    void setHighlight(const QColor &color);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void textChanged();
    void activeChanged();
    void fontChanged();
    void foregroundChanged();
    void highlightChanged();

private:
    void updateImplicitSize();

    QString m_text;
    QFont m_font;
    QColor m_foreground;
    QColor m_highlight;
    QTimer m_frames;
    MonotonicClock m_clock;
};
