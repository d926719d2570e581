#include "showntext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

#include <algorithm>

namespace ShownText {

namespace {
const QString Ellipsis = QStringLiteral("\u2026");

const QLatin1StringView PlanPrefix("VYN_MANUAL_DOWNLOAD ");

bool coded(const QString &text)
{
    return text.startsWith(QLatin1StringView("VYN_MESSAGE "));
}

// Bounds a shown field of a plan's object; true when it had to.
bool boundField(QJsonObject &object, QLatin1StringView key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->isString() || found->toString().size() <= Limit)
        return false;
    *found = bound(found->toString());
    return true;
}

QString boundPlan(const QString &text)
{
    if (text.size() > PlanLimit)
        return bound(text);
    QJsonParseError failure;
    QJsonDocument document = QJsonDocument::fromJson(QStringView(text).mid(PlanPrefix.size()).toUtf8(), &failure);
    // What does not read as a plan is left for the store, which takes it as a failure.
    if (failure.error != QJsonParseError::NoError || !document.isObject())
        return text;
    QJsonObject plan = document.object();
    const bool error = boundField(plan, QLatin1StringView("error"));
    bool named = false;
    QJsonArray files = plan.value(QLatin1StringView("files")).toArray();
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (!files.at(i).isObject())
            continue;
        QJsonObject file = files.at(i).toObject();
        const bool title = boundField(file, QLatin1StringView("title"));
        if (boundField(file, QLatin1StringView("filename")) || title) {
            files.replace(i, file);
            named = true;
        }
    }
    if (!error && !named)
        return text;
    if (named)
        plan.insert(QLatin1StringView("files"), files);
    return PlanPrefix + QString::fromUtf8(QJsonDocument(plan).toJson(QJsonDocument::Compact));
}
} // namespace

QString bound(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    // Whole lines and a last line of its own that says something was left out.
    const qsizetype newline = limit >= 2 ? text.lastIndexOf(QLatin1Char('\n'), limit - 2) : -1;
    if (newline > 0)
        return text.left(newline) + QLatin1Char('\n') + Ellipsis;
    qsizetype cut = std::max<qsizetype>(0, limit - 1);
    // Never half a surrogate pair.
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + Ellipsis;
}

QString boundError(const QString &text)
{
    if (text.startsWith(PlanPrefix))
        return boundPlan(text);
    return bound(text, coded(text) ? CodedLimit : Limit);
}

QVariant boundEvent(const QString &name, const QVariant &payload)
{
    const auto shown = [](const QString &text) { return bound(text, coded(text) ? CodedLimit : Limit); };
    if (name == QLatin1StringView("core_error")) {
        if (payload.typeId() != QMetaType::QString)
            return payload;
        return shown(payload.toString());
    }
    if (name != QLatin1StringView("progress") || payload.typeId() != QMetaType::QVariantMap)
        return payload;
    QVariantMap map = payload.toMap();
    for (const QString &field : {QStringLiteral("stage"), QStringLiteral("detail"), QStringLiteral("error")}) {
        const auto found = map.find(field);
        if (found != map.end() && found->typeId() == QMetaType::QString && found->toString().size() > Limit)
            *found = shown(found->toString());
    }
    return map;
}

} // namespace ShownText
