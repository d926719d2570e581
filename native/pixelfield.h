#pragma once

#include "monotonicclock.h"

#include <QImage>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class PixelFieldTexture;

// The animated grey-scale backdrop: a 192 x 120 field computed every frame and
// stretched over the item with hard pixel edges.
class PixelField : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QString pattern READ pattern WRITE setPattern NOTIFY patternChanged)
    Q_PROPERTY(bool light READ light WRITE setLight NOTIFY lightChanged)

public:
    static constexpr int FieldWidth = 192;
    static constexpr int FieldHeight = 120;

    explicit PixelField(QQuickItem *parent = nullptr);
    ~PixelField() override;

    bool active() const { return m_frames.isActive(); }
    void setActive(bool active);
    QString pattern() const { return m_pattern; }
    void setPattern(const QString &pattern);
    bool light() const { return m_light; }
    void setLight(bool light);
    // Animation time in seconds.
    double time() const { return m_time; }

    void paint(QPainter *painter) override;
    // Computes the frame at the current time (what paint() draws).
    const QImage &renderFrame();

    // The field's 192 x 120 frame as a texture (unfiltered), for a shader
    // that lays it itself. Made on the render thread once asked for, then
    // renewed with every frame painted.
    bool isTextureProvider() const override { return true; }
    QSGTextureProvider *textureProvider() const override;

protected:
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override;
    void releaseResources() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

Q_SIGNALS:
    void activeChanged();
    void patternChanged();
    void lightChanged();

private:
    void tick();

    QString m_pattern;
    bool m_light = false;
    QImage m_frame;
    double m_time = 0;
    QTimer m_frames;
    MonotonicClock m_clock;
    // Frames painted so far: the texture follows them.
    quint64 m_painted = 0;
    // Render thread only.
    mutable PixelFieldTexture *m_texture = nullptr;
    QMetaObject::Connection m_invalidated;
};
