// The custom icon check's detour through the modal backdrop: the blur's
// source grabbed alone, then the window with the effects hidden, shown
// without blur and restored, two frame swaps after each change.
#include "iconchecks.h"

#include "checkhelpers.h"
#include "checkreport.h"
#include "finditem.h"
#include "profilefiles.h"

#include <QColor>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace {
constexpr QPoint kSamples[] = {{200, 260}, {200, 340}, {400, 260}, {1000, 100}};

QList<QQuickItem *> visibleEffects(QQuickWindow *window)
{
    QList<QQuickItem *> found;
    for (QQuickItem *item : itemsBreadthFirst(window ? window->contentItem() : nullptr)) {
        if (item->objectName() == "modal-backdrop-effect"_L1 && item->isVisible())
            found.append(item);
    }
    return found;
}
} // namespace

void CustomIconRun::restoreEffects()
{
    for (const QPointer<QQuickItem> &effect : std::as_const(effects)) {
        if (!effect)
            continue;
        effect->setProperty("blurEnabled", true);
        effect->setVisible(true);
    }
}

void CustomIconRun::undoFixtures()
{
    // Also when the run ends mid-detour: no effect stays hidden or sharp.
    restoreEffects();
}

void CustomIconRun::writeDiagnostic()
{
    QJsonObject pixels;
    const QImage image = sourceGrab ? sourceGrab->image() : QImage();
    for (const QPoint &point : kSamples) {
        const QColor colour = image.valid(point) ? QColor::fromRgba(image.pixel(point)) : QColor(0, 0, 0, 0);
        pixels.insert(u"%1,%2"_s.arg(point.x()).arg(point.y()), colour.name(QColor::HexArgb));
    }
    const QJsonObject report{
        {u"effects"_s, int(effects.size())},
        {u"sourcePixels"_s, pixels},
        {u"boundary"_s,
         u"The file records an owned full-HD read-back of the backdrop source and the "
         "window, taken two frame swaps after each temporary effect change with all "
         "effects restored; it is no measurement of resources or of foreground motion."_s},
    };
    // A diagnostic that cannot be written is not the check's failure.
    writeReport(profileFile(profile, {u"backdrop-diagnostic.json"_s}), report);
}

void CustomIconRun::backdropStep()
{
    if (phase == 11 && !sourceGrab) {
        shot(u"backdrop-blurred.png"_s);
        auto *source = qobject_cast<QQuickItem *>(plainProperty(root, "backdropSource").value<QObject *>());
        if (!source)
            return fail(u"Backdrop source unavailable"_s);
        sourceGrab = source->grabToImage(QSize(1920, 1080));
        if (!sourceGrab)
            return fail(u"Backdrop source grab unavailable"_s);
        const std::weak_ptr<OwnedRun> weak = shared_from_this();
        QObject::connect(sourceGrab.data(), &QQuickItemGrabResult::ready, sourceGrab.data(), [this, weak] {
            if (weak.expired() || !sourceGrab)
                return;
            const QString path = profileFile(profile, {u"backdrop-source.png"_s});
            if (!path.isEmpty())
                sourceGrab->image().save(path);
            grabReady = true;
        });
        return;
    }
    if (phase == 11) {
        if (!grabReady)
            return;
        for (QQuickItem *effect : visibleEffects(window)) {
            effects.append(effect);
            effect->setVisible(false);
        }
        if (effects.isEmpty())
            return fail(u"Backdrop effects unavailable"_s);
        phase = 110;
    } else {
        if (frames < frameMark + 2)
            return;
        if (phase == 110) {
            shot(u"backdrop-no-effect.png"_s);
            for (const QPointer<QQuickItem> &effect : std::as_const(effects)) {
                if (effect) {
                    effect->setProperty("blurEnabled", false);
                    effect->setVisible(true);
                }
            }
            phase = 111;
        } else if (phase == 111) {
            shot(u"backdrop-source-only.png"_s);
            for (const QPointer<QQuickItem> &effect : std::as_const(effects)) {
                if (effect)
                    effect->setProperty("blurEnabled", true);
            }
            phase = 112;
        } else {
            shot(u"backdrop-restored.png"_s);
            writeDiagnostic();
            backdropDone = true;
            phase = 11;
        }
    }
    frameMark = frames;
    if (window)
        window->update();
}
