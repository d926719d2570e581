#include "skinmodel.h"

#include "picturesource.h"
#include "skinrenderer.h"

#include <QtMath>

#include <cmath>
#include <cstring>

namespace {

constexpr int SkinSize = 64;
// Longest PNG data URL accepted as a skin, in characters (exclusive).
constexpr qsizetype MaxDataUrlLength = 0x20000;
constexpr float ArmLean = 0.06283186f;
constexpr float ArmBreath = 0.03f;
constexpr float Light = 0.98f;

struct Part
{
    float pivot[3];
    float offset[3];
    float size[3];
    int base[2];
    int outer[2];
};

// Copies a rectangle of src to dst at (tx, ty), mirrored left to right.
void copyMirrored(const QImage &src, const QRect &from, QImage &dst, int tx, int ty)
{
    for (int row = 0; row < from.height(); ++row) {
        const auto *in = reinterpret_cast<const quint32 *>(src.constScanLine(from.y() + row));
        auto *out = reinterpret_cast<quint32 *>(dst.scanLine(ty + row));
        for (int col = 0; col < from.width(); ++col)
            out[tx + col] = in[from.x() + from.width() - 1 - col];
    }
}

void mirrorLimb(const QImage &src, QImage &dst, int sx, int sy, int tx, int ty)
{
    copyMirrored(src, QRect(sx + 4, sy, 4, 4), dst, tx + 4, ty);
    copyMirrored(src, QRect(sx + 8, sy, 4, 4), dst, tx + 8, ty);
    copyMirrored(src, QRect(sx + 8, sy + 4, 4, 12), dst, tx, ty + 4);
    copyMirrored(src, QRect(sx + 4, sy + 4, 4, 12), dst, tx + 4, ty + 4);
    copyMirrored(src, QRect(sx, sy + 4, 4, 12), dst, tx + 8, ty + 4);
    copyMirrored(src, QRect(sx + 12, sy + 4, 4, 12), dst, tx + 12, ty + 4);
}

} // namespace

QImage SkinMesh::widenLegacySkin(const QImage &legacy)
{
    const QImage src = legacy.convertToFormat(QImage::Format_RGBA8888);
    QImage wide(SkinSize, SkinSize, QImage::Format_RGBA8888);
    wide.fill(Qt::transparent);
    const int rows = qMin(src.height(), SkinSize);
    const int bytes = qMin(src.width(), SkinSize) * 4;
    for (int y = 0; y < rows; ++y)
        std::memcpy(wide.scanLine(y), src.constScanLine(y), size_t(bytes));
    mirrorLimb(wide, wide, 0, 16, 16, 48);
    mirrorLimb(wide, wide, 40, 16, 32, 48);
    return wide;
}

QImage SkinMesh::loadSkin(const QString &source)
{
    // Only PNG data addresses of bounded length; other pictures go through files.
    if (source.startsWith(QLatin1String("data:image/"))
        && (!source.startsWith(QLatin1String("data:image/png;base64,")) || source.size() >= MaxDataUrlLength))
        return {};
    PictureSource picture(source);
    if (!picture.isOpen())
        return {};
    QImageReader &reader = picture.reader();
    const QSize size = reader.size();
    if (size != QSize(SkinSize, SkinSize) && size != QSize(SkinSize, SkinSize / 2))
        return {};
    QImage image = reader.read();
    if (image.isNull() || image.size() != size)
        return {};
    image = image.convertToFormat(QImage::Format_RGBA8888);
    if (size.height() != SkinSize)
        return widenLegacySkin(image);
    return image;
}

float SkinMesh::rightArmAngle(float phase)
{
    return std::cos(2.0f * phase + float(M_PI)) * ArmBreath - ArmLean;
}

float SkinMesh::leftArmAngle(float phase)
{
    return std::cos(2.0f * phase) * ArmBreath + ArmLean;
}

