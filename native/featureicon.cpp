#include "featureicon.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QSet>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickwindow_p.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

QString g_assetsFolder;

// The badges of each window, for the window's overlay.
QHash<QQuickWindow *, QSet<FeatureIcon *>> &badgesByWindow()
{
    static QHash<QQuickWindow *, QSet<FeatureIcon *>> badges;
    return badges;
}

// Counts the changes of which badges belong to which window.
quint64 g_badgesChanged = 0;

// The overlay's copy of one badge: the owner's own painting, at the owner's size.
class BadgeCopy : public QQuickPaintedItem
{
public:
    BadgeCopy(FeatureIcon *owner, QQuickItem *parent)
        : QQuickPaintedItem(parent)
        , m_owner(owner)
    {
        setAntialiasing(owner->antialiasing());
        setTransformOrigin(TopLeft);
    }

    void paint(QPainter *painter) override
    {
        if (m_owner)
            m_owner->paintBadge(painter);
    }

private:
    QPointer<FeatureIcon> m_owner;
};

bool near(qreal a, qreal b)
{
    return std::abs(a - b) <= 1e-6;
}

struct KindColors
{
    const char *kind;
    const char *tile;
    const char *glow1;
    const char *glow2;
};

constexpr KindColors Kinds[] = {
    {"dna", "#214bba", "#69e6f2", "#4550e1"},       {"folder", "#8b4cb8", "#d795ed", "#d551a3"},
    {"play", "#bb345f", "#ffd599", "#e75568"},      {"workshop", "#28728b", "#69e6f2", "#4550e1"},
    {"assistant", "#6354c6", "#69e6f2", "#ef76b0"},
};

const KindColors &colorsOf(const QString &kind)
{
    for (const KindColors &colors : Kinds) {
        if (kind == QLatin1String(colors.kind))
            return colors;
    }
    return Kinds[0];
}

bool isKnownKind(const QString &kind)
{
    for (const KindColors &colors : Kinds) {
        if (kind == QLatin1String(colors.kind))
            return true;
    }
    return false;
}

QString assetsFolder()
{
    if (!g_assetsFolder.isEmpty())
        return g_assetsFolder;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/assets");
}

// Seconds the third glow takes to go round, and to move on by one frame.
constexpr qreal CycleSeconds = 2 * std::numbers::pi / 0.35;
constexpr qreal FrameSeconds = CycleSeconds / FeatureIcon::CycleFrames;

void glow(QPainter *painter, const QRectF &rect, const QPointF &centre, qreal radius, QColor color)
{
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0, color);
    color.setAlpha(0);
    gradient.setColorAt(1, color);
    painter->fillRect(rect, gradient);
}

} // namespace

FeatureIcon::FeatureIcon(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_kind(QStringLiteral("dna"))
{
    setAntialiasing(true);
    m_frames.setInterval(50);
    connect(&m_frames, &QTimer::timeout, this, &FeatureIcon::tick);
    loadGlyph();
    // A parent given to the constructor brought its window before the overrides were in place.
    followWindow(window());
}

FeatureIcon::~FeatureIcon()
{
    if (m_window) {
        auto found = badgesByWindow().find(m_window);
        if (found != badgesByWindow().end() && found->remove(this)) {
            ++g_badgesChanged;
            if (found->isEmpty())
                badgesByWindow().erase(found);
        }
    }
    if (m_overlay)
        m_overlay->forget(this);
}

int FeatureIcon::frameAt(qreal seconds)
{
    const int frame = int(std::floor(std::fmod(std::max<qreal>(0, seconds), CycleSeconds) / FrameSeconds));
    return std::clamp(frame, 0, CycleFrames - 1);
}

void FeatureIcon::setAssetsFolder(const QString &folder)
{
    g_assetsFolder = folder;
}

void FeatureIcon::setKind(const QString &requested)
{
    const QString kind = isKnownKind(requested) ? requested : QStringLiteral("dna");
    // The same kind loads again while the glyph is missing, so a retry can succeed.
    if (kind == m_kind && m_glyph.isValid())
        return;
    m_kind = kind;
    loadGlyph();
    repaint();
    Q_EMIT kindChanged();
}

void FeatureIcon::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    updateTimer();
    Q_EMIT activeChanged();
}

