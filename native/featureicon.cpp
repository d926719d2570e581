#include "featureicon.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QRadialGradient>

#include <cmath>

namespace {

QString g_assetsFolder;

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
    connect(&m_frames, &QTimer::timeout, this, [this] { update(); });
    loadGlyph();
    // A parent given to the constructor brought its window before the overrides were in place.
    followWindow(window());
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
    update();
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
    update();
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
    m_window = window;
    if (window) {
        m_windowVisible = connect(window, &QWindow::visibleChanged, this, &FeatureIcon::updateTimer);
        m_windowActive = connect(window, &QWindow::activeChanged, this, &FeatureIcon::updateTimer);
    }
    updateTimer();
}

void FeatureIcon::updateTimer()
{
    const bool run = m_active && isVisible() && m_window && m_window->isVisible() && m_window->isActive();
    if (run && !m_frames.isActive())
        m_frames.start();
    else if (!run)
        m_frames.stop();
}

void FeatureIcon::paint(QPainter *painter)
{
    const qreal seconds = m_clock.elapsed() / 1000.0;
    if (m_framed)
        paintFramed(painter, seconds);
    else
        paintBare(painter, seconds);
}

void FeatureIcon::paintFramed(QPainter *painter, qreal seconds)
{
    const QRectF rect = boundingRect();
    const qreal w = rect.width(), h = rect.height();
    const KindColors &colors = colorsOf(m_kind);
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPainterPath clip;
    clip.addRoundedRect(rect, 11, 11);
    painter->setClipPath(clip);
    painter->fillRect(rect, QColor::fromString(QLatin1String(colors.tile)));
    glow(painter, rect, QPointF(0.12 * w, 0.05 * h), 0.78 * w, QColor::fromString(QLatin1String(colors.glow1)));
    glow(painter, rect, QPointF(w, h), 0.95 * w, QColor::fromString(QLatin1String(colors.glow2)));
    // The third glow circles slowly, once every 18 seconds or so.
    glow(painter, rect, QPointF((std::sin(0.35 * seconds) * 0.15 + 0.25) * w, (std::cos(0.35 * seconds) * 0.18 + 0.2) * h),
         0.65 * w, QColor(243, 254, 255, 80));
    if (m_glyph.isValid())
        m_glyph.render(painter, QRectF((w - 24) / 2, (h - 24) / 2, 24, 24));
}

void FeatureIcon::paintBare(QPainter *painter, qreal seconds)
{
    const QRectF rect = boundingRect();
    const qreal w = rect.width(), h = rect.height();
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    const QSize pixels(int(std::ceil(w * ratio)), int(std::ceil(h * ratio)));
    if (pixels.isEmpty())
        return;
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing, true);
        if (m_glyph.isValid())
            m_glyph.render(&p, rect);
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
