#include "providers.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QUrl>

namespace {

const QString anthropicBase = QStringLiteral("https://api.anthropic.com/v1");
const QString geminiBase = QStringLiteral("https://generativelanguage.googleapis.com/v1beta");
const QString managedBase = QStringLiteral("https://api.x.ai/v1");

QString trimmedBase(QString base)
{
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

AiProviders::Request withKey(AiProviders::Request request, const QString &key)
{
    if (request.provider == QLatin1String("anthropic")) {
        request.keyHeader = "x-api-key";
        request.headers.append(qMakePair(QByteArray("anthropic-version"), QByteArray("2023-06-01")));
    } else if (request.provider == QLatin1String("gemini")) {
        request.keyHeader = "x-goog-api-key";
    } else {
        request.keyHeader = "Authorization";
    }
    // A custom server may need no key at all.
    if (!key.isEmpty()) {
        const QByteArray value = request.keyHeader == "Authorization" ? "Bearer " + key.toUtf8() : key.toUtf8();
        request.headers.append(qMakePair(request.keyHeader, value));
    } else if (request.provider == QLatin1String("custom")) {
        request.keyHeader.clear();
    }
    request.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    return request;
}

QJsonObject openAiBody(const QString &model, const QString &system, const QString &prompt)
{
    return {{QStringLiteral("model"), model},
            {QStringLiteral("messages"),
             QJsonArray{QJsonObject{{QStringLiteral("role"), QStringLiteral("system")}, {QStringLiteral("content"), system}},
                        QJsonObject{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), prompt}}}},
            {QStringLiteral("response_format"), QJsonObject{{QStringLiteral("type"), QStringLiteral("json_object")}}}};
}

} // namespace

const QStringList &AiProviders::ids()
{
    static const QStringList list{QStringLiteral("xai"),       QStringLiteral("openai"),   QStringLiteral("gemini"),
                                  QStringLiteral("anthropic"), QStringLiteral("deepseek"), QStringLiteral("openrouter"),
                                  QStringLiteral("groq"),      QStringLiteral("mistral"),  QStringLiteral("custom")};
    return list;
}

bool AiProviders::known(const QString &provider)
{
    return ids().contains(provider);
}

QString AiProviders::baseUrl(const QString &provider, const QString &customBase)
{
    if (provider == QLatin1String("xai"))
        return QStringLiteral("https://api.x.ai/v1");
    if (provider == QLatin1String("openai"))
        return QStringLiteral("https://api.openai.com/v1");
    if (provider == QLatin1String("deepseek"))
        return QStringLiteral("https://api.deepseek.com");
    if (provider == QLatin1String("openrouter"))
        return QStringLiteral("https://openrouter.ai/api/v1");
    if (provider == QLatin1String("groq"))
        return QStringLiteral("https://api.groq.com/openai/v1");
    if (provider == QLatin1String("mistral"))
        return QStringLiteral("https://api.mistral.ai/v1");
    if (provider == QLatin1String("anthropic"))
        return anthropicBase;
    if (provider == QLatin1String("gemini"))
        return geminiBase;
    return trimmedBase(customBase);
}

bool AiProviders::baseUrlAllowed(const QString &url)
{
    if (url.isEmpty() || url.size() > 2048)
        return false;
    for (const QChar c : url) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    }
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty() || !parsed.userInfo().isEmpty())
        return false;
    // QUrl drops an empty user info ("https://@host"); the text itself decides.
    const qsizetype start = url.indexOf(QLatin1String("://"));
    const QString authority = start < 0 ? QString()
                                        : url.mid(start + 3).section(u'/', 0, 0).section(u'?', 0, 0).section(u'#', 0, 0);
    if (authority.contains(u'@'))
        return false;
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = parsed.host().toLower();
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

AiProviders::Request AiProviders::models(const QString &provider, const QString &customBase, const QString &key)
{
    Request request;
    request.provider = provider;
    request.route = provider;
    request.method = QStringLiteral("GET");
    request.url = baseUrl(provider, customBase) + QStringLiteral("/models");
    return withKey(request, key);
}

AiProviders::Request AiProviders::chat(const QString &provider, const QString &customBase, const QString &key,
                                       const QString &model, const QString &system, const QString &prompt)
{
    Request request;
    request.provider = provider;
    request.route = provider;
    request.method = QStringLiteral("POST");
    request.model = model;
    if (provider == QLatin1String("anthropic")) {
        request.url = anthropicBase + QStringLiteral("/messages");
        request.body = {
            {QStringLiteral("model"), model},
            {QStringLiteral("max_tokens"), 8192},
            {QStringLiteral("system"), system},
            {QStringLiteral("messages"),
             QJsonArray{QJsonObject{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), prompt}}}}};
    } else if (provider == QLatin1String("gemini")) {
        request.url = geminiBase + QStringLiteral("/models/") + QString::fromUtf8(QUrl::toPercentEncoding(model))
            + QStringLiteral(":generateContent");
        const auto part = [](const QString &text) {
            return QJsonObject{{QStringLiteral("parts"), QJsonArray{QJsonObject{{QStringLiteral("text"), text}}}}};
        };
        QJsonObject user = part(prompt);
        user.insert(QStringLiteral("role"), QStringLiteral("user"));
        request.body = {{QStringLiteral("systemInstruction"), part(system)},
                        {QStringLiteral("contents"), QJsonArray{user}},
                        {QStringLiteral("generationConfig"),
                         QJsonObject{{QStringLiteral("responseMimeType"), QStringLiteral("application/json")}}}};
    } else {
        request.url = baseUrl(provider, customBase) + QStringLiteral("/chat/completions");
        request.body = openAiBody(model, system, prompt);
    }
    return withKey(request, key);
}

