#include "nativetypes.h"

#include "bannerlight.h"
#include "contentart.h"
#include "featureicon.h"
#include "instanceart.h"
#include "packcover.h"
#include "pixelfield.h"
#include "shimmertext.h"
#include "skinart.h"

#include <QtQml/qqml.h>

void registerNativeTypes()
{
    const char *uri = "Vyn.Native";
    qmlRegisterType<InstanceArt>(uri, 1, 0, "InstanceArt");
    qmlRegisterType<PackCover>(uri, 1, 0, "PackCover");
    qmlRegisterType<ShimmerText>(uri, 1, 0, "ShimmerText");
    qmlRegisterType<BannerLight>(uri, 1, 0, "BannerLight");
    qmlRegisterType<ContentArt>(uri, 1, 0, "ContentArt");
    // KeyedRows
    qmlRegisterType<SkinArt>(uri, 1, 0, "SkinArt");
    // SkinModel
    // SelectionSpring
    qmlRegisterType<PixelField>(uri, 1, 0, "PixelField");
    qmlRegisterType<FeatureIcon>(uri, 1, 0, "FeatureIcon");
}
