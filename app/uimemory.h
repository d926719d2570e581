#pragma once

#include <QObject>

// Reclaims script and cache memory once the interface goes idle.
class UiMemory : public QObject
{
    Q_OBJECT
public:
    explicit UiMemory(QObject *parent = nullptr);
};
