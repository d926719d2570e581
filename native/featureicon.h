#pragma once

#include "monotonicclock.h"

#include <QMetaObject>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QSvgRenderer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

// The icon of one of the signature features: a small rounded badge with soft
// glows and a white glyph, or the bare glyph filled with a shifting gradient.
// It animates only while active and its window is visible and focused.
class FeatureIcon : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool framed READ framed WRITE setFramed NOTIFY framedChanged)

public:
    explicit FeatureIcon(QQuickItem *parent = nullptr);

    QString kind() const { return m_kind; }
    void setKind(const QString &kind);
    bool active() const { return m_active; }
    void setActive(bool active);
    bool framed() const { return m_framed; }
    void setFramed(bool framed);

    // Whether the frame timer runs.
    bool animating() const { return m_frames.isActive(); }
    bool hasGlyph() const { return m_glyph.isValid(); }
    // The folder the glyphs are read from; empty restores the "assets" folder
    // beside the executable. For tests.
    static void setAssetsFolder(const QString &folder);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void kindChanged();
    void activeChanged();
    void framedChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void loadGlyph();
    void followWindow(QQuickWindow *window);
    void updateTimer();
    void paintFramed(QPainter *painter, qreal seconds);
    void paintBare(QPainter *painter, qreal seconds);

    QString m_kind;
    bool m_active = true;
    bool m_framed = true;
    QSvgRenderer m_glyph;
    QTimer m_frames;
    MonotonicClock m_clock;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_windowVisible;
    QMetaObject::Connection m_windowActive;
};
