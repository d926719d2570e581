#pragma once

#include <QObject>

class QQuickWindow;

// Interface sounds: short cues for controls, errors and the start-up intro.
class AudioFeedback : public QObject
{
    Q_OBJECT
public:
    explicit AudioFeedback(QObject *parent = nullptr);

    void attachWindow(QQuickWindow *window);
};
