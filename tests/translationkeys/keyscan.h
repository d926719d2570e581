#pragma once

#include <QList>
#include <QString>

// The translation keys a QML or JavaScript source asks for in so many words:
// the literal first argument of a call of `t` under any name (`t(…)`,
// `store.t(…)`, `i18n.t(…)`), of `i18n.text(…)`, every literal branch of such an
// argument (`t(done ? "a" : "b")`, `t(x || "a")`), and the literal value of a
// property named like `nameKey` (keys handed on to be translated later). Keys
// built at run time (`t("a." + id)`, template texts) are not seen.
struct FoundKey
{
    QString key;
    int line = 0;
};

QList<FoundKey> scanKeys(const QString &source);
