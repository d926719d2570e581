#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The face of a player skin, hat layer included, scaled with hard pixel edges.
class SkinArt : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)

public:
    explicit SkinArt(QQuickItem *parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString &source);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    // The 8 x 8 face, null when there is none.
    const QImage &face() const { return m_face; }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void sourceChanged();
    void cornerRadiusChanged();

private:
    QString m_source;
    double m_cornerRadius = 8;
    QImage m_face;
};
