#include "pixelfield.h"

#include <QPainter>
#include <QQuickWindow>
#include <QRunnable>
#include <QSGTexture>
#include <QSGTextureProvider>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double MaxStepSeconds = 0.08;
constexpr int Bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

enum class Pattern { Waves, FlatWaves, Stars, Rain, Grid };

Pattern patternOf(const QString &name)
{
    if (name == QLatin1String("waves"))
        return Pattern::Waves;
    if (name == QLatin1String("stars"))
        return Pattern::Stars;
    if (name == QLatin1String("rain"))
        return Pattern::Rain;
    if (name == QLatin1String("grid"))
        return Pattern::Grid;
    return Pattern::FlatWaves;
}

} // namespace

class PixelFieldTexture : public QSGTextureProvider
{
public:
    ~PixelFieldTexture() override { delete m_texture; }
    QSGTexture *texture() const override { return m_texture; }

    void take(QQuickWindow *window, const QImage &frame)
    {
        QSGTexture *next = window->createTextureFromImage(frame, QQuickWindow::TextureIsOpaque);
        if (!next)
            return;
        next->setFiltering(QSGTexture::Nearest);
        next->setHorizontalWrapMode(QSGTexture::ClampToEdge);
        next->setVerticalWrapMode(QSGTexture::ClampToEdge);
        delete m_texture;
        m_texture = next;
        Q_EMIT textureChanged();
    }

    // The window's graphics are going: a texture kept past them would outlive
    // the device it was made on. The next frame painted makes a new one.
    void drop()
    {
        delete m_texture;
        m_texture = nullptr;
    }

private:
    QSGTexture *m_texture = nullptr;
};

namespace {

// Drops the texture on the render thread; a job the window drops unrun (its
// scene graph gone) drops it where it is dropped.
class DropTexture : public QRunnable
{
public:
    explicit DropTexture(PixelFieldTexture *texture)
        : m_texture(texture)
    {
    }
    ~DropTexture() override { delete m_texture; }
    void run() override
    {
        delete m_texture;
        m_texture = nullptr;
    }

private:
    PixelFieldTexture *m_texture;
};

} // namespace

PixelField::PixelField(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_pattern(QStringLiteral("waves"))
    , m_frame(FieldWidth, FieldHeight, QImage::Format_RGB32)
{
    setAntialiasing(false);
    setSmooth(false);
    setOpaquePainting(true);
    // The paint device is the field itself; Qt Quick stretches it unfiltered.
    setTextureSize(QSize(FieldWidth, FieldHeight));
    m_frames.setInterval(50);
    connect(&m_frames, &QTimer::timeout, this, &PixelField::tick);
}

PixelField::~PixelField()
{
    // The render thread may still read it until the next sync.
    if (m_texture && window())
        window()->scheduleRenderJob(new DropTexture(m_texture), QQuickWindow::BeforeSynchronizingStage);
    else
        delete m_texture;
}

QSGTextureProvider *PixelField::textureProvider() const
{
    if (!m_texture) {
        m_texture = new PixelFieldTexture;
        if (window())
            m_texture->take(window(), m_frame);
    }
    return m_texture;
}

QSGNode *PixelField::updatePaintNode(QSGNode *node, UpdatePaintNodeData *data)
{
    const quint64 painted = m_painted;
    node = QQuickPaintedItem::updatePaintNode(node, data);
    if (m_texture && (m_painted != painted || !m_texture->texture()) && window())
        m_texture->take(window(), m_frame);
    return node;
}

void PixelField::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickPaintedItem::itemChange(change, data);
    if (change != ItemSceneChange)
        return;
    disconnect(m_invalidated);
    // Sent on the render thread while this one waits, before the device goes.
    if (data.window) {
        m_invalidated = connect(
            data.window, &QQuickWindow::sceneGraphInvalidated, this,
            [this] {
                if (m_texture)
                    m_texture->drop();
            },
            Qt::DirectConnection);
    }
}

void PixelField::releaseResources()
{
    QQuickPaintedItem::releaseResources();
    if (m_texture && window()) {
        window()->scheduleRenderJob(new DropTexture(m_texture), QQuickWindow::BeforeSynchronizingStage);
        m_texture = nullptr;
    }
}

void PixelField::setActive(bool active)
{
    if (active == m_frames.isActive())
        return;
    if (active) {
        m_clock.restart();
        m_frames.start();
    } else {
        m_frames.stop();
    }
    Q_EMIT activeChanged();
}

