#include "motionpreferences.h"

MotionPreferences::MotionPreferences(QObject *parent)
    : QObject(parent)
{
}
