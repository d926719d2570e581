#include "rendercomparison.h"

RenderComparison::RenderComparison(const QString &home, QObject *parent)
    : QObject(parent)
{
    Q_UNUSED(home)
}
