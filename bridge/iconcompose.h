#pragma once

#include <QImage>
#include <QJsonObject>
#include <QSize>
#include <QString>
#include <QVariantMap>

class QPainter;

// Paints a finished instance icon: the tile in the scene's colour with its
// gradient and glow, the art's shadow and the art on top.
namespace IconCompose {

inline constexpr int MaxIconSide = 1024;

// Radius of the tile: a negative radius asks for the automatic one.
qreal tileRadius(const QSize &size, qreal radius);

// Prepared layers may be null; they are then rendered from the source. Keeps no
// state, so the render thread may call it.
void composeIcon(QPainter *painter, const QImage &source, const QJsonObject &settings, const QSize &size, bool noBackground,
                 bool drawArt, const QImage &preparedArt, const QImage &preparedShadow, qreal cornerRadius);
QImage composeIconImage(const QImage &source, const QJsonObject &settings, const QSize &size, bool noBackground, bool drawArt,
                        const QImage &preparedArt, const QImage &preparedShadow);

// {"source": the source as used, "image": the finished icon}, both PNG data
// addresses; empty when the source cannot be loaded or the colour is invalid.
QVariantMap composeInstanceIcon(const QString &source, const QJsonObject &settings);

QString pngDataUrl(const QImage &image);

} // namespace IconCompose
