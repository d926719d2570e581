#include "skintestutil.h"

#include "nativetypes.h"

#include "testtime.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVector3D>

#include <cmath>

namespace {

// Vertex index of a part's layer and face (faces: front, back, right, left, top, bottom).
int firstVertex(int part, int layer, int face)
{
    return ((part * 2 + layer) * 6 + face) * 6;
}

// Texture rectangle, in skin pixels, covered by the six vertices of one face.
QRectF faceRect(const SkinMesh::Vertices &vertices, int part, int layer, int face)
{
    float minU = 1, minV = 1, maxU = 0, maxV = 0;
    for (int i = firstVertex(part, layer, face), end = i + 6; i < end; ++i) {
        minU = qMin(minU, vertices[i].u);
        maxU = qMax(maxU, vertices[i].u);
        minV = qMin(minV, vertices[i].v);
        maxV = qMax(maxV, vertices[i].v);
    }
    return QRectF(QPointF(minU * 64, minV * 64), QPointF(maxU * 64, maxV * 64));
}

QPointF project(const QVector3D &point)
{
    const QMatrix4x4 mvp = SkinMesh::modelViewProjection(0, 0, float(SkinMesh::ColorBufferWidth) / SkinMesh::ColorBufferHeight);
    const QVector3D ndc = mvp.map(point);
    return {(ndc.x() + 1) / 2 * SkinMesh::ColorBufferWidth, (1 - ndc.y()) / 2 * SkinMesh::ColorBufferHeight};
}

bool isBackground(QRgb pixel)
{
    return qRed(pixel) > 250 && qGreen(pixel) > 250 && qBlue(pixel) > 250;
}

} // namespace

class SkinModelTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void vertexStream()
    {
        SkinMesh::Vertices vertices;
        SkinMesh::buildVertices(false, 0, vertices);
        float minY = 1e9f, maxY = -1e9f, maxZ = -1e9f;
        for (const SkinVertex &v : vertices) {
            minY = qMin(minY, v.y);
            maxY = qMax(maxY, v.y);
            maxZ = qMax(maxZ, v.z);
            QVERIFY(v.u >= 0 && v.u <= 1 && v.v >= 0 && v.v <= 1);
            QCOMPARE(v.light, 0.98f);
        }
        QCOMPARE(minY, -16.25f);
        QCOMPARE(maxY, 16.5f);
        QCOMPARE(maxZ, 4.5f);

        // Head front, base layer: top left, bottom left, top right, top right, bottom left, bottom right.
        const float expected[6][5] = {{-4, 16, 4, 8, 8}, {-4, 8, 4, 8, 16}, {4, 16, 4, 16, 8},
                                      {4, 16, 4, 16, 8}, {-4, 8, 4, 8, 16}, {4, 8, 4, 16, 16}};
        for (int i = 0; i < 6; ++i) {
            const SkinVertex &v = vertices[i];
            QCOMPARE(QVector3D(v.x, v.y, v.z), QVector3D(expected[i][0], expected[i][1], expected[i][2]));
            QCOMPARE(v.u * 64, expected[i][3]);
            QCOMPARE(v.v * 64, expected[i][4]);
        }
    }

    void textureRectangles_data()
    {
        QTest::addColumn<bool>("slim");
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("layer");
        QTest::addColumn<int>("face");
        QTest::addColumn<QRectF>("rect");
        QTest::newRow("head back") << false << 0 << 0 << 1 << QRectF(24, 8, 8, 8);
        QTest::newRow("hat front") << false << 0 << 1 << 0 << QRectF(40, 8, 8, 8);
        QTest::newRow("body right side") << false << 1 << 0 << 2 << QRectF(16, 20, 4, 12);
        QTest::newRow("jacket left side") << false << 1 << 1 << 3 << QRectF(28, 36, 4, 12);
        QTest::newRow("right arm front") << false << 2 << 0 << 0 << QRectF(44, 20, 4, 12);
        QTest::newRow("slim right arm front") << true << 2 << 0 << 0 << QRectF(44, 20, 3, 12);
        QTest::newRow("slim right arm back") << true << 2 << 0 << 1 << QRectF(51, 20, 3, 12);
        QTest::newRow("left arm top") << false << 3 << 0 << 4 << QRectF(36, 48, 4, 4);
        QTest::newRow("slim left sleeve bottom") << true << 3 << 1 << 5 << QRectF(55, 48, 3, 4);
        QTest::newRow("right leg bottom") << false << 4 << 0 << 5 << QRectF(8, 16, 4, 4);
        QTest::newRow("left trouser back") << false << 5 << 1 << 1 << QRectF(12, 52, 4, 12);
    }

    void textureRectangles()
    {
        QFETCH(bool, slim);
        QFETCH(int, part);
        QFETCH(int, layer);
        QFETCH(int, face);
        QFETCH(QRectF, rect);
        SkinMesh::Vertices vertices;
        SkinMesh::buildVertices(slim, 0.7f, vertices);
        QCOMPARE(faceRect(vertices, part, layer, face), rect);
    }

    void boxesSitOnTheirPivots_data()
    {
        QTest::addColumn<bool>("slim");
        QTest::addColumn<float>("phase");
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("layer");
        QTest::addColumn<QVector3D>("centre"); // before the sway
        QTest::addColumn<QVector3D>("size");
        QTest::newRow("hat") << false << 0.0f << 0 << 1 << QVector3D(0, 12, 0) << QVector3D(9, 9, 9);
        QTest::newRow("jacket") << false << 0.0f << 1 << 1 << QVector3D(0, 2, 0) << QVector3D(8.5, 12.5, 4.5);
        QTest::newRow("right arm") << false << 0.0f << 2 << 0 << QVector3D(-6, 2, 0) << QVector3D(4, 12, 4);
        QTest::newRow("slim right arm") << true << 0.0f << 2 << 0 << QVector3D(-5.5, 2, 0) << QVector3D(3, 12, 4);
        QTest::newRow("left sleeve") << false << 1.3f << 3 << 1 << QVector3D(6, 2, 0) << QVector3D(4.5, 12.5, 4.5);
        QTest::newRow("slim left arm") << true << 2.0f << 3 << 0 << QVector3D(5.5, 2, 0) << QVector3D(3, 12, 4);
        QTest::newRow("left leg") << false << 0.0f << 5 << 0 << QVector3D(1.9, -10, -0.1) << QVector3D(4, 12, 4);
    }

    void boxesSitOnTheirPivots()
    {
        QFETCH(bool, slim);
        QFETCH(float, phase);
        QFETCH(int, part);
        QFETCH(int, layer);
        QFETCH(QVector3D, centre);
        QFETCH(QVector3D, size);
        static const QVector3D pivots[6] = {{0, 8, 0}, {0, 2, 0}, {-5, 6, 0}, {5, 6, 0}, {-1.9f, -4, -0.1f}, {1.9f, -4, -0.1f}};
        const float angle = part == 2 ? SkinMesh::rightArmAngle(phase) : part == 3 ? SkinMesh::leftArmAngle(phase) : 0.0f;
        SkinMesh::Vertices vertices;
        SkinMesh::buildVertices(slim, phase, vertices);

        // Undo the sway about the pivot: the box must be axis-aligned around its centre.
        QVector3D low(1e9f, 1e9f, 1e9f), high(-1e9f, -1e9f, -1e9f);
        const QVector3D pivot = pivots[part];
        for (int i = firstVertex(part, layer, 0), end = i + 36; i < end; ++i) {
            const float dx = vertices[i].x - pivot.x(), dy = vertices[i].y - pivot.y();
            const QVector3D local(dx * std::cos(angle) + dy * std::sin(angle) + pivot.x(),
                                  -dx * std::sin(angle) + dy * std::cos(angle) + pivot.y(), vertices[i].z);
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = qMin(low[axis], local[axis]);
                high[axis] = qMax(high[axis], local[axis]);
            }
        }
        for (int axis = 0; axis < 3; ++axis) {
            QVERIFY2(std::abs((low[axis] + high[axis]) / 2 - centre[axis]) < 1e-4, qPrintable(QString::number(axis)));
            QVERIFY2(std::abs(high[axis] - low[axis] - size[axis]) < 1e-4, qPrintable(QString::number(axis)));
        }
    }

    void armSway_data()
    {
        QTest::addColumn<float>("phase");
        QTest::addColumn<float>("lean");
        QTest::newRow("phase 0") << 0.0f << 0.0928319f;
        QTest::newRow("phase pi/2") << float(M_PI / 2) << 0.0328319f;
        QTest::newRow("phase pi") << float(M_PI) << 0.0928319f;
        QTest::newRow("phase pi/4") << float(M_PI / 4) << 0.0628319f;
    }

    void armSway()
    {
        QFETCH(float, phase);
        QFETCH(float, lean);
        QVERIFY(std::abs(SkinMesh::rightArmAngle(phase) + lean) < 1e-5f);
        QVERIFY(std::abs(SkinMesh::leftArmAngle(phase) - lean) < 1e-5f);
    }

    void cameraFraming_data()
    {
        QTest::addColumn<float>("yaw");
        QTest::addColumn<float>("pitch");
        QTest::addColumn<QVector3D>("point");
        QTest::addColumn<QVector3D>("ndc");
        const float aspect = 420.0f / 470.0f;
        const float depth = 16.5f / std::tan(float(M_PI) * 25 / 180) / 0.85f; // camera to the hat's front
        const float scale = 1 / std::tan(float(M_PI) * 25 / 180);
        QTest::newRow("origin") << 0.0f << 0.0f << QVector3D(0, 0, 0) << QVector3D(0, 0, 0);
        QTest::newRow("hat top at 85%") << 0.0f << 0.0f << QVector3D(0, 16.5f, 4.5f) << QVector3D(0, 0.85f, 0);
        QTest::newRow("aspect") << 0.0f << 0.0f << QVector3D(16.5f, 0, 4.5f) << QVector3D(0.85f / aspect, 0, 0);
        QTest::newRow("yaw turns the front to +x")
            << 90.0f << 0.0f << QVector3D(0, 0, 4.5f) << QVector3D(4.5f * scale / aspect / (depth + 4.5f), 0, 0);
        QTest::newRow("pitch tilts the top forward") << 0.0f << 90.0f << QVector3D(0, 4.5f, 0) << QVector3D(0, 0, 0);
    }

    void cameraFraming()
    {
        QFETCH(float, yaw);
        QFETCH(float, pitch);
        QFETCH(QVector3D, point);
        QFETCH(QVector3D, ndc);
        const QVector3D mapped = SkinMesh::modelViewProjection(yaw, pitch, 420.0f / 470.0f).map(point);
        QVERIFY2(std::abs(mapped.x() - ndc.x()) < 1e-4f && std::abs(mapped.y() - ndc.y()) < 1e-4f,
                 qPrintable(QStringLiteral("%1, %2").arg(mapped.x()).arg(mapped.y())));
        QVERIFY(mapped.z() > -1 && mapped.z() < 1);
        if (pitch == 90) {
            // Tilted fully forward, the top is nearer the camera than the centre.
            QVERIFY(mapped.z() < SkinMesh::modelViewProjection(0, 0, 1).map(QVector3D()).z());
        }
    }

    void widening()
    {
        QImage legacy(64, 32, QImage::Format_RGBA8888);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                legacy.setPixelColor(x, y, QColor(x * 4, y * 8, 100, 255));
        const QImage wide = SkinMesh::widenLegacySkin(legacy);
        QCOMPARE(wide.size(), QSize(64, 64));
        QCOMPARE(wide.format(), QImage::Format_RGBA8888);
        QCOMPARE(wide.copy(0, 0, 64, 32), legacy);

        struct Piece
        {
            int sx, sy, w, h, tx, ty;
        };
        const Piece limb[6] = {{4, 0, 4, 4, 4, 0},  {8, 0, 4, 4, 8, 0},  {8, 4, 4, 12, 0, 4},
                               {4, 4, 4, 12, 4, 4}, {0, 4, 4, 12, 8, 4}, {12, 4, 4, 12, 12, 4}};
        const QPoint pairs[2][2] = {{{0, 16}, {16, 48}}, {{40, 16}, {32, 48}}};
        QImage expected(64, 64, QImage::Format_RGBA8888);
        expected.fill(Qt::transparent);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                expected.setPixel(x, y, legacy.pixel(x, y));
        for (const auto &pair : pairs) {
            for (const Piece &p : limb) {
                for (int y = 0; y < p.h; ++y)
                    for (int x = 0; x < p.w; ++x)
                        expected.setPixel(pair[1].x() + p.tx + x, pair[1].y() + p.ty + y,
                                          legacy.pixel(pair[0].x() + p.sx + p.w - 1 - x, pair[0].y() + p.sy + y));
            }
        }
        QCOMPARE(wide, expected);
        QCOMPARE(wide.pixelColor(0, 48).alpha(), 0); // no trousers in the old layout
        QCOMPARE(wide.pixelColor(16, 40).alpha(), 0);
    }

    void loading_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("ready");
        const QString full = pngDataUrl(solidSkin(64));
        const QImage hd(128, 128, QImage::Format_RGBA8888);
        QByteArray jpeg;
        {
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            solidSkin(64).convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG");
        }
        const QString file = m_dir.filePath(QStringLiteral("skin.png"));
        solidSkin(64).save(file);
        QTest::newRow("png data url") << full << true;
        QTest::newRow("legacy png data url") << pngDataUrl(solidSkin(32)) << true;
        QTest::newRow("file url") << QUrl::fromLocalFile(file).toString() << true;
        QTest::newRow("just under the length limit") << full + QString(0x1FFFF - full.size(), u'\n') << true;
        QTest::newRow("at the length limit") << full + QString(0x20000 - full.size(), u'\n') << false;
        QTest::newRow("jpeg data url") << QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(jpeg.toBase64()) << false;
        QTest::newRow("capital subtype") << QString(full).replace(QLatin1String("png"), QLatin1String("PNG")) << false;
        QTest::newRow("32 x 32") << pngDataUrl(QImage(32, 32, QImage::Format_RGBA8888)) << false;
        QTest::newRow("128 x 128") << pngDataUrl(hd) << false;
        QTest::newRow("plain path") << file << false;
        QTest::newRow("file url with host") << QStringLiteral("file://server/share/skin.png") << false;
        QTest::newRow("broken png") << full.left(200) << false;
        QTest::newRow("empty") << QString() << false;
    }

    void loading()
    {
        QFETCH(QString, source);
        QFETCH(bool, ready);
        SkinModel model;
        QSignalSpy skin(&model, &SkinModel::skinChanged);
        model.setSource(source);
        QCOMPARE(skin.count(), source.isEmpty() ? 0 : 1);
        QCOMPARE(model.ready(), ready);
        if (ready) {
            QCOMPARE(model.skin().size(), QSize(64, 64));
            QCOMPARE(model.skin().format(), QImage::Format_RGBA8888);
        }
        model.setSource(source);
        QCOMPARE(skin.count(), source.isEmpty() ? 0 : 1);
    }

    void keepsStraightAlpha()
    {
        const QImage image = SkinMesh::loadSkin(pngDataUrl(solidSkin(64, QColor(200, 100, 50, 128))));
        QCOMPARE(image.pixelColor(10, 10), QColor(200, 100, 50, 128));
    }

    void pose()
    {
        SkinModel model;
        QCOMPARE(model.source(), QString());
        QVERIFY(!model.ready());
        QVERIFY(!model.slim());
        QCOMPARE(model.yaw(), -20.0535);
        QCOMPARE(model.pitch(), 0.0);
        QCOMPARE(model.phase(), 0.0);
        QCOMPARE(model.sampleCount(), 4);
        QVERIFY(model.alphaBlending());
        QCOMPARE(model.fixedColorBufferWidth(), 420);
        QCOMPARE(model.fixedColorBufferHeight(), 470);

        QSignalSpy pose(&model, &SkinModel::poseChanged);
        model.setPitch(120);
        QCOMPARE(model.pitch(), 89.9);
        model.setPitch(95);
        model.setPitch(-500);
        QCOMPARE(model.pitch(), -89.9);
        model.setYaw(400);
        QCOMPARE(model.yaw(), 400.0);
        model.setYaw(400 * (1 + 1e-14));
        model.setPhase(1e-300);
        model.setPhase(1e-300);
        model.setSlim(true);
        model.setSlim(true);
        QCOMPARE(pose.count(), 5);
    }

    void render_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("slim");
        QTest::addColumn<bool>("leftLimbs");
        QTest::addColumn<bool>("shells"); // every outer layer opaque
        QImage noLeft = solidSkin(64);
        for (int y = 48; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                noLeft.setPixelColor(x, y, Qt::transparent);
        QTest::newRow("full skin") << pngDataUrl(solidSkin(64)) << false << true << true;
        QTest::newRow("slim arms") << pngDataUrl(solidSkin(64)) << true << true << true;
        QTest::newRow("legacy skin") << pngDataUrl(solidSkin(32)) << false << true << false;
        QTest::newRow("empty left limbs") << pngDataUrl(noLeft) << false << false << false;
    }

    void render()
    {
        QFETCH(QString, source);
        QFETCH(bool, slim);
        QFETCH(bool, leftLimbs);
        QFETCH(bool, shells);
        const QImage frame = renderSkinModel(source, slim);
        QVERIFY(!frame.isNull());
        QCOMPARE(frame.size(), QSize(420, 470));

        struct Probe
        {
            QVector3D point;
            bool inside;
            const char *what;
        };
        const Probe probes[] = {
            {{0, 12, 4}, true, "head"},
            {{0, 15.5f, 4.5f}, true, "hat"},
            {{0, 2, 2}, true, "body"},
            {{-2.5f, -10, 2}, true, "right leg"},
            {{-6.5f, 0, 2}, true, "right arm"},
            {{2.5f, -10, 2}, leftLimbs, "left leg"},
            {{6.5f, 0, 2}, leftLimbs, "left arm"},
            {{8.3f, 0, 2}, leftLimbs && !slim, "outer edge of a classic arm"},
            {{7, 12, 0}, false, "beside the head"},
            {{6, -12, 0}, false, "beside the legs"},
            {{0, 17.5f, 4.5f}, false, "above the hat"},
        };
        for (const Probe &probe : probes) {
            const QRgb pixel = frame.pixel(project(probe.point).toPoint());
            QVERIFY2(isBackground(pixel) != probe.inside,
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(probe.what), QColor(pixel).name())));
            if (probe.inside) // premultiplied blue at brightness 0.98 over white
                QVERIFY2(qRed(pixel) < 8 && qGreen(pixel) < 8 && std::abs(qBlue(pixel) - 250) <= 3,
                         qPrintable(QColor(pixel).name()));
        }

        if (shells) {
            // The drawn area is the projected figure, nothing more.
            SkinMesh::Vertices vertices;
            SkinMesh::buildVertices(slim, 0, vertices);
            QRectF expected;
            for (const SkinVertex &v : vertices) {
                const QPointF p = project(QVector3D(v.x, v.y, v.z));
                expected = expected.isNull() ? QRectF(p, QSizeF(0.001, 0.001)) : expected.united(QRectF(p, QSizeF(0.001, 0.001)));
            }
            QRect drawn;
            for (int y = 0; y < frame.height(); ++y)
                for (int x = 0; x < frame.width(); ++x)
                    if (!isBackground(frame.pixel(x, y)))
                        drawn |= QRect(x, y, 1, 1);
            QVERIFY2(std::abs(drawn.left() - expected.left()) < 2 && std::abs(drawn.right() + 1 - expected.right()) < 2
                         && std::abs(drawn.top() - expected.top()) < 2 && std::abs(drawn.bottom() + 1 - expected.bottom()) < 2,
                     qPrintable(QStringLiteral("drawn %1,%2 %3x%4; expected %5,%6 %7x%8")
                                    .arg(drawn.x())
                                    .arg(drawn.y())
                                    .arg(drawn.width())
                                    .arg(drawn.height())
                                    .arg(expected.x())
                                    .arg(expected.y())
                                    .arg(expected.width())
                                    .arg(expected.height())));
        }
    }

    void noSkinDrawsNothing()
    {
        const QImage frame = renderSkinModel(QString());
        QVERIFY(!frame.isNull());
        QImage white(frame.size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        QCOMPARE(frame, white);
    }

    void registeredForQml()
    {
        registerNativeTypes();
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Vyn.Native 1.0
            Item {
                KeyedRows { id: rows; rows: [{ id: "a" }, { id: "b" }] }
                SelectionSpring { id: spring; target: 3 }
                SkinModel { id: skin; pitch: 120 }
                property int rowCount: rows.rowCount()
                property real springValue: spring.value
                property real skinPitch: skin.pitch
            })",
                          QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        QCOMPARE(root->property("rowCount").toInt(), 2);
        QCOMPARE(root->property("springValue").toDouble(), 3.0);
        QCOMPARE(root->property("skinPitch").toDouble(), 89.9);
    }

    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QQuickWindow window;
        window.resize(10, 10);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, TestTime::scaled(5000)));
        QVERIFY2(QSGRendererInterface::isApiRhiBased(window.rendererInterface()->graphicsApi()),
                 "the model renders through the graphics interface; run under a display with OpenGL");
    }
};

QTEST_MAIN(SkinModelTest)
#include "tst_skinmodel.moc"
