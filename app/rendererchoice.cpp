#include "rendererchoice.h"

#include "jsonfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickWindow>
#include <rhi/qrhi.h>

namespace {

const char backendVariable[] = "QSG_RHI_BACKEND";
const char softwareVariable[] = "QSG_RHI_PREFER_SOFTWARE_RENDERER";

void setAppProperty(const char *name, const QVariant &value)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->setProperty(name, value);
}

// OpenGL has no device type to ask for, so the driver info says "unknown"
// there; the software rasterisers then give themselves away by name.
bool isSoftwareDevice(const QRhiDriverInfo &info)
{
    if (info.deviceType == QRhiDriverInfo::CpuDevice)
        return true;
    if (info.deviceType != QRhiDriverInfo::UnknownDevice)
        return false;
    static const char *const rasterisers[] = {"llvmpipe", "softpipe", "swiftshader", "microsoft basic render driver",
                                              "gdi generic"};
    const QByteArray name = info.deviceName.toLower();
    for (const char *rasteriser : rasterisers) {
        if (name.contains(rasteriser))
            return true;
    }
    return false;
}

} // namespace

QStringList rendererChoices()
{
    // The Direct3D names stay on every platform: the settings and the comparison
    // share one list, and a stored Direct3D choice where there is none simply
    // fails its start and recovers through the marker.
    return {QStringLiteral("auto"),   QStringLiteral("d3d11"),  QStringLiteral("d3d12"),
            QStringLiteral("vulkan"), QStringLiteral("opengl"), QStringLiteral("software")};
}

void applyRendererSettings(const QString &home, bool compareRenderer)
{
    const bool skipMarker = compareRenderer;
    const QJsonObject settings = readJsonObject(home + QStringLiteral("/settings.json"));

    const QJsonValue storedRenderer = settings.value(QLatin1String("renderer"));
    QString renderer = storedRenderer.isString() ? storedRenderer.toString() : QStringLiteral("auto");
    if (!rendererChoices().contains(renderer) || renderer == QLatin1String("software"))
        renderer = QStringLiteral("auto");

    const QJsonValue storedAcceleration = settings.value(QLatin1String("hardwareAcceleration"));
    bool accelerated = storedAcceleration.isBool() ? storedAcceleration.toBool() : true;

    const QString markerPath = home + QStringLiteral("/cache/renderer-startup.json");
    bool fellBack = false;

    if (!skipMarker) {
        const QJsonObject marker = readJsonObject(markerPath);
        if (marker.value(QLatin1String("renderer")) == QJsonValue(renderer)
            && marker.value(QLatin1String("accelerated")) == QJsonValue(accelerated)) {
            // The last start with this very choice never presented a frame.
            fellBack = true;
            renderer = QStringLiteral("auto");
            accelerated = true;
            qunsetenv(backendVariable);
            qunsetenv(softwareVariable);
            QFile::remove(markerPath);
        }
    }

    setAppProperty("requestedRenderer", renderer);
    setAppProperty("hardwareAcceleration", accelerated);
    setAppProperty("renderRecovered", fellBack);
    setAppProperty("rendererMarker", markerPath);

    const bool isAuto = renderer == QLatin1String("auto");
    if (!isAuto)
        qputenv(backendVariable, renderer.toLatin1());
    if (!accelerated)
        qputenv(softwareVariable, "1");

    if (skipMarker || (isAuto && accelerated))
        return;
    if (!QDir().mkpath(home + QStringLiteral("/cache")))
        return;
    const QJsonObject marker{{QStringLiteral("renderer"), renderer}, {QStringLiteral("accelerated"), accelerated}};
    saveJsonObject(markerPath, marker, QJsonDocument::Compact);
}

void rendererDiagnosticsHook(QQuickWindow *window)
{
    if (!window)
        return;

    // Runs on the render thread: read the device there and hand the values over.
    QObject::connect(
        window, &QQuickWindow::beforeRendering, window,
        [window] {
            QRhi *rhi = window->rhi();
            if (!rhi)
                return;
            const QRhiDriverInfo info = rhi->driverInfo();
            const QString adapter = QString::fromUtf8(info.deviceName);
            const bool software = isSoftwareDevice(info);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [adapter, software] {
                    setAppProperty("renderAdapter", adapter);
                    setAppProperty("renderSoftwareDevice", software);
                },
                Qt::QueuedConnection);
        },
        static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));

    // The first presented frame proves the choice works: the marker goes.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, QCoreApplication::instance(),
        [] {
            const QString marker = QCoreApplication::instance()->property("rendererMarker").toString();
            if (!marker.isEmpty())
                QFile::remove(marker);
        },
        Qt::SingleShotConnection);
}