void FeatureIcon::setFramed(bool framed)
{
    if (framed == m_framed)
        return;
    m_framed = framed;
    repaint();
    Q_EMIT framedChanged();
}

void FeatureIcon::loadGlyph()
{
    const QString file = m_kind == QLatin1String("assistant") ? QStringLiteral("ai-gemini.svg")
                                                              : QStringLiteral("icons/feature-") + m_kind + QStringLiteral(".svg");
    QFile svg(assetsFolder() + QLatin1Char('/') + file);
    if (!svg.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = svg.readAll();
    bytes.replace("currentColor", "#ffffff");
    m_glyph.load(bytes);
    ++m_glyphLoads;
}

void FeatureIcon::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickPaintedItem::itemChange(change, data);
    if (change == ItemSceneChange)
        followWindow(data.window);
    else if (change == ItemVisibleHasChanged)
        updateTimer();
}

void FeatureIcon::followWindow(QQuickWindow *window)
{
    disconnect(m_windowVisible);
    disconnect(m_windowActive);
    if (m_window) {
        auto found = badgesByWindow().find(m_window);
        if (found != badgesByWindow().end()) {
            found->remove(this);
            ++g_badgesChanged;
            if (found->isEmpty())
                badgesByWindow().erase(found);
        }
    }
    // The old window's overlay must not keep drawing it, nor the new window draw it blank.
    if (m_overlay && m_overlay->window() != window) {
        FeatureIconOverlay *overlay = m_overlay;
        overlay->release(this);
        overlay->updateAnimating();
    }
    m_window = window;
    if (window) {
        badgesByWindow()[window].insert(this);
        ++g_badgesChanged;
        m_windowVisible = connect(window, &QWindow::visibleChanged, this, &FeatureIcon::updateTimer);
        m_windowActive = connect(window, &QWindow::activeChanged, this, &FeatureIcon::updateTimer);
    }
    updateTimer();
}

void FeatureIcon::updateTimer()
{
    const bool run = m_active && isVisible() && m_window && m_window->isVisible() && m_window->isActive();
    if (run == m_frames.isActive())
        return;
    if (run)
        m_frames.start();
    else
        m_frames.stop();
    if (m_overlay)
        m_overlay->updateAnimating();
}

void FeatureIcon::tick()
{
    if (frameAt(m_clock.elapsed() / 1000.0) != m_shownFrame)
        repaint();
}

void FeatureIcon::setPlace(Place place, QQuickItem *copy)
{
    if (place == m_place && copy == m_copy)
        return;
    const bool wasSelf = m_place == Place::Self;
    m_place = place;
    m_copy = copy;
    // Drawn elsewhere, the badge's own texture is left empty.
    if (wasSelf != (place == Place::Self))
        update();
    if (place == Place::Above && m_copy)
        m_copy->update();
}

void FeatureIcon::repaint()
{
    switch (m_place) {
    case Place::Self:
        update();
        break;
    case Place::Above:
        if (m_copy)
            m_copy->update();
        break;
    case Place::Hidden:
        break;
    }
}

void FeatureIcon::paint(QPainter *painter)
{
    if (m_place == Place::Self)
        paintBadge(painter);
}

void FeatureIcon::paintBadge(QPainter *painter)
{
    const int frame = frameAt(m_clock.elapsed() / 1000.0);
    m_shownFrame = frame;
    if (m_framed)
        paintFramed(painter, frame);
    else
        paintBare(painter, frame);
}