void SkinMesh::buildVertices(bool slim, float phase, Vertices &out)
{
    const float armWidth = slim ? 3.0f : 4.0f;
    const float armShift = slim ? 0.5f : 1.0f;
    const Part parts[6] = {
        {{0, 8, 0}, {0, 4, 0}, {8, 8, 8}, {0, 0}, {32, 0}},
        {{0, 2, 0}, {0, 0, 0}, {8, 12, 4}, {16, 16}, {16, 32}},
        {{-5, 6, 0}, {-armShift, -4, 0}, {armWidth, 12, 4}, {40, 16}, {40, 32}},
        {{5, 6, 0}, {armShift, -4, 0}, {armWidth, 12, 4}, {32, 48}, {48, 48}},
        {{-1.9f, -4, -0.1f}, {0, -6, 0}, {4, 12, 4}, {0, 16}, {0, 32}},
        {{1.9f, -4, -0.1f}, {0, -6, 0}, {4, 12, 4}, {16, 48}, {0, 48}},
    };
    const float angles[6] = {0, 0, rightArmAngle(phase), leftArmAngle(phase), 0, 0};

    int n = 0;
    for (int p = 0; p < 6; ++p) {
        const Part &part = parts[p];
        const float w = part.size[0], h = part.size[1], d = part.size[2];
        const float c = std::cos(angles[p]);
        const float s = std::sin(angles[p]);
        for (int layer = 0; layer < 2; ++layer) {
            const float e = layer == 0 ? 0.0f : (h == 8.0f ? 1.0f : 0.5f);
            const float X = (w + e) / 2, Y = (h + e) / 2, Z = (d + e) / 2;
            const float u = float(layer == 0 ? part.base[0] : part.outer[0]);
            const float v = float(layer == 0 ? part.base[1] : part.outer[1]);

            struct Face
            {
                float rect[4];
                float corner[4][3]; // top left, top right, bottom left, bottom right
            };
            const Face faces[6] = {
                {{u + d, v + d, w, h}, {{-X, Y, Z}, {X, Y, Z}, {-X, -Y, Z}, {X, -Y, Z}}},
                {{u + 2 * d + w, v + d, w, h}, {{X, Y, -Z}, {-X, Y, -Z}, {X, -Y, -Z}, {-X, -Y, -Z}}},
                {{u, v + d, d, h}, {{-X, Y, -Z}, {-X, Y, Z}, {-X, -Y, -Z}, {-X, -Y, Z}}},
                {{u + w + d, v + d, d, h}, {{X, Y, Z}, {X, Y, -Z}, {X, -Y, Z}, {X, -Y, -Z}}},
                {{u + d, v, w, d}, {{-X, Y, -Z}, {X, Y, -Z}, {-X, Y, Z}, {X, Y, Z}}},
                {{u + w + d, v, w, d}, {{-X, -Y, Z}, {X, -Y, Z}, {-X, -Y, -Z}, {X, -Y, -Z}}},
            };
            for (const Face &face : faces) {
                const float rx = face.rect[0], ry = face.rect[1], rw = face.rect[2], rh = face.rect[3];
                const float uvs[4][2] = {{rx, ry}, {rx + rw, ry}, {rx, ry + rh}, {rx + rw, ry + rh}};
                static constexpr int order[6] = {0, 2, 1, 1, 2, 3};
                for (int k : order) {
                    const float lx = face.corner[k][0] + part.offset[0];
                    const float ly = face.corner[k][1] + part.offset[1];
                    const float lz = face.corner[k][2] + part.offset[2];
                    out[n++] = SkinVertex{lx * c - ly * s + part.pivot[0],
                                          lx * s + ly * c + part.pivot[1],
                                          lz + part.pivot[2],
                                          uvs[k][0] / SkinSize,
                                          uvs[k][1] / SkinSize,
                                          Light};
                }
            }
        }
    }
    Q_ASSERT(n == VertexCount);
}

QMatrix4x4 SkinMesh::modelViewProjection(float yaw, float pitch, float aspect)
{
    // Far enough that the hat (top 16.5, front 4.5) fits 85% of the view height.
    const float distance = 16.5f / std::tan(qDegreesToRadians(25.0f)) / 0.85f + 4.5f;
    QMatrix4x4 m;
    m.perspective(50.0f, aspect, 0.1f, 256.0f);
    m.translate(0.0f, 0.0f, -distance);
    m.rotate(pitch, 1.0f, 0.0f, 0.0f);
    m.rotate(yaw, 0.0f, 1.0f, 0.0f);
    return m;
}

SkinModel::SkinModel(QQuickItem *parent)
    : QQuickRhiItem(parent)
{
    setAlphaBlending(true);
    setSampleCount(4);
    setFixedColorBufferWidth(SkinMesh::ColorBufferWidth);
    setFixedColorBufferHeight(SkinMesh::ColorBufferHeight);
}

QQuickRhiItemRenderer *SkinModel::createRenderer()
{
    return new SkinRenderer;
}

void SkinModel::setSource(const QString &source)
{
    if (source == m_source)
        return;
    m_source = source;
    m_skin = SkinMesh::loadSkin(source);
    Q_EMIT skinChanged();
    update();
}

void SkinModel::setSlim(bool slim)
{
    if (slim == m_slim)
        return;
    m_slim = slim;
    Q_EMIT poseChanged();
    update();
}

void SkinModel::setYaw(double yaw)
{
    if (qFuzzyCompare(yaw, m_yaw))
        return;
    m_yaw = yaw;
    Q_EMIT poseChanged();
    update();
}

void SkinModel::setPitch(double pitch)
{
    pitch = qBound(-89.9, pitch, 89.9);
    if (qFuzzyCompare(pitch, m_pitch))
        return;
    m_pitch = pitch;
    Q_EMIT poseChanged();
    update();
}

void SkinModel::setPhase(double phase)
{
    if (qFuzzyCompare(phase, m_phase))
        return;
    m_phase = phase;
    Q_EMIT poseChanged();
    update();
}
