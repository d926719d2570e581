#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// The AI providers the core can talk to: one request builder per provider in
// its documented HTTPS shape and one parser per response shape. Nothing here
// sends anything.
namespace AiProviders {

// The nine provider ids in display order.
const QStringList &ids();
bool known(const QString &provider);
// The API base of a provider; for "custom" the player's own base URL.
QString baseUrl(const QString &provider, const QString &customBase);
// https with a host, or http to the loopback only; never user info; at most 2048 characters.
bool baseUrlAllowed(const QString &url);

struct Request
{
    QString provider;
    QString route; // "launcher" (the managed route) or the provider id
    QString method;
    QString url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QJsonObject body; // empty for GET
    QString model;
    // The header that carries the credential; its value is never logged.
    QByteArray keyHeader;
};

Request models(const QString &provider, const QString &customBase, const QString &key);
Request chat(const QString &provider, const QString &customBase, const QString &key, const QString &model, const QString &system,
             const QString &prompt);
// The managed route: the launcher's own access, authorised by the web session.
Request managedChat(const QString &sessionToken, const QString &model, const QString &system, const QString &prompt);

// The model ids of a model-list body: at most 500 non-empty ids of at most 200
// characters, without repeats; nothing when the body has no list.
std::optional<QList<QPair<QString, QString>>> parseModels(const QString &provider, const QByteArray &body);
// The model's message text inside the provider's answer envelope.
std::optional<QString> parseText(const QString &provider, const QByteArray &body);
// The provider's envelope around a message text, as its chat answer carries it.
QByteArray wrapText(const QString &provider, const QString &text);
// The provider's envelope around a model list.
QByteArray wrapModels(const QString &provider, const QList<QPair<QString, QString>> &models);

} // namespace AiProviders