void PixelField::setPattern(const QString &pattern)
{
    if (pattern == m_pattern)
        return;
    m_pattern = pattern;
    update();
    Q_EMIT patternChanged();
}

void PixelField::setLight(bool light)
{
    if (light == m_light)
        return;
    m_light = light;
    update();
    Q_EMIT lightChanged();
}

void PixelField::tick()
{
    // Capped so the motion does not jump after the window was hidden or the thread stalled.
    const double step = std::min(double(m_clock.restart()) / 1000.0, MaxStepSeconds);
    m_time += std::max(step, 0.0);
    update();
}

const QImage &PixelField::renderFrame()
{
    const double t = m_time;
    const double a1 = 0.7 * t, a2 = 0.2 * t, a3 = 0.45 * t, a4 = 0.09 * t, a5 = 0.14 * t;
    const Pattern pattern = patternOf(m_pattern);
    const auto put = [this](QRgb *line, int i, double v) {
        int grey = std::clamp(int(std::nearbyint(v)), 0, 255);
        if (m_light)
            grey = 255 - grey;
        line[i] = qRgb(grey, grey, grey);
    };

    if (pattern == Pattern::Waves || pattern == Pattern::FlatWaves) {
        // The band's phase is a row term plus a column term, so its sine comes
        // from one sine and cosine per row and per column, not one per pixel:
        // this runs on the render thread while the GUI thread waits for the sync.
        std::array<double, FieldWidth> wobble{}, columnSin{}, columnCos{};
        for (int i = 0; i < FieldWidth; ++i) {
            const double x = double(i) / FieldWidth;
            if (pattern == Pattern::Waves)
                wobble[i] = std::sin(5.6 * x + a5) * 0.16 + std::cos(3 * x - a4) * 0.08;
            const double column = 8 * x - a3 - 55 * wobble[i];
            columnSin[i] = std::sin(column);
            columnCos[i] = std::cos(column);
        }
        for (int j = 0; j < FieldHeight; ++j) {
            QRgb *line = reinterpret_cast<QRgb *>(m_frame.scanLine(j));
            const double row = 55 * (double(j) / FieldHeight - 0.5);
            const double rowSin = std::sin(row), rowCos = std::cos(row);
            for (int i = 0; i < FieldWidth; ++i) {
                const double g = double(j) / FieldHeight - 0.5 - wobble[i];
                const double envelope = 1 - std::min(1.0, 1.8 * std::abs(g));
                double v = 0;
                if (envelope > 0) {
                    const double wave = rowSin * columnCos[i] + rowCos * columnSin[i];
                    const double s = std::max(0.0, (wave - 0.2) * 0.55) * envelope;
                    v = (3 * s > Bayer[j % 4][i % 4] / 16.0 ? 14 : 0) + (s > 0.33 ? 8 : 0);
                }
                put(line, i, v);
            }
        }
        return m_frame;
    }

    std::array<double, FieldWidth> gridLine{};
    if (pattern == Pattern::Grid) {
        for (int i = 0; i < FieldWidth; ++i)
            gridLine[i] = std::sin(0.05 * i + a2) * 10 + 15;
    }
    for (int j = 0; j < FieldHeight; ++j) {
        QRgb *line = reinterpret_cast<QRgb *>(m_frame.scanLine(j));
        for (int i = 0; i < FieldWidth; ++i) {
            double v = 0;
            switch (pattern) {
            case Pattern::Stars: {
                const quint32 hash = quint32(j) * 668265263u + quint32(i) * 374761393u;
                if (hash / 4294967296.0 > 0.996)
                    v = std::sin(a1 + i) * 60 + 80;
                break;
            }
            case Pattern::Rain:
                if (i % 7 == 0) {
                    const double b = std::fmod(6 * t + j + 13 * i, 41);
                    if (b < 9)
                        v = (9 - b) * 6;
                }
                break;
            case Pattern::Grid:
                if (i % 9 == 0 || j % 9 == 0)
                    v = gridLine[i];
                break;
            case Pattern::Waves:
            case Pattern::FlatWaves:
                break;
            }
            put(line, i, v);
        }
    }
    return m_frame;
}

void PixelField::paint(QPainter *painter)
{
    renderFrame();
    ++m_painted;
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(boundingRect(), m_frame);
}
