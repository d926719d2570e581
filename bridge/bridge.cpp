#include "bridge.h"

#include "iconcompose.h"
#include "imagepalette.h"

Bridge::Bridge(QObject *parent)
    : QObject(parent)
{
}

QVariantMap Bridge::composeInstanceIcon(const QString &source, const QJsonObject &settings)
{
    return IconCompose::composeInstanceIcon(source, settings);
}

QVariantList Bridge::imagePalette(const QString &source)
{
    return ImagePalette::fromSource(source);
}
