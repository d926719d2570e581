#pragma once

#include <QObject>

// The desktop's reduced-motion and transparency preferences.
class MotionPreferences : public QObject
{
    Q_OBJECT
public:
    explicit MotionPreferences(QObject *parent = nullptr);
};
