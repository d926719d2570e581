#include <QFile>
#include <QTest>
#include <rhi/qshader.h>

// The lens pack has to carry a variant for every graphics interface the scene
// graph may pick, and its uniform block has to match the layout the effect fills.
class GlassShader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void variantsAndInterface();
};

void GlassShader::variantsAndInterface()
{
    QFile file(QStringLiteral(":/vyn/material/shaders/task-glass.frag.qsb"));
    QVERIFY2(file.open(QIODevice::ReadOnly), "the pack is among the resources");
    const QShader shader = QShader::fromSerialized(file.readAll());
    QVERIFY(shader.isValid());
    QCOMPARE(shader.stage(), QShader::FragmentStage);

    const QList<QShaderKey> expected = {
        {QShader::SpirvShader, QShaderVersion(100)}, {QShader::GlslShader, QShaderVersion(100, QShaderVersion::GlslEs)},
        {QShader::GlslShader, QShaderVersion(120)},  {QShader::GlslShader, QShaderVersion(150)},
        {QShader::HlslShader, QShaderVersion(50)},   {QShader::MslShader, QShaderVersion(12)},
    };
    QCOMPARE(shader.availableShaders().size(), expected.size());
    for (const QShaderKey &key : expected)
        QVERIFY2(shader.availableShaders().contains(key),
                 qPrintable(QStringLiteral("variant %1 %2").arg(int(key.source())).arg(key.sourceVersion().version())));

    const QShaderDescription description = shader.description();
    QCOMPARE(description.uniformBlocks().size(), 1);
    const QShaderDescription::UniformBlock block = description.uniformBlocks().first();
    QCOMPARE(block.blockName, QByteArray("Uniforms"));
    QCOMPARE(block.binding, 0);
    QCOMPARE(block.size, 140);
    const QList<QPair<QByteArray, int>> offsets = {
        {"qt_Matrix", 0},        {"qt_Opacity", 64},       {"panelSize", 72},  {"cornerRadius", 80},
        {"bevelDepth", 84},      {"refraction", 88},       {"chroma", 92},     {"engagement", 96},
        {"capturePadding", 100}, {"backdropOpacity", 104}, {"sceneTone", 112}, {"surfaceTone", 128},
    };
    QCOMPARE(block.members.size(), offsets.size());
    for (const auto &[name, offset] : offsets) {
        const auto member = std::find_if(block.members.cbegin(), block.members.cend(),
                                         [&name](const auto &m) { return m.name == name; });
        QVERIFY2(member != block.members.cend(), name.constData());
        QCOMPARE(member->offset, offset);
    }

    QCOMPARE(description.combinedImageSamplers().size(), 1);
    QCOMPARE(description.combinedImageSamplers().first().name, QByteArray("backdrop"));
    QCOMPARE(description.combinedImageSamplers().first().binding, 1);
}

QTEST_GUILESS_MAIN(GlassShader)
#include "tst_glassshader.moc"
