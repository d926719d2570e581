#pragma once

#include "finditem.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

class QObject;
class QQuickItem;
class QQuickWindow;

// A guard's time in milliseconds stretched by how much slower the machine
// runs now: VYN_TEST_TIME_FACTOR as the test driver measured it, held to 1-10,
// 1 when unset. Only for bounds that catch a hang, never for a timing that is
// itself checked.
qint64 loadScaledMs(qint64 ms);

// The object's property as a flag; false for no object.
bool flagOf(const QObject *object, const char *name);

// The variant with script values turned into plain lists and maps, recursively.
QVariant plainVariant(const QVariant &value);
// The property as a plain variant; invalid when the object has no such property.
QVariant plainProperty(const QObject *object, const char *name);

// Its own opacity times that of every ancestor.
qreal effectiveOpacity(const QQuickItem *item);

// The first item with the objectName under the window's content item, breadth-first.
QQuickItem *findByName(QQuickWindow *window, const QString &objectName);

// The first object with the objectName below the root object, else below the
// window's content item: dialogs hang under their loaders, bubbles under the
// overlay. Null when none.
QObject *findObjectBelow(QObject *root, QQuickWindow *window, const QString &objectName);

// A balanced key press and release, delivered synchronously; no event
// processing afterwards.
void tapKey(QObject *target, Qt::Key key, Qt::KeyboardModifiers modifiers = {}, const QString &text = {});
void pressEscape(QObject *target);
// One tap per character, the key being the character's upper-case code and
// the text the character itself, as a keyboard types it.
void typeKeys(QObject *target, const QString &text);
// Control+A, then Backspace, both without text.
void clearKeys(QObject *target);
// The whole text as one key press and release with key code 0, to the target.
void sendText(QObject *target, const QString &text);
// Ctrl+A pressed and released: a held Control must not outlive the shortcut.
void sendSelectAll(QObject *target);

// Scrolls the item in, clicks it, gives it focus and types one key per code
// point; true when the item's "text" then equals the typed text.
bool typeText(QQuickWindow *window, QQuickItem *item, const QString &text);

// The whole file, or empty bytes when it cannot be opened.
QByteArray readFileBytes(const QString &path);

struct InvokeResult
{
    bool called = false; // the object existed and had the function
    QVariant value;
    // A boolean result counts only when the call itself succeeded.
    bool isTrue() const { return called && value.toBool(); }
};
// Calls a QML (or invokable) function by name with variant arguments; values
// reach scripts this way, never spliced into script text.
InvokeResult invokeFunction(QObject *object, const char *name, const QVariantList &arguments = {});

// Evaluates a fixed script text in the object's QML context with the object
// as scope; false when the object is gone or the evaluation raised an error,
// whose printed form then goes to `errorText` when given.
bool evaluateExpression(QObject *object, const QString &text, QString *errorText = nullptr);

// A value as a JSON literal safe inside script text (U+2028/U+2029 escaped).
QString jsonLiteral(const QVariant &value);
