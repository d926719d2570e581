#pragma once

#include <QImage>
#include <QMatrix4x4>
#include <QQuickRhiItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>

// One vertex of the player model as the shaders read it (24 bytes).
struct SkinVertex
{
    float x, y, z;
    float u, v;
    float light;
};
static_assert(sizeof(SkinVertex) == 24);

// The pure parts of the player model: the skin picture, the mesh and the camera.
namespace SkinMesh {

constexpr int VertexCount = 432;
constexpr int ColorBufferWidth = 420;
constexpr int ColorBufferHeight = 470;
using Vertices = std::array<SkinVertex, VertexCount>;

// Reads a skin from a PNG data URL (under the length limit) or a local file
// URL; a 64 x 32 skin comes back widened. Null when there is no usable skin.
QImage loadSkin(const QString &source);

// The older 64 x 32 layout turned into 64 x 64, left limbs mirrored from the right.
QImage widenLegacySkin(const QImage &legacy);

// Sway of the arms about the z axis, in radians.
float rightArmAngle(float phase);
float leftArmAngle(float phase);

// Head, body, arms and legs, each with its outer shell, as triangles.
void buildVertices(bool slim, float phase, Vertices &out);

// Projection and camera without the graphics interface's clip-space correction.
QMatrix4x4 modelViewProjection(float yaw, float pitch, float aspect);

} // namespace SkinMesh

// A player skin as a small turnable 3D figure, drawn into its own fixed-size
// multisampled colour buffer.
class SkinModel : public QQuickRhiItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY skinChanged)
    Q_PROPERTY(bool slim READ slim WRITE setSlim NOTIFY poseChanged)
    Q_PROPERTY(double yaw READ yaw WRITE setYaw NOTIFY poseChanged)
    Q_PROPERTY(double pitch READ pitch WRITE setPitch NOTIFY poseChanged)
    Q_PROPERTY(double phase READ phase WRITE setPhase NOTIFY poseChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY skinChanged)

public:
    explicit SkinModel(QQuickItem *parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString &source);
    bool slim() const { return m_slim; }
    void setSlim(bool slim);
    double yaw() const { return m_yaw; }
    void setYaw(double yaw);
    double pitch() const { return m_pitch; }
    void setPitch(double pitch);
    double phase() const { return m_phase; }
    void setPhase(double phase);
    bool ready() const { return !m_skin.isNull(); }

    // The loaded 64 x 64 RGBA picture, null without a skin.
    QImage skin() const { return m_skin; }

Q_SIGNALS:
    void skinChanged();
    void poseChanged();

protected:
    QQuickRhiItemRenderer *createRenderer() override;

private:
    QString m_source;
    bool m_slim = false;
    double m_yaw = -20.0535;
    double m_pitch = 0;
    double m_phase = 0;
    QImage m_skin;
};
