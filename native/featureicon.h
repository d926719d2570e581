#pragma once

#include "monotonicclock.h"

#include <QHash>
#include <QImage>
#include <QMetaObject>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QSvgRenderer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;
class FeatureIconOverlay;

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
    ~FeatureIcon() override;

    QString kind() const { return m_kind; }
    void setKind(const QString &kind);
    bool active() const { return m_active; }
    void setActive(bool active);
    bool framed() const { return m_framed; }
    void setFramed(bool framed);

    // Whether the frame timer runs.
    bool animating() const { return m_frames.isActive(); }
    // The glow's cycle is drawn once as this many frames, a picture each, which
    // the timer only chooses between: a tick that lands on the frame on show
    // draws nothing.
    static constexpr int CycleFrames = 60;
    // The frame of the cycle at `seconds` on the badge's clock.
    static int frameAt(qreal seconds);
    bool hasGlyph() const { return m_glyph.isValid(); }
    // The folder the glyphs are read from; empty restores the "assets" folder
    // beside the executable. For tests.
    static void setAssetsFolder(const QString &folder);

    // Whether an overlay above the window's content draws this badge, so that
    // its frames leave the content's layer untouched.
    bool drawnAbove() const { return m_place != Place::Self; }
    // Draws the badge at this moment over (0, 0, width, height).
    void paintBadge(QPainter *painter);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void kindChanged();
    void activeChanged();
    void framedChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    friend class FeatureIconOverlay;
    // Where the badge is drawn: by itself, by an overlay's copy, or nowhere
    // because the overlay found it clipped away or fully transparent.
    enum class Place { Self, Above, Hidden };

    void setPlace(Place place, QQuickItem *copy);
    void repaint();
    void tick();
    void loadGlyph();
    void followWindow(QQuickWindow *window);
    void updateTimer();
    void paintFramed(QPainter *painter, int frame);
    void paintBare(QPainter *painter, int frame);

    QString m_kind;
    bool m_active = true;
    bool m_framed = true;
    QSvgRenderer m_glyph;
    // Glyphs loaded so far: what is kept of the last paint follows them.
    quint64 m_glyphLoads = 0;
    // What does not move between frames, painted once at the painter's scale
    // (render thread): the tile with its two resting glows, and the glyph; and
    // the frames of the cycle, each painted the first time it is shown.
    struct StillParts
    {
        QImage under;
        QImage glyph;
        QList<QImage> frames;
        QSizeF size;
        qreal scaleX = 0;
        qreal scaleY = 0;
        quint64 glyphLoads = 0;
    };
    StillParts m_framedParts;
    StillParts m_bareParts;
    QTimer m_frames;
    // The frame last painted (render thread, while the GUI thread waits).
    int m_shownFrame = -1;
    MonotonicClock m_clock;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_windowVisible;
    QMetaObject::Connection m_windowActive;
    Place m_place = Place::Self;
    // The overlay's copy while drawn above; the overlay owns it.
    QPointer<QQuickItem> m_copy;
    QPointer<FeatureIconOverlay> m_overlay;
};

// Draws the feature badges that lie inside `source` (the window's content,
// drawn into a layer while the backdrop animates) above it, each at its place,
// scale, clip and opacity, so that a badge's 20 frames a second redraw only
// the badge and not the whole layer. Placed right above the source. A badge
// that something else in the source covers, or that is turned, draws itself
// as before.
class FeatureIconOverlay : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Whether a badge drawn here animates: the source then is worth keeping
    // in a layer, which the badge's frames leave as it was.
    Q_PROPERTY(bool animating READ animating NOTIFY animatingChanged)

public:
    explicit FeatureIconOverlay(QQuickItem *parent = nullptr);
    ~FeatureIconOverlay() override;

    QQuickItem *source() const { return m_source; }
    void setSource(QQuickItem *source);
    // Badges drawn here now.
    int count() const { return m_count; }
    bool animating() const { return m_animating; }

    // Brings every badge of the window in line with its owner; run before each
    // frame, it does nothing when nothing in or above the source changed.
    void place();

Q_SIGNALS:
    void sourceChanged();
    void countChanged();
    void animatingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    struct Copy
    {
        QQuickItem *clip = nullptr;
        QQuickItem *badge = nullptr;
    };
    friend class FeatureIcon;
    void followWindow(QQuickWindow *window);
    bool sceneChanged() const;
    void forget(FeatureIcon *icon);
    void release(FeatureIcon *icon);
    void updateAnimating();
    FeatureIcon::Place placeOf(FeatureIcon *icon, QRectF &clip, QRectF &badge, qreal &opacity) const;
    bool covered(const FeatureIcon *icon, const QRectF &area) const;
    bool covers(const QQuickItem *item, const QRectF &area) const;

    QPointer<QQuickItem> m_source;
    QHash<FeatureIcon *, Copy> m_copies;
    QMetaObject::Connection m_frames;
    int m_count = 0;
    bool m_animating = false;
    quint64 m_badgesSeen = ~quint64(0);
};
