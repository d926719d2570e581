#include "finditem.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

#include <deque>

namespace {
// Breadth-first over the items from `start`: the first non-null answer of `look`.
template<typename Look>
QObject *firstBreadthFirst(QQuickItem *start, Look look)
{
    if (!start)
        return nullptr;
    std::deque<QQuickItem *> queue{start};
    while (!queue.empty()) {
        QQuickItem *item = queue.front();
        queue.pop_front();
        if (QObject *found = look(item))
            return found;
        const QList<QQuickItem *> children = item->childItems();
        queue.insert(queue.end(), children.cbegin(), children.cend());
    }
    return nullptr;
}
} // namespace

QQuickItem *findItem(QQuickItem *start, const QString &objectName)
{
    return static_cast<QQuickItem *>(
        firstBreadthFirst(start, [&](QQuickItem *item) { return item->objectName() == objectName ? item : nullptr; }));
}

QList<QQuickItem *> itemsBreadthFirst(QQuickItem *start)
{
    QList<QQuickItem *> items;
    firstBreadthFirst(start, [&](QQuickItem *item) -> QObject * {
        items.append(item);
        return nullptr;
    });
    return items;
}

int countItemsNamed(QQuickItem *start, QStringView prefix)
{
    int count = 0;
    firstBreadthFirst(start, [&](QQuickItem *item) -> QObject * {
        if (item->objectName().startsWith(prefix))
            ++count;
        return nullptr;
    });
    return count;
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
    // What a repeater makes is no object child of anything (the settings
    // sections are): walk the items and what each one holds besides them.
    return firstBreadthFirst(start, [&](QQuickItem *item) -> QObject * {
        if (item->objectName() == objectName)
            return item;
        for (QObject *child : item->children()) {
            if (!qobject_cast<QQuickItem *>(child) && child->objectName() == objectName)
                return child;
        }
        return nullptr;
    });
}

QList<QObject *> objectsBelow(QObject *root, QQuickWindow *window)
{
    QList<QObject *> objects = root ? root->findChildren<QObject *>() : QList<QObject *>();
    // Items live under the content item, which need not be a child of the root.
    if (window && window->contentItem()) {
        QSet<QObject *> seen(objects.cbegin(), objects.cend());
        QList<QObject *> more = window->contentItem()->findChildren<QObject *>();
        more.prepend(window->contentItem());
        for (QObject *object : std::as_const(more)) {
            if (object != root && !seen.contains(object)) {
                seen.insert(object);
                objects.append(object);
            }
        }
    }
    return objects;
}

bool isQmlInstance(const QObject *object, QLatin1StringView type)
{
    if (!object || type.isEmpty())
        return false;
    const QLatin1StringView name(object->metaObject()->className());
    return name.startsWith(type) && name.mid(type.size()).startsWith(QLatin1StringView("_QML"));
}

QObject *findQmlInstance(QObject *root, QQuickWindow *window, QLatin1StringView type)
{
    const QList<QObject *> objects = objectsBelow(root, window);
    for (QObject *object : objects) {
        // Made from QML, it lives in a context; one whose loader let it go
        // has lost it and only waits for its deferred deletion.
        const QQmlContext *context = qmlContext(object);
        if (isQmlInstance(object, type) && context && context->isValid())
            return object;
    }
    return nullptr;
}
