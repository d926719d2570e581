#pragma once

#include <QObject>

// Compares the graphics backends on this machine.
class RenderComparison : public QObject
{
    Q_OBJECT
public:
    explicit RenderComparison(const QString &home, QObject *parent = nullptr);
};
