#pragma once

#include "iconscene.h"

#include <QImage>
#include <QQuickPaintedItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// An instance's icon: a plain picture (pixel art scaled by whole multiples) or,
// when a scene is set, the icon composed from the scene's prepared art.
class InstanceArt : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QVariantMap scene READ scene WRITE setScene NOTIFY sceneChanged)
    Q_PROPERTY(bool foreground READ foreground WRITE setForeground NOTIFY foregroundChanged)
    Q_PROPERTY(bool transparentBackground READ transparentBackground WRITE setTransparentBackground NOTIFY transparentBackgroundChanged)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)

public:
    explicit InstanceArt(QQuickItem *parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString &source);
    QVariantMap scene() const { return m_scene; }
    void setScene(const QVariantMap &scene);
    bool foreground() const { return m_foreground; }
    void setForeground(bool foreground);
    bool transparentBackground() const { return m_transparentBackground; }
    void setTransparentBackground(bool transparent);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);

    // What the item holds: the cropped plain picture and whether it is pixel
    // art, or the prepared art of the scene.
    const QImage &plainPicture() const { return m_picture; }
    bool isPixelArt() const { return m_pixelArt; }
    IconScene::PreparedArtPtr preparedArt() const { return m_prepared; }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void sourceChanged();
    void sceneChanged();
    void foregroundChanged();
    void transparentBackgroundChanged();
    void cornerRadiusChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void decodePlainPicture();
    void paintScene(QPainter *painter);
    void paintPlain(QPainter *painter);

    QString m_source;
    QVariantMap m_scene;
    bool m_foreground = true;
    bool m_transparentBackground = false;
    double m_cornerRadius = -1;
    QImage m_picture;
    bool m_pixelArt = false;
    IconScene::PreparedArtPtr m_prepared;
};
