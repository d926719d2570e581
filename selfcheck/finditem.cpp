#include "finditem.h"

#include <QQuickItem>

QQuickItem *findItemRecursive(QQuickItem *item, const QString &objectName)
{
    if (!item)
        return nullptr;
    if (item->objectName() == objectName)
        return item;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findItemRecursive(child, objectName))
            return found;
    }
    return nullptr;
}
