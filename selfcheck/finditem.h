#pragma once

#include <QString>

class QQuickItem;

// Breadth-first over visual children: the shallowest item with the objectName,
// and among equals the one whose ancestors come first in child order; null
// when none. Visibility and position are not looked at.
QQuickItem *findItem(QQuickItem *start, const QString &objectName);

// The item itself when its objectName is the name, else the first match among
// its child items in order, each searched depth-first; null when none.
QQuickItem *findItemRecursive(QQuickItem *item, const QString &objectName);
