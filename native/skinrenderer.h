#pragma once

#include <QImage>
#include <QQuickRhiItemRenderer>

#include <rhi/qrhi.h>

#include <memory>

// Draws a SkinModel on Qt Quick's render thread from copies taken in synchronize().
class SkinRenderer : public QQuickRhiItemRenderer
{
public:
    SkinRenderer();
    ~SkinRenderer() override;

protected:
    void initialize(QRhiCommandBuffer *cb) override;
    void synchronize(QQuickRhiItem *item) override;
    void render(QRhiCommandBuffer *cb) override;

private:
    void releaseResources();

    QRhi *m_rhi = nullptr;
    int m_sampleCount = 1;
    // Declared in order of creation, so they are released in reverse.
    std::unique_ptr<QRhiBuffer> m_vertexBuffer;
    std::unique_ptr<QRhiBuffer> m_uniformBuffer;
    std::unique_ptr<QRhiTexture> m_texture;
    std::unique_ptr<QRhiSampler> m_sampler;
    std::unique_ptr<QRhiShaderResourceBindings> m_bindings;
    std::unique_ptr<QRhiGraphicsPipeline> m_pipeline;

    QImage m_skin;
    QImage m_pendingUpload;
    bool m_slim = false;
    float m_yaw = 0;
    float m_pitch = 0;
    float m_phase = 0;
};
