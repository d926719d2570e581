#include "i18nlocale.h"

Locale::Locale(QObject *parent)
    : QObject(parent)
{
}