void FeatureIcon::paintFramed(QPainter *painter, int frame)
{
    const qreal seconds = frame * FrameSeconds;
    const QRectF rect = boundingRect();
    const qreal w = rect.width(), h = rect.height();
    const KindColors &colors = colorsOf(m_kind);
    QPainterPath clip;
    clip.addRoundedRect(rect, 11, 11);
    const auto still = [&](QPainter *p) {
        p->setRenderHint(QPainter::Antialiasing, true);
        p->setClipPath(clip);
        p->fillRect(rect, QColor::fromString(QLatin1String(colors.tile)));
        glow(p, rect, QPointF(0.12 * w, 0.05 * h), 0.78 * w, QColor::fromString(QLatin1String(colors.glow1)));
        glow(p, rect, QPointF(w, h), 0.95 * w, QColor::fromString(QLatin1String(colors.glow2)));
    };
    const auto glyph = [&](QPainter *p) {
        p->setRenderHint(QPainter::Antialiasing, true);
        if (m_glyph.isValid())
            m_glyph.render(p, QRectF((w - 24) / 2, (h - 24) / 2, 24, 24));
    };
    // The third glow circles slowly, once every 18 seconds or so.
    const QPointF moving((std::sin(0.35 * seconds) * 0.15 + 0.25) * w, (std::cos(0.35 * seconds) * 0.18 + 0.2) * h);
    const QColor movingColor(243, 254, 255, 80);

    // The parts that stay still are laid as kept pictures where they land
    // pixel for pixel as painting them would: on a fresh, clear surface at a
    // whole-pixel offset and a plain scale. Elsewhere everything is painted.
    const QTransform device = painter->deviceTransform();
    const bool onGrid = painter->device() && painter->device()->devicePixelRatio() == 1.0 && device.type() <= QTransform::TxScale
        && device.m11() > 0 && device.m22() > 0 && near(device.dx(), std::round(device.dx()))
        && near(device.dy(), std::round(device.dy()));
    const QSize pixels(int(std::ceil(w * device.m11())), int(std::ceil(h * device.m22())));
    if (!onGrid || pixels.isEmpty()) {
        still(painter);
        glow(painter, rect, moving, 0.65 * w, movingColor);
        glyph(painter);
        return;
    }
    StillParts &parts = m_framedParts;
    if (parts.size != rect.size() || parts.scaleX != device.m11() || parts.scaleY != device.m22()
        || parts.glyphLoads != m_glyphLoads || parts.under.isNull()) {
        parts = StillParts{QImage(pixels, QImage::Format_ARGB32_Premultiplied),
                           QImage(pixels, QImage::Format_ARGB32_Premultiplied),
                           QList<QImage>(CycleFrames),
                           rect.size(),
                           device.m11(),
                           device.m22(),
                           m_glyphLoads};
        for (QImage *picture : {&parts.under, &parts.glyph}) {
            picture->fill(Qt::transparent);
            QPainter p(picture);
            p.scale(device.m11(), device.m22());
            if (picture == &parts.under)
                still(&p);
            else
                glyph(&p);
        }
    }
    QImage &picture = parts.frames[frame];
    if (picture.isNull()) {
        // Laid as a frame would be on the device: the still parts, the moving
        // glow painted at the painter's scale, the glyph over it.
        picture = parts.under.copy();
        QPainter p(&picture);
        p.scale(device.m11(), device.m22());
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setClipPath(clip);
        glow(&p, rect, moving, 0.65 * w, movingColor);
        p.setClipping(false);
        p.resetTransform();
        p.drawImage(QPointF(0, 0), parts.glyph);
    }
    const QTransform world = painter->worldTransform();
    painter->setWorldTransform(QTransform::fromTranslate(std::round(device.dx()), std::round(device.dy())));
    painter->drawImage(QPointF(0, 0), picture);
    painter->setWorldTransform(world);
}

void FeatureIcon::paintBare(QPainter *painter, int frame)
{
    const qreal seconds = frame * FrameSeconds;
    const QRectF rect = boundingRect();
    const qreal w = rect.width(), h = rect.height();
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    const QSize pixels(int(std::ceil(w * ratio)), int(std::ceil(h * ratio)));
    if (pixels.isEmpty())
        return;
    // The glyph's coverage is kept; each frame fills a copy of it.
    StillParts &parts = m_bareParts;
    if (parts.size != rect.size() || parts.scaleX != ratio || parts.glyphLoads != m_glyphLoads || parts.glyph.isNull()) {
        parts = StillParts{QImage(),
                           QImage(pixels, QImage::Format_ARGB32_Premultiplied),
                           QList<QImage>(CycleFrames),
                           rect.size(),
                           ratio,
                           ratio,
                           m_glyphLoads};
        parts.glyph.setDevicePixelRatio(ratio);
        parts.glyph.fill(Qt::transparent);
        QPainter p(&parts.glyph);
        p.setRenderHint(QPainter::Antialiasing, true);
        if (m_glyph.isValid())
            m_glyph.render(&p, rect);
    }
    QImage &picture = parts.frames[frame];
    if (picture.isNull()) {
        picture = parts.glyph.copy();
        picture.setDevicePixelRatio(ratio);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing, true);
        // The gradient takes the glyph's coverage and nothing else.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        QLinearGradient fill(QPointF(0, h * (std::sin(0.35 * seconds) * 0.2 + 0.35)), QPointF(w, h));
        fill.setColorAt(0, QColor(0x8d, 0xc5, 0xff));
        fill.setColorAt(0.48, QColor(0xc9, 0x9a, 0xef));
        fill.setColorAt(1, QColor(0xee, 0x8d, 0xab));
        p.fillRect(rect, fill);
    }
    painter->drawImage(QPointF(0, 0), picture);
}

