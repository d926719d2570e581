#include "nativetypes.h"

#include "bannerlight.h"
#include "contentart.h"
#include "featureicon.h"
#include "instanceart.h"
#include "keyedrows.h"
#include "packcover.h"
#include "pixelfield.h"
#include "safemarkdown.h"
#include "selectionspring.h"
#include "shimmertext.h"
#include "skinart.h"
#include "skinmodel.h"

#include <QtQml/qqml.h>

void registerNativeTypes()
{
    const char *uri = "Vyn.Native";
    qmlRegisterType<InstanceArt>(uri, 1, 0, "InstanceArt");
    qmlRegisterType<PackCover>(uri, 1, 0, "PackCover");
    qmlRegisterType<ShimmerText>(uri, 1, 0, "ShimmerText");
    qmlRegisterType<BannerLight>(uri, 1, 0, "BannerLight");
    qmlRegisterType<ContentArt>(uri, 1, 0, "ContentArt");
    qmlRegisterType<KeyedRows>(uri, 1, 0, "KeyedRows");
    qmlRegisterType<SkinArt>(uri, 1, 0, "SkinArt");
    qmlRegisterType<SkinModel>(uri, 1, 0, "SkinModel");
    qmlRegisterType<SelectionSpring>(uri, 1, 0, "SelectionSpring");
    qmlRegisterType<PixelField>(uri, 1, 0, "PixelField");
    qmlRegisterType<FeatureIcon>(uri, 1, 0, "FeatureIcon");
    qmlRegisterType<SafeMarkdown>(uri, 1, 0, "SafeMarkdown");
}
