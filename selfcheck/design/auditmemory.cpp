#include "auditmemory.h"

#include "checkhelpers.h"
#include "checkreport.h"
#include "finditem.h"
#include "selfchecktable.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
// Surfaces that are created on demand; the census lists those that exist.
constexpr QLatin1StringView kSurfaceTypes[] = {
    "InstanceAssistant"_L1, "SettingsPage"_L1, "Catalog"_L1, "VynWorkspace"_L1, "FirstRun"_L1,    "DnaDialog"_L1,
    "InstanceEditor"_L1,    "PackWorkshop"_L1, "Friends"_L1, "LanPlay"_L1,      "LocalServer"_L1, "Appearance"_L1,
};

QLatin1StringView surfaceType(const QObject *object)
{
    for (QLatin1StringView type : kSurfaceTypes) {
        if (isQmlInstance(object, type))
            return type;
    }
    return {};
}
} // namespace

QJsonObject objectCensus(QObject *root, QQuickWindow *window, quint64 renderedFrames)
{
    const QList<QObject *> objects = objectsBelow(root, window);
    QJsonObject types;
    QJsonArray surfaces;
    int visibleItems = 0;
    for (QObject *object : objects) {
        const char *className = object->metaObject()->className();
        const QString name = QString::fromLatin1(className);
        types.insert(name, types.value(name).toInt() + 1);
        auto *item = qobject_cast<QQuickItem *>(object);
        if (item && item->isVisible())
            ++visibleItems;
        if (const QLatin1StringView type = surfaceType(object); !type.isEmpty()) {
            const bool visible = item ? item->isVisible() : object->property("visible").toBool();
            surfaces.append(QJsonObject{
                {u"type"_s, QString(type)},
                {u"descendants"_s, int(object->findChildren<QObject *>().size())},
                {u"visible"_s, visible},
            });
        }
    }
    return QJsonObject{
        {u"view"_s, root->property("view").toString()},
        {u"mode"_s, root->property("launcherMode").toString()},
        {u"windowVisible"_s, window && window->isVisible()},
        {u"windowActive"_s, window && window->isActive()},
        {u"applicationState"_s, int(QGuiApplication::applicationState())},
        {u"renderedFrames"_s, double(renderedFrames)},
        {u"objects"_s, int(objects.size())},
        {u"visibleItems"_s, visibleItems},
        {u"types"_s, types},
        {u"surfaces"_s, surfaces},
    };
}

void auditMemory(const SelfCheckContext &context)
{
    QObject *root = context.root;
    if (!root)
        return;
    // Shared by the frame callback and the tick; nothing else outlives a tick.
    auto frames = std::make_shared<quint64>(0);
    auto *window = qobject_cast<QQuickWindow *>(root);
    if (window)
        QObject::connect(window, &QQuickWindow::frameSwapped, root, [frames] { ++*frames; });
    const QString path = context.profileDirectory + "/objects.json"_L1;
    auto *timer = new QTimer(root);
    timer->setInterval(5000);
    QObject::connect(timer, &QTimer::timeout, root,
                     [root, window, path, frames] { writeReport(path, objectCensus(root, window, *frames)); });
    timer->start();
}
