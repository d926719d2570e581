#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A cover card: a diagonal two-colour gradient, three soft glows and a dark
// band at the bottom that fades into the surface below the card.
class PackCover : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY tintChanged)
    Q_PROPERTY(QColor companion READ companion WRITE setCompanion NOTIFY companionChanged)
    Q_PROPERTY(double energy READ energy WRITE setEnergy NOTIFY energyChanged)
    Q_PROPERTY(QColor surface READ surface WRITE setSurface NOTIFY surfaceChanged)

public:
    explicit PackCover(QQuickItem *parent = nullptr);

    QColor tint() const { return m_tint; }
    void setTint(const QColor &color);
    QColor companion() const { return m_companion; }
    void setCompanion(const QColor &color);
    double energy() const { return m_energy; }
    void setEnergy(double energy);
    QColor surface() const { return m_surface; }
    void setSurface(const QColor &color);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void tintChanged();
    void companionChanged();
    void energyChanged();
    void surfaceChanged();

private:
    QColor m_tint;
    QColor m_companion;
    double m_energy = 0;
    QColor m_surface;
};
