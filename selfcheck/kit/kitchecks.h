#pragma once

#include "ownedrun.h"

#include <QImage>
#include <QPointer>
#include <QRectF>

class QQmlEngine;
class QQuickItem;
struct SelfCheckContext;

// The control kit: the shared tooltip bubble, and a gallery of button states.
void checkSharedTooltip(const SelfCheckContext &context);
void checkButtonGallery(const SelfCheckContext &context);

// The weighted mean column and row of an image's alpha; false when it has no ink.
bool alphaCentroid(const QImage &image, qreal *column, qreal *row);
// Whether the play glyph's ink sits within 0.6 px of 11.5 on both axes.
bool opticallyCentred(const QImage &image, qreal *column = nullptr, qreal *row = nullptr);

// The first visible, enabled hinted item whose centre lies in the window,
// depth first; null when none.
QQuickItem *firstHintedItem(QObject *root, QQuickWindow *window);
// Where the pointer leaves to: the first of (2, 55), (2, h − 2), (w − 2, h − 2)
// that no visible hinted item contains; the first when all are covered.
QPointF leavePoint(QObject *root, QQuickWindow *window);
// Whether the bubble lies wholly inside the window less an 8 px margin.
bool insideMargin(const QRectF &bubble, const QSizeF &window);

class SharedTooltipRun : public OwnedRun
{
public:
    SharedTooltipRun();
    void step() override;
    void addReportFields(QJsonObject &report) const override;
    QString hint;
    QRectF tooltipRect;
    QPointer<QQuickItem> candidate;
    QPointF candidateCentre;
    int stillSteps = 0;
};

class ButtonGalleryRun : public OwnedRun
{
public:
    ButtonGalleryRun();
    void step() override;
    void onFrame() override;
    void addReportFields(QJsonObject &report) const override;

    QPointer<QQmlEngine> engine;
    QPointer<QQuickItem> gallery;
    bool reset = false; // "--audit-gallery-reset" was given
    bool resetDone = false;
    int settleMs = 1200;

private:
    void create();
};

// The gallery's QML text, as the engine is handed it.
QByteArray galleryQml();