FeatureIconOverlay::FeatureIconOverlay(QQuickItem *parent)
    : QQuickItem(parent)
{
    // A parent given to the constructor brought its window before the overrides were in place.
    followWindow(window());
}

FeatureIconOverlay::~FeatureIconOverlay()
{
    disconnect(m_frames);
    const QList<FeatureIcon *> icons = m_copies.keys();
    for (FeatureIcon *icon : icons)
        release(icon);
}

void FeatureIconOverlay::setSource(QQuickItem *source)
{
    if (source == m_source)
        return;
    m_source = source;
    m_badgesSeen = ~quint64(0);
    if (window())
        window()->update();
    Q_EMIT sourceChanged();
}

void FeatureIconOverlay::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange)
        followWindow(data.window);
}

void FeatureIconOverlay::followWindow(QQuickWindow *window)
{
    disconnect(m_frames);
    if (window) {
        // After the frame's animations and layouts, before its sync: the copies
        // move in the same frame as their owners.
        m_frames = connect(window, &QQuickWindow::afterAnimating, this, &FeatureIconOverlay::place);
    } else {
        const QList<FeatureIcon *> icons = m_copies.keys();
        for (FeatureIcon *icon : icons)
            release(icon);
        updateAnimating();
    }
}

bool FeatureIconOverlay::sceneChanged() const
{
    QQuickWindow *win = window();
    if (!win || !m_source || m_badgesSeen != g_badgesChanged)
        return true;
    // What the window draws anew this frame: the field's and the badges' own
    // frames change nothing of where the badges lie.
    for (QQuickItem *item = QQuickWindowPrivate::get(win)->dirtyItemList; item; item = QQuickItemPrivate::get(item)->nextDirtyItem) {
        if (item == m_source || item == this || m_source->isAncestorOf(item) || item->isAncestorOf(m_source)
            || item->isAncestorOf(this))
            return true;
    }
    return false;
}

void FeatureIconOverlay::place()
{
    if (!sceneChanged())
        return;
    m_badgesSeen = g_badgesChanged;
    QQuickWindow *win = window();
    const QSet<FeatureIcon *> icons = win ? badgesByWindow().value(win) : QSet<FeatureIcon *>();
    const QList<FeatureIcon *> known = m_copies.keys();
    for (FeatureIcon *icon : known) {
        if (!icons.contains(icon))
            release(icon);
    }
    int count = 0;
    for (FeatureIcon *icon : icons) {
        QRectF clip, badge;
        qreal opacity = 1;
        const FeatureIcon::Place where = placeOf(icon, clip, badge, opacity);
        if (where == FeatureIcon::Place::Self) {
            release(icon);
            continue;
        }
        Copy &copy = m_copies[icon];
        if (!copy.clip) {
            copy.clip = new QQuickItem(this);
            copy.clip->setClip(true);
            copy.badge = new BadgeCopy(icon, copy.clip);
            icon->m_overlay = this;
        }
        if (where == FeatureIcon::Place::Above) {
            copy.clip->setPosition(clip.topLeft());
            copy.clip->setSize(clip.size());
            copy.clip->setOpacity(opacity);
            copy.badge->setPosition(badge.topLeft() - clip.topLeft());
            copy.badge->setSize(icon->size());
            copy.badge->setScale(badge.width() / icon->width());
            ++count;
        }
        copy.clip->setVisible(where == FeatureIcon::Place::Above);
        icon->setPlace(where, copy.badge);
    }
    if (count != m_count) {
        m_count = count;
        Q_EMIT countChanged();
    }
    updateAnimating();
}

