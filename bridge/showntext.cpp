#include "showntext.h"

#include <QVariantMap>

#include <algorithm>

namespace ShownText {

namespace {
const QString Ellipsis = QStringLiteral("\u2026");

bool coded(const QString &text)
{
    return text.startsWith(QLatin1StringView("VYN_MESSAGE "));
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
    if (text.startsWith(QLatin1StringView("VYN_MANUAL_DOWNLOAD ")))
        return text;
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
