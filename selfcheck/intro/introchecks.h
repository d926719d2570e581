#pragma once

#include "ownedrun.h"

#include <QList>
#include <QPointer>

class QQuickItem;
struct SelfCheckContext;

// The start-up intro: its frame gaps on a normal start, and its keyboard rules.
void checkStartupIntro(const SelfCheckContext &context);
void checkIntroKeyboard(const SelfCheckContext &context);

// The gap at ⌊95 (n − 1) / 100⌋ of the sorted gaps; 0 without gaps.
qint64 percentile95(QList<qint64> gaps);

class StartupIntroRun : public OwnedRun
{
public:
    StartupIntroRun();
    void step() override;
    void onFrame() override;
    // Called by onFrame with the clock's reading, so tests can feed it times.
    void sample(qint64 nowMs);
    void addReportFields(QJsonObject &report) const override;
    bool passedNow(bool done) const;

    bool sawAnimating = false;
    bool heavyStartupOverlapped = false;
    qint64 lastFrameMs = 0;
    quint64 animatingFrames = 0;
    QList<qint64> frameGaps;
    qint64 limitMs = 20000;
};

class IntroKeyboardRun : public OwnedRun
{
public:
    IntroKeyboardRun();
    void step() override;
    QString deadlineMessage() const override;

    QPointer<QQuickItem> introItem;
    QPointer<QQuickItem> returnFocus;

private:
    bool skipHasFocus() const;
};
