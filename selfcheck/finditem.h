#pragma once

#include <QString>

class QQuickItem;

// The item itself when its objectName is the name, else the first match among
// its child items in order, each searched depth-first; null when none.
QQuickItem *findItemRecursive(QQuickItem *item, const QString &objectName);
