#pragma once

#include <QList>
#include <QString>

class QObject;
class QQuickItem;

// Breadth-first over visual children: the shallowest item with the objectName,
// and among equals the one whose ancestors come first in child order; null
// when none. Visibility and position are not looked at.
QQuickItem *findItem(QQuickItem *start, const QString &objectName);

// The start item and every item below it, breadth-first in child order.
QList<QQuickItem *> itemsBreadthFirst(QQuickItem *start);
// How many items below `start` (itself included) carry an objectName that
// begins with the prefix: the delegates a lazy view has made so far.
int countItemsNamed(QQuickItem *start, QStringView prefix);

// The item itself when its objectName is the name, else the first match among
// its child items in order, each searched depth-first; null when none.
QQuickItem *findItemRecursive(QQuickItem *item, const QString &objectName);

// The first object with the objectName among the root's object descendants;
// failing that, among the items from `start` (breadth-first) and the objects
// they hold, such as popups, so that what a repeater made is searched too.
QObject *findObject(QObject *root, QQuickItem *start, const QString &objectName);

class QQuickWindow;

// Every object below the root, depth-first in child order, then what the
// window's content item holds that is not a child of the root; each once.
QList<QObject *> objectsBelow(QObject *root, QQuickWindow *window);

// An object made from the QML type: its class name is the type's name
// followed by "_QML" (a type must stay a QML file of that name).
bool isQmlInstance(const QObject *object, QLatin1StringView type);
// The first such object below the root, in the order of objectsBelow, that
// still has a valid context; null when none.
QObject *findQmlInstance(QObject *root, QQuickWindow *window, QLatin1StringView type);
