#pragma once

#include <QJsonObject>
#include <QObject>
#include <QVariant>

// The core process and its line protocol, and the native services the interface calls.
class Bridge : public QObject
{
    Q_OBJECT
public:
    explicit Bridge(QObject *parent = nullptr);

    Q_INVOKABLE QVariantMap composeInstanceIcon(const QString &source, const QJsonObject &settings);
    Q_INVOKABLE QVariantList imagePalette(const QString &source);

Q_SIGNALS:
    void response(int id, const QVariant &value, const QString &error);
    void event(const QString &name, const QVariant &payload);
    void rendererChanged();
};
