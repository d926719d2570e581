#pragma once

#include <QObject>

// Interface sounds: short cues for controls, errors and the start-up intro.
class AudioFeedback : public QObject
{
    Q_OBJECT
public:
    explicit AudioFeedback(QObject *parent = nullptr);
};
