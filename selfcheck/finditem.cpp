#include "finditem.h"

#include <QQuickItem>

#include <deque>

QQuickItem *findItem(QQuickItem *start, const QString &objectName)
{
    if (!start)
        return nullptr;
    std::deque<QQuickItem *> queue{start};
    while (!queue.empty()) {
        QQuickItem *item = queue.front();
        queue.pop_front();
        if (item->objectName() == objectName)
            return item;
        const QList<QQuickItem *> children = item->childItems();
        queue.insert(queue.end(), children.cbegin(), children.cend());
    }
    return nullptr;
}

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

QObject *findObject(QObject *root, QQuickItem *start, const QString &objectName)
{
    if (root) {
        if (QObject *found = root->findChild<QObject *>(objectName))
            return found;
    }
    if (!start)
        return nullptr;
    // What a repeater makes is no object child of anything (the settings
    // sections are): walk the items and what each one holds besides them.
    std::deque<QQuickItem *> queue{start};
    while (!queue.empty()) {
        QQuickItem *item = queue.front();
        queue.pop_front();
        if (item->objectName() == objectName)
            return item;
        for (QObject *child : item->children()) {
            if (!qobject_cast<QQuickItem *>(child) && child->objectName() == objectName)
                return child;
        }
        const QList<QQuickItem *> children = item->childItems();
        queue.insert(queue.end(), children.cbegin(), children.cend());
    }
    return nullptr;
}
