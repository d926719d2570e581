#include "checkhelpers.h"

#include "finditem.h"
#include "synthinput.h"

#include <QCoreApplication>
#include <QFile>
#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlError>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

qint64 loadScaledMs(qint64 ms)
{
    static const double factor = [] {
        bool ok = false;
        const double given = qEnvironmentVariable("VYN_TEST_TIME_FACTOR").toDouble(&ok);
        return ok && std::isfinite(given) ? std::clamp(given, 1.0, 10.0) : 1.0;
    }();
    return qint64(std::llround(double(ms) * factor));
}

bool flagOf(const QObject *object, const char *name)
{
    return object && object->property(name).toBool();
}

QVariant plainVariant(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QJSValue>()) {
        // A function converts to itself: kept as it is, never converted again.
        const QVariant converted = value.value<QJSValue>().toVariant();
        if (converted.metaType() == QMetaType::fromType<QJSValue>())
            return converted;
        return plainVariant(converted);
    }
    if (value.metaType() == QMetaType::fromType<QVariantList>()) {
        QVariantList list = value.toList();
        for (QVariant &entry : list)
            entry = plainVariant(entry);
        return list;
    }
    if (value.metaType() == QMetaType::fromType<QVariantMap>()) {
        QVariantMap map = value.toMap();
        for (QVariant &entry : map)
            entry = plainVariant(entry);
        return map;
    }
    return value;
}

QVariant plainProperty(const QObject *object, const char *name)
{
    if (!object)
        return {};
    return plainVariant(object->property(name));
}

QQuickItem *findByName(QQuickWindow *window, const QString &objectName)
{
    return window ? findItem(window->contentItem(), objectName) : nullptr;
}

QObject *findObjectBelow(QObject *root, QQuickWindow *window, const QString &objectName)
{
    if (root) {
        if (QObject *found = root->findChild<QObject *>(objectName))
            return found;
    }
    if (window && window->contentItem())
        return window->contentItem()->findChild<QObject *>(objectName);
    return nullptr;
}

qreal effectiveOpacity(const QQuickItem *item)
{
    qreal opacity = 1;
    for (; item; item = item->parentItem())
        opacity *= item->opacity();
    return opacity;
}

void tapKey(QObject *target, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text, false, 1);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text, false, 1);
    QCoreApplication::sendEvent(target, &release);
}

void pressEscape(QObject *target)
{
    tapKey(target, Qt::Key_Escape);
}

void typeKeys(QObject *target, const QString &text)
{
    for (const QChar character : text)
        tapKey(target, Qt::Key(character.toUpper().unicode()), {}, QString(character));
}

void clearKeys(QObject *target)
{
    tapKey(target, Qt::Key_A, Qt::ControlModifier);
    tapKey(target, Qt::Key_Backspace);
}

void sendText(QObject *target, const QString &text)
{
    tapKey(target, Qt::Key(0), {}, text);
}

void sendSelectAll(QObject *target)
{
    tapKey(target, Qt::Key_A, Qt::ControlModifier);
}

bool typeText(QQuickWindow *window, QQuickItem *item, const QString &text)
{
    scrollIntoView(item, 190);
    if (!clickItem(window, item))
        return false;
    item->forceActiveFocus();
    // One event per code point: a surrogate pair travels as one text.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        tapKey(window, Qt::Key_unknown, {}, text.mid(i, length));
        i += length;
    }
    return item->property("text").toString() == text;
}

QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

InvokeResult invokeFunction(QObject *object, const char *name, const QVariantList &arguments)
{
    InvokeResult result;
    const QPointer<QObject> guard(object);
    if (!guard || arguments.size() > 10)
        return result;
    const QMetaObject *meta = object->metaObject();
    QMetaMethod method;
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod candidate = meta->method(i);
        if (candidate.name() == name && candidate.parameterCount() == arguments.size()
            && (candidate.methodType() == QMetaMethod::Method || candidate.methodType() == QMetaMethod::Slot)) {
            method = candidate;
            break;
        }
    }
    if (!method.isValid())
        return result;

    // Each argument converted to the parameter's type; a QVariant parameter takes it as is.
    std::array<QVariant, 10> converted;
    std::array<QGenericArgument, 10> generic;
    for (int i = 0; i < arguments.size(); ++i) {
        const QMetaType type = method.parameterMetaType(i);
        if (type == QMetaType::fromType<QVariant>()) {
            converted[i] = arguments.at(i);
            generic[i] = QGenericArgument("QVariant", &converted[i]);
        } else {
            converted[i] = arguments.at(i);
            if (!converted[i].convert(type))
                return result;
            generic[i] = QGenericArgument(type.name(), converted[i].data());
        }
    }
    const QMetaType returnType = method.returnMetaType();
    QVariant returned;
    QGenericReturnArgument returnArgument;
    if (returnType == QMetaType::fromType<QVariant>())
        returnArgument = QGenericReturnArgument("QVariant", &returned);
    else if (returnType.isValid() && returnType.id() != QMetaType::Void) {
        returned = QVariant(returnType);
        returnArgument = QGenericReturnArgument(returnType.name(), returned.data());
    }
    result.called = method.invoke(object, Qt::AutoConnection, returnArgument, generic[0], generic[1], generic[2], generic[3],
                                  generic[4], generic[5], generic[6], generic[7], generic[8], generic[9]);
    if (result.called)
        result.value = plainVariant(returned);
    return result;
}

bool evaluateExpression(QObject *object, const QString &text, QString *errorText)
{
    QQmlContext *context = object ? qmlContext(object) : nullptr;
    if (!context) {
        if (errorText)
            *errorText = u"Expression context unavailable"_s;
        return false;
    }
    QQmlExpression expression(context, object, text);
    expression.evaluate();
    if (!expression.hasError())
        return true;
    if (errorText)
        *errorText = expression.error().toString();
    return false;
}

QString jsonLiteral(const QVariant &value)
{
    QByteArray json = QJsonDocument(QJsonArray{QJsonValue::fromVariant(value)}).toJson(QJsonDocument::Compact);
    QString text = QString::fromUtf8(json.mid(1, json.size() - 2));
    text.replace(QChar(0x2028), "\\u2028"_L1);
    text.replace(QChar(0x2029), "\\u2029"_L1);
    return text;
}
