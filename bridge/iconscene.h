#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QString>
#include <QVariantMap>

#include <memory>

class QPainter;

// Turns an instance icon's source picture into the two layers its composition
// needs: the art (a 256 x 256 relief or flat rendering) and the shadow it casts.
namespace IconScene {

// Limits on what the loader accepts, checked before anything is decoded.
inline constexpr qsizetype MaxDataUrlLength = 0x300000;
inline constexpr qint64 MaxFileBytes = 0x200000;
inline constexpr int MaxPictureSide = 2048;
inline constexpr int LoadBox = 256;
inline constexpr int ArtSize = 256;
inline constexpr int MaxRotation = 30;

struct PreparedArt
{
    QImage source; // premultiplied ARGB; null when loading failed
    QImage art; // 256 x 256; null without a source
    QImage shadow; // 256 x 256; null without a source or when the scene casts none
};
using PreparedArtPtr = std::shared_ptr<const PreparedArt>;

// The scene's settings as the preparation reads them.
struct SceneSettings
{
    QString source;
    int rotation = 0;
    bool relief = false;
    bool block = false;
    bool lightRight = false;
    bool shadow = true;
};
SceneSettings readScene(const QVariantMap &scene);
int clampRotation(const QVariant &value);
QByteArray cacheKey(const SceneSettings &settings);

// A "data:image/png;base64," address or a local file path; null when it cannot
// be read or breaks a size rule.
QImage loadIconSource(const QString &source);

// Cached by key while any holder keeps the result alive (data-address sources only).
PreparedArtPtr prepareArt(const QVariantMap &scene);
// Entries in the preparation cache, dead ones included until the next sweep.
int cacheEntryCount();

QImage renderArt(const QImage &source, bool relief, int rotation, bool lightRight, bool block);
QImage makeShadow(const QImage &art, bool lightRight);
QImage blurAlpha(const QImage &image, int radius);
QRect opaqueBounds(const QImage &image);
QColor edgeColor(const QImage &source, const QPoint &pixel);
QPointF projectPoint(qreal cosine, qreal sine, qreal x, qreal y, qreal depth);
void drawHighlight(QPainter *painter, const QPolygonF &polyline, int alpha, qreal width);

} // namespace IconScene
