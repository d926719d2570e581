#include "i18nlocale.h"

Locale::Locale(QObject *parent)
    : QObject(parent)
{
}

QString Locale::text(const QString &key) const
{
    return key;
}