FeatureIcon::Place FeatureIconOverlay::placeOf(FeatureIcon *icon, QRectF &clip, QRectF &badge, qreal &opacity) const
{
    using Place = FeatureIcon::Place;
    if (!m_source || !isVisible() || !m_source->isAncestorOf(icon))
        return Place::Self;
    if (!icon->isVisible() || icon->width() <= 0 || icon->height() <= 0)
        return Place::Hidden;
    for (const QQuickItem *item = icon; item; item = item->parentItem()) {
        opacity *= item->opacity();
        if (item == m_source)
            break;
    }
    if (opacity <= 0)
        return Place::Hidden;
    // Only moved and evenly scaled: a turned or stretched badge draws itself.
    const QPointF origin = icon->mapToItem(this, QPointF(0, 0));
    const QPointF right = icon->mapToItem(this, QPointF(icon->width(), 0));
    const QPointF down = icon->mapToItem(this, QPointF(0, icon->height()));
    if (!near(origin.y(), right.y()) || !near(origin.x(), down.x()) || right.x() <= origin.x())
        return Place::Self;
    const qreal scale = (right.x() - origin.x()) / icon->width();
    if (!near(scale, (down.y() - origin.y()) / icon->height()))
        return Place::Self;
    badge = QRectF(origin, QSizeF(icon->width() * scale, icon->height() * scale));
    // The layer ends at the source's edges; clipping ancestors cut further.
    clip = m_source->mapRectToItem(this, m_source->boundingRect());
    for (const QQuickItem *item = icon->parentItem(); item && item != m_source; item = item->parentItem()) {
        if (item->clip())
            clip &= item->mapRectToItem(this, item->boundingRect());
    }
    const QRectF shown = clip & badge;
    if (shown.isEmpty())
        return Place::Hidden;
    // Drawn above everything in the source, the copy would hide what covers the badge.
    if (covered(icon, shown))
        return Place::Self;
    return Place::Above;
}

bool FeatureIconOverlay::covered(const FeatureIcon *icon, const QRectF &area) const
{
    const QQuickItem *node = icon;
    while (node != m_source) {
        const QQuickItem *parent = node->parentItem();
        if (!parent)
            return false;
        // A parent draws its own content over the children below zero.
        if (node->z() < 0 && (parent->flags() & ItemHasContents)
            && parent->mapRectToItem(this, parent->boundingRect()).intersects(area))
            return true;
        const QList<QQuickItem *> siblings = parent->childItems();
        const qsizetype at = siblings.indexOf(const_cast<QQuickItem *>(node));
        for (qsizetype i = 0; i < siblings.size(); ++i) {
            const QQuickItem *sibling = siblings.at(i);
            if (sibling == node)
                continue;
            const bool above = sibling->z() > node->z() || (sibling->z() == node->z() && i > at);
            if (above && covers(sibling, area))
                return true;
        }
        node = parent;
    }
    return false;
}

bool FeatureIconOverlay::covers(const QQuickItem *item, const QRectF &area) const
{
    if (!item->isVisible() || item->opacity() <= 0)
        return false;
    const QRectF rect = item->mapRectToItem(this, item->boundingRect());
    const bool meets = rect.intersects(area);
    if (meets && (item->flags() & ItemHasContents))
        return true;
    if (item->clip() && !meets)
        return false;
    const QList<QQuickItem *> children = item->childItems();
    for (const QQuickItem *child : children) {
        if (covers(child, area))
            return true;
    }
    return false;
}

void FeatureIconOverlay::updateAnimating()
{
    bool animating = false;
    for (auto it = m_copies.cbegin(); it != m_copies.cend() && !animating; ++it)
        animating = it.key()->m_place == FeatureIcon::Place::Above && it.key()->animating();
    if (animating == m_animating)
        return;
    m_animating = animating;
    Q_EMIT animatingChanged();
}

void FeatureIconOverlay::release(FeatureIcon *icon)
{
    const auto found = m_copies.find(icon);
    if (found == m_copies.end())
        return;
    QQuickItem *clip = found->clip;
    m_copies.erase(found);
    icon->m_overlay = nullptr;
    icon->setPlace(FeatureIcon::Place::Self, nullptr);
    delete clip;
}

void FeatureIconOverlay::forget(FeatureIcon *icon)
{
    const auto found = m_copies.find(icon);
    if (found == m_copies.end())
        return;
    delete found->clip;
    m_copies.erase(found);
    updateAnimating();
}
