#include "audiofeedback.h"

AudioFeedback::AudioFeedback(QObject *parent)
    : QObject(parent)
{
}

void AudioFeedback::attachWindow(QQuickWindow *window)
{
    Q_UNUSED(window)
}
