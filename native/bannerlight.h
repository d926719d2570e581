#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A soft tinted light spot with a diagonal sheen whose offset follows `phase`.
class BannerLight : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY tintChanged)
    Q_PROPERTY(double phase READ phase WRITE setPhase NOTIFY phaseChanged)

public:
    explicit BannerLight(QQuickItem *parent = nullptr);

    QColor tint() const { return m_tint; }
    void setTint(const QColor &tint);
    double phase() const { return m_phase; }
    void setPhase(double phase);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void tintChanged();
    void phaseChanged();

private:
    QColor m_tint;
    double m_phase = 0;
};
