#include "skinrenderer.h"

#include "skinmodel.h"

#include <QFile>
#include <rhi/qshader.h>

namespace {

QShader loadShader(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QShader::fromSerialized(file.readAll());
}

} // namespace

SkinRenderer::SkinRenderer() = default;

SkinRenderer::~SkinRenderer()
{
    releaseResources();
}

void SkinRenderer::releaseResources()
{
    m_pipeline.reset();
    m_bindings.reset();
    m_sampler.reset();
    m_texture.reset();
    m_uniformBuffer.reset();
    m_vertexBuffer.reset();
}

void SkinRenderer::synchronize(QQuickRhiItem *rhiItem)
{
    auto *item = static_cast<SkinModel *>(rhiItem);
    const QImage skin = item->skin();
    if (skin.cacheKey() != m_skin.cacheKey()) {
        m_skin = skin;
        m_pendingUpload = skin;
    }
    m_slim = item->slim();
    m_yaw = float(item->yaw());
    m_pitch = float(item->pitch());
    m_phase = float(item->phase());
}

void SkinRenderer::initialize(QRhiCommandBuffer *)
{
    if (rhi() != m_rhi) {
        releaseResources();
        m_rhi = rhi();
    }
    const int samples = renderTarget()->sampleCount();
    if (samples != m_sampleCount) {
        m_sampleCount = samples;
        m_pipeline.reset();
    }

    if (!m_vertexBuffer) {
        m_vertexBuffer.reset(m_rhi->newBuffer(QRhiBuffer::Dynamic, QRhiBuffer::VertexBuffer, sizeof(SkinMesh::Vertices)));
        m_vertexBuffer->create();
        m_uniformBuffer.reset(m_rhi->newBuffer(QRhiBuffer::Dynamic, QRhiBuffer::UniformBuffer, 64));
        m_uniformBuffer->create();
        m_texture.reset(m_rhi->newTexture(QRhiTexture::RGBA8, QSize(64, 64)));
        m_texture->create();
        m_sampler.reset(m_rhi->newSampler(QRhiSampler::Nearest, QRhiSampler::Nearest, QRhiSampler::None, QRhiSampler::ClampToEdge,
                                          QRhiSampler::ClampToEdge));
        m_sampler->create();
        m_bindings.reset(m_rhi->newShaderResourceBindings());
        m_bindings->setBindings({
            QRhiShaderResourceBinding::uniformBuffer(0, QRhiShaderResourceBinding::VertexStage, m_uniformBuffer.get()),
            QRhiShaderResourceBinding::sampledTexture(1, QRhiShaderResourceBinding::FragmentStage, m_texture.get(), m_sampler.get()),
        });
        m_bindings->create();
        m_pendingUpload = m_skin;
    }

    if (!m_pipeline) {
        m_pipeline.reset(m_rhi->newGraphicsPipeline());
        m_pipeline->setShaderStages({
            {QRhiShaderStage::Vertex, loadShader(QStringLiteral(":/vyn/skin/shaders/skin.vert.qsb"))},
            {QRhiShaderStage::Fragment, loadShader(QStringLiteral(":/vyn/skin/shaders/skin.frag.qsb"))},
        });
        QRhiVertexInputLayout layout;
        layout.setBindings({{sizeof(SkinVertex)}});
        layout.setAttributes({
            {0, 0, QRhiVertexInputAttribute::Float3, offsetof(SkinVertex, x)},
            {0, 1, QRhiVertexInputAttribute::Float2, offsetof(SkinVertex, u)},
            {0, 2, QRhiVertexInputAttribute::Float, offsetof(SkinVertex, light)},
        });
        m_pipeline->setVertexInputLayout(layout);
        m_pipeline->setCullMode(QRhiGraphicsPipeline::None);
        m_pipeline->setDepthTest(true);
        m_pipeline->setDepthWrite(true);
        m_pipeline->setDepthOp(QRhiGraphicsPipeline::LessOrEqual);
        m_pipeline->setSampleCount(m_sampleCount);
        m_pipeline->setShaderResourceBindings(m_bindings.get());
        m_pipeline->setRenderPassDescriptor(renderTarget()->renderPassDescriptor());
        QRhiGraphicsPipeline::TargetBlend blend;
        blend.colorWrite = QRhiGraphicsPipeline::R | QRhiGraphicsPipeline::G | QRhiGraphicsPipeline::B | QRhiGraphicsPipeline::A;
        blend.enable = true;
        blend.srcColor = QRhiGraphicsPipeline::One;
        blend.dstColor = QRhiGraphicsPipeline::OneMinusSrcAlpha;
        blend.opColor = QRhiGraphicsPipeline::Add;
        blend.srcAlpha = QRhiGraphicsPipeline::One;
        blend.dstAlpha = QRhiGraphicsPipeline::OneMinusSrcAlpha;
        blend.opAlpha = QRhiGraphicsPipeline::Add;
        m_pipeline->setTargetBlends({blend});
        if (!m_pipeline->create()) {
            qWarning("Skin render pipeline failed");
            m_pipeline.reset();
        }
    }
}

void SkinRenderer::render(QRhiCommandBuffer *cb)
{
    if (!m_pipeline)
        return;

    QRhiResourceUpdateBatch *updates = m_rhi->nextResourceUpdateBatch();
    if (!m_pendingUpload.isNull()) {
        updates->uploadTexture(m_texture.get(), m_pendingUpload);
        m_pendingUpload = QImage();
    }

    SkinMesh::Vertices vertices;
    SkinMesh::buildVertices(m_slim, m_phase, vertices);
    updates->updateDynamicBuffer(m_vertexBuffer.get(), 0, sizeof(vertices), vertices.data());

    const QSize size = renderTarget()->pixelSize();
    const QMatrix4x4 mvp = m_rhi->clipSpaceCorrMatrix()
        * SkinMesh::modelViewProjection(m_yaw, m_pitch, float(size.width()) / float(size.height()));
    updates->updateDynamicBuffer(m_uniformBuffer.get(), 0, 64, mvp.constData());

    cb->beginPass(renderTarget(), QColor(0, 0, 0, 0), {1.0f, 0}, updates);
    cb->setGraphicsPipeline(m_pipeline.get());
    cb->setViewport(QRhiViewport(0, 0, float(size.width()), float(size.height())));
    cb->setShaderResources(m_bindings.get());
    const QRhiCommandBuffer::VertexInput input(m_vertexBuffer.get(), 0);
    cb->setVertexInput(0, 1, &input);
    if (!m_skin.isNull())
        cb->draw(SkinMesh::VertexCount);
    cb->endPass();
}
