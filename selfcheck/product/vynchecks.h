#pragma once

#include "ownedrun.h"

#include <QPointer>
#include <QString>

class QQuickItem;
struct SelfCheckContext;

// The product mode's own pages walked with window input: home, profile and
// match, add-ons and the mode round trip.
void checkVynHome(const SelfCheckContext &context);
void checkVynProfile(const SelfCheckContext &context);
void checkVynContent(const SelfCheckContext &context);

// The states, open for the unit tests that step them against inline QML.
class VynHomeRun : public OwnedRun
{
public:
    VynHomeRun();
    void step() override;
    // Finds, scrolls to and clicks the named control; a refusal finishes the run.
    bool clickOrFail(const QString &objectName);
    QPointer<QQuickItem> model;
};

class VynProfileRun : public OwnedRun
{
public:
    VynProfileRun();
    void step() override;
    qreal startYaw = 0;
};

class VynContentRun : public OwnedRun
{
public:
    VynContentRun();
    void step() override;
};

// The compact renderer's geometry, as the home check reports a mismatch.
QString compactMismatch(QQuickItem *found, QQuickItem *model);
// Whether the model's height lies within [low, high], both included.
bool heightWithin(const QQuickItem *item, qreal low, qreal high);
// Whether a drag turned the model far enough.
bool turnedEnough(qreal before, qreal after);
