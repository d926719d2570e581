#pragma once

#include "ownedrun.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QPointF>
#include <QPointer>

class QQuickItem;
struct SelfCheckContext;

// The settings page's controls reach "settings.json" only when they should:
// the volume slider writes nothing while held, its release and one Left key
// do; the NVIDIA switch writes each flip.

// The written "uiVolume": -1 when the file cannot be opened, 20 when the key
// is missing or not a whole number (or the file holds no object).
int readUiVolume(const QString &profile);
// The released value the drag aims at, both ends included.
bool volumeOnTarget(int volume);

class SettingsInputRun : public OwnedRun
{
public:
    SettingsInputRun();
    void step() override;
    void addReportFields(QJsonObject &report) const override;

    QPointer<QObject> bridge;
    QElapsedTimer stepClock;
    int volumeBefore = 0;
    int moves = 0;
    int volume = 0;
    QPointF point;

private:
    void send(QEvent::Type type, Qt::MouseButtons buttons, Qt::MouseButton button);
};

class NvidiaSettingsRun : public OwnedRun
{
public:
    NvidiaSettingsRun();
    void step() override;
    bool initialValue = false;
};

void checkSettingsInput(const SelfCheckContext &context);
void checkNvidiaSettings(const SelfCheckContext &context);
