#include "audiofeedback.h"

AudioFeedback::AudioFeedback(QObject *parent)
    : QObject(parent)
{
}