AiProviders::Request AiProviders::managedChat(const QString &sessionToken, const QString &model, const QString &system,
                                              const QString &prompt)
{
    Request request;
    request.provider = QStringLiteral("xai");
    request.route = QStringLiteral("launcher");
    request.method = QStringLiteral("POST");
    request.model = model;
    request.url = managedBase + QStringLiteral("/chat/completions");
    request.body = openAiBody(model, system, prompt);
    return withKey(request, sessionToken);
}

std::optional<QList<QPair<QString, QString>>> AiProviders::parseModels(const QString &provider, const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const bool gemini = provider == QLatin1String("gemini");
    const QJsonValue list = document.object().value(gemini ? QLatin1String("models") : QLatin1String("data"));
    if (!list.isArray())
        return std::nullopt;
    QList<QPair<QString, QString>> models;
    QSet<QString> seen;
    for (const QJsonValue &value : list.toArray()) {
        if (models.size() >= 500)
            break;
        const QJsonObject entry = value.toObject();
        QString id = entry.value(gemini ? QLatin1String("name") : QLatin1String("id")).toString();
        if (gemini) {
            if (id.startsWith(QLatin1String("models/")))
                id = id.mid(7);
            const QJsonArray methods = entry.value(QLatin1String("supportedGenerationMethods")).toArray();
            if (!methods.isEmpty() && !methods.contains(QStringLiteral("generateContent")))
                continue;
        }
        id = id.trimmed();
        if (id.isEmpty() || id.size() > 200 || seen.contains(id))
            continue;
        seen.insert(id);
        QString name = entry
                           .value(gemini                                       ? QLatin1String("displayName")
                                      : provider == QLatin1String("anthropic") ? QLatin1String("display_name")
                                                                               : QLatin1String("name"))
                           .toString();
        models.append(qMakePair(id, name.left(200)));
    }
    return models;
}

std::optional<QString> AiProviders::parseText(const QString &provider, const QByteArray &body)
{
    const QJsonObject answer = QJsonDocument::fromJson(body).object();
    QJsonValue text;
    if (provider == QLatin1String("anthropic")) {
        for (const QJsonValue &block : answer.value(QLatin1String("content")).toArray()) {
            if (block.toObject().value(QLatin1String("type")).toString() == QLatin1String("text")) {
                text = block.toObject().value(QLatin1String("text"));
                break;
            }
        }
    } else if (provider == QLatin1String("gemini")) {
        text = answer.value(QLatin1String("candidates"))
                   .toArray()
                   .first()
                   .toObject()
                   .value(QLatin1String("content"))
                   .toObject()
                   .value(QLatin1String("parts"))
                   .toArray()
                   .first()
                   .toObject()
                   .value(QLatin1String("text"));
    } else {
        text = answer.value(QLatin1String("choices"))
                   .toArray()
                   .first()
                   .toObject()
                   .value(QLatin1String("message"))
                   .toObject()
                   .value(QLatin1String("content"));
    }
    if (!text.isString())
        return std::nullopt;
    return text.toString();
}

QByteArray AiProviders::wrapText(const QString &provider, const QString &text)
{
    const QJsonObject textPart{{QStringLiteral("text"), text}};
    QJsonObject answer;
    if (provider == QLatin1String("anthropic")) {
        QJsonObject block = textPart;
        block.insert(QStringLiteral("type"), QStringLiteral("text"));
        answer.insert(QStringLiteral("type"), QStringLiteral("message"));
        answer.insert(QStringLiteral("content"), QJsonArray{block});
    } else if (provider == QLatin1String("gemini")) {
        const QJsonObject content{{QStringLiteral("parts"), QJsonArray{textPart}}};
        answer.insert(QStringLiteral("candidates"), QJsonArray{QJsonObject{{QStringLiteral("content"), content}}});
    } else {
        const QJsonObject message{{QStringLiteral("role"), QStringLiteral("assistant")}, {QStringLiteral("content"), text}};
        answer.insert(QStringLiteral("choices"), QJsonArray{QJsonObject{{QStringLiteral("message"), message}}});
    }
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

QByteArray AiProviders::wrapModels(const QString &provider, const QList<QPair<QString, QString>> &models)
{
    const bool gemini = provider == QLatin1String("gemini");
    QJsonArray list;
    for (const auto &[id, name] : models) {
        QJsonObject entry;
        if (gemini) {
            entry = {{QStringLiteral("name"), QStringLiteral("models/") + id},
                     {QStringLiteral("supportedGenerationMethods"), QJsonArray{QStringLiteral("generateContent")}}};
            if (!name.isEmpty())
                entry.insert(QStringLiteral("displayName"), name);
        } else {
            entry = {{QStringLiteral("id"), id}};
            if (!name.isEmpty())
                entry.insert(provider == QLatin1String("anthropic") ? QStringLiteral("display_name") : QStringLiteral("name"),
                             name);
        }
        list.append(entry);
    }
    return QJsonDocument(QJsonObject{{gemini ? QStringLiteral("models") : QStringLiteral("data"), list}}).toJson(QJsonDocument::Compact);
}
