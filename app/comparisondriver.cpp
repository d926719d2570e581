#include "comparisondriver.h"

#include "finditem.h"
#include "rendercomparison.h"

#include <QCoreApplication>
#include <QImage>
#include <QJSValue>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct Driver
{
    QObject *root = nullptr;
    QQuickWindow *window = nullptr;
    RenderComparison *comparison = nullptr;
    QString capturePath;
    bool runComparison = false;
    bool started = false;
    bool capturing = false;
    QTimer *timer = nullptr;
};

// Scrolls the render section to just below the top of its scrolling area.
void scrollToRenderSection(QQuickWindow *window)
{
    QQuickItem *section = findItemRecursive(window->contentItem(), u"render-settings"_s);
    if (!section)
        return;
    for (QQuickItem *ancestor = section->parentItem(); ancestor; ancestor = ancestor->parentItem()) {
        const QVariant contentY = ancestor->property("contentY");
        if (!contentY.isValid())
            continue;
        const double top = section->mapToItem(ancestor, QPointF(0, 0)).y();
        ancestor->setProperty("contentY", std::max(0.0, contentY.toDouble() + top - 20));
        return;
    }
}

void capture(const std::shared_ptr<Driver> &d)
{
    if (d->capturing || !d->window)
        return;
    d->capturing = true;
    QQuickWindow *window = d->window;
    window->resize(1920, 1080);
    auto frames = std::make_shared<int>(0);
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(window, &QQuickWindow::frameSwapped, d->root, [d, frames, connection] {
        ++*frames;
        if (*frames == 2)
            scrollToRenderSection(d->window);
        if (*frames < 4) {
            d->window->update();
            return;
        }
        QObject::disconnect(*connection);
        d->window->grabWindow().save(d->capturePath, "PNG");
        QCoreApplication::exit(0);
    });
    window->update();
}

void tick(const std::shared_ptr<Driver> &d)
{
    QObject *root = d->root;
    if (!root->property("settingsReady").toBool())
        return;
    if (!d->started) {
        d->started = true;
        root->setProperty("view", u"settings"_s);
        root->setProperty("settingsSection", u"advanced"_s);
        if (d->runComparison) {
            d->timer->stop();
            d->comparison->start(QJsonObject{
                {"language"_L1, u"en"_s},
                {"theme"_L1, u"graphite"_s},
                {"font"_L1, u"onest"_s},
                {"accent"_L1, u"blue"_s},
                {"backgroundStyle"_L1, u"waves"_s},
                {"backgroundIntensity"_L1, 60},
            });
            return;
        }
    }
    if (d->runComparison)
        return;
    const QVariant pageValue = root->property("settingsPage");
    QObject *page = pageValue.metaType() == QMetaType::fromType<QJSValue>() ? pageValue.value<QJSValue>().toQObject()
                                                                            : pageValue.value<QObject *>();
    if (page && page->property("settled").toBool()) {
        d->timer->stop();
        capture(d);
    }
}

} // namespace

void driveRenderComparison(QObject *root, QQuickWindow *window, RenderComparison *comparison, const QString &capturePath,
                           bool runComparison)
{
    auto d = std::make_shared<Driver>();
    d->root = root;
    d->window = window;
    d->comparison = comparison;
    d->capturePath = capturePath;
    d->runComparison = runComparison;
    d->timer = new QTimer(root);
    d->timer->setInterval(100);
    QObject::connect(d->timer, &QTimer::timeout, root, [d] { tick(d); });
    if (runComparison) {
        QObject::connect(comparison, &RenderComparison::changed, root, [d] {
            if (d->started && !d->comparison->busy())
                capture(d);
        });
    }
    d->timer->start();
}
