#pragma once

#include "ownedrun.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QPointer>

struct SelfCheckContext;

// How the window controller hides and brings back the main window: for a
// game, and by the path the machine offers. Neither ends the process.
void checkGameExit(const SelfCheckContext &context);
void checkTrayMemory(const SelfCheckContext &context);

// Asks the window controller to hide the window for a game, as a core event would.
void raiseWindowHide(QObject *bridge);

class GameExitRun : public OwnedRun
{
public:
    GameExitRun();
    void step() override;
    void onCoreEvent(const QString &name, const QVariant &payload) override;
    void addReportFields(QJsonObject &report) const override;
    QPointer<QObject> bridge;
    bool sawGameRunning = false;
    bool sawGameStopped = false;

private:
    void enterPhase(int next);
};

class TrayMemoryRun : public OwnedRun
{
public:
    TrayMemoryRun();
    void step() override;
    void onFrame() override;
    // The path the next hide takes: "minimize", "close-to-tray" or "game-hide".
    QString hidePath() const;
    bool trayAvailable() const;
    // One hide by the chosen path, and one restore, each recorded.
    void hide();
    void restore();

    QPointer<QObject> controller;
    QPointer<QObject> bridge;
    bool minimizeFixture = false;
    QElapsedTimer latencyClock;
    QJsonArray phases;
    QString round;
    int scheduleStep = 0;
    bool awaitingReturnFrame = false;

private:
    void complete();
    void writeRecord(QJsonObject record);
};
