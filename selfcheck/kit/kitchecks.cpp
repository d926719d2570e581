#include "kitchecks.h"

#include "checkhelpers.h"
#include "profilefiles.h"
#include "selfchecktable.h"
#include "synthinput.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
bool rootFlag(const CheckRun &run, const char *name)
{
    return run.root && run.root->property(name).toBool();
}

bool hinted(const QQuickItem *item)
{
    return item->isVisible() && !item->property("hint").toString().isEmpty();
}

bool saveGrab(const CheckRun &run, const QString &name)
{
    const QString path = profileFile(run.profile, {name});
    return run.window && !path.isEmpty() && run.window->grabWindow().save(path);
}
} // namespace

bool insideMargin(const QRectF &bubble, const QSizeF &window)
{
    const QRectF allowed(8, 8, window.width() - 16, window.height() - 16);
    return allowed.contains(bubble);
}

QQuickItem *firstHintedItem(QObject *root, QQuickWindow *window)
{
    if (!window)
        return nullptr;
    const QRectF bounds(0, 0, window->width(), window->height());
    for (QObject *object : objectsBelow(root, window)) {
        auto *item = qobject_cast<QQuickItem *>(object);
        if (!item || !hinted(item) || !item->isEnabled() || item->width() <= 0)
            continue;
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        if (bounds.contains(centre))
            return item;
    }
    return nullptr;
}

QPointF leavePoint(QObject *root, QQuickWindow *window)
{
    const QPointF candidates[] = {{2, 55}, {2, window->height() - 2.0}, {window->width() - 2.0, window->height() - 2.0}};
    const QList<QObject *> objects = objectsBelow(root, window);
    for (const QPointF &point : candidates) {
        bool covered = false;
        for (QObject *object : objects) {
            auto *item = qobject_cast<QQuickItem *>(object);
            if (item && hinted(item) && item->contains(item->mapFromScene(point))) {
                covered = true;
                break;
            }
        }
        if (!covered)
            return point;
    }
    return candidates[0];
}

// Shared tooltip ------------------------------------------------------------------

namespace {
constexpr int kStillSteps = 10;
}

SharedTooltipRun::SharedTooltipRun()
{
    name = u"checkSharedTooltip"_s;
    reportName = u"tooltip-check.json"_s;
    ending = Ending::C;
    reportKeys = ReportPassed | ReportError;
    deadlineMs = 10000;
    deadlineText = u"Tooltip deadline"_s;
}

void SharedTooltipRun::addReportFields(QJsonObject &report) const
{
    report.insert(u"text"_s, hint);
    report.insert(u"x"_s, tooltipRect.x());
    report.insert(u"y"_s, tooltipRect.y());
    report.insert(u"width"_s, tooltipRect.width());
    report.insert(u"height"_s, tooltipRect.height());
}

void SharedTooltipRun::step()
{
    if (!rootFlag(*this, "settingsReady") || !window)
        return;
    QQuickItem *bubble = findByName(window, u"shared-tooltip-text"_s);
    switch (phase) {
    case 0: {
        QQuickItem *item = firstHintedItem(root, window);
        if (!item)
            return;
        // The window is still laying out after its resize: the control must
        // hold still for a while, or the pointer would rest where it was.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        if (item != candidate || centre != candidateCentre) {
            candidate = item;
            candidateCentre = centre;
            stillSteps = 0;
            return;
        }
        if (++stillSteps < kStillSteps)
            return;
        hint = item->property("hint").toString();
        // A bubble gives way when its window is not the focus window; without
        // a window manager the process makes it so for itself.
        focusWindowLocally(window);
        sendMouse(window, centre, Qt::NoButton, Qt::NoButton, QEvent::MouseMove, 700);
        phase = 1;
        return;
    }
    case 1:
        if (!bubble || !bubble->isVisible() || bubble->property("text").toString() != hint || effectiveOpacity(bubble) < 0.99)
            return;
        tooltipRect = QRectF(bubble->mapToScene(QPointF(0, 0)), bubble->size());
        if (!insideMargin(tooltipRect, window->size()))
            return fail(u"Tooltip escapes viewport"_s);
        saveGrab(*this, u"tooltip.png"_s);
        sendMouse(window, leavePoint(root, window), Qt::NoButton, Qt::NoButton, QEvent::MouseMove, 1400);
        phase = 2;
        return;
    case 2:
        if (bubble && bubble->isVisible())
            return;
        return pass();
    default:
        return;
    }
}

void checkSharedTooltip(const SelfCheckContext &context)
{
    StartOptions options;
    options.intervalMs = 35;
    options.resize = true;
    start(std::make_shared<SharedTooltipRun>(), context, options);
}

// Button gallery --------------------------------------------------------------------

bool alphaCentroid(const QImage &source, qreal *column, qreal *row)
{
    if (source.height() <= 0)
        return false;
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    double weight = 0;
    double columns = 0;
    double rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            weight += alpha;
            columns += double(alpha) * x;
            rows += double(alpha) * y;
        }
    }
    if (weight == 0)
        return false;
    *column = columns / weight;
    *row = rows / weight;
    return true;
}

bool opticallyCentred(const QImage &image, qreal *column, qreal *row)
{
    qreal x = 0;
    qreal y = 0;
    const bool inked = alphaCentroid(image, &x, &y);
    if (column)
        *column = x;
    if (row)
        *row = y;
    return inked && qAbs(x - 11.5) <= 0.6 && qAbs(y - 11.5) <= 0.6;
}

QByteArray galleryQml()
{
    return R"(import QtQuick
import VynLauncher

Rectangle {
    id: gallery
    readonly property string assets: typeof core !== "undefined" && core ? String(core.assets) : ""
    width: 1920
    height: 1080
    z: 9000
    color: UiTheme.base
    Component.onCompleted: UiMotion.enabled = false

    Column {
        x: 100
        y: 80
        spacing: 22
        Repeater {
            model: [
                { id: "glyph", text: "Play", glyph: "play" },
                { id: "primary", text: "Install", glyph: "download", primary: true },
                { id: "danger", text: "Delete", glyph: "trash", danger: true },
                { id: "suffix", text: "Account", suffix: true, trailingGlyph: "chevron-down", badge: "12" },
                { id: "loader", text: "Fabric", loader: "fabric" },
                { id: "mixed", text: "Details", glyph: "mods", artwork: "mod-sodium.webp", suffix: true,
                  trailingGlyph: "arrow" },
                { id: "loading", text: "Loading", glyph: "download", loading: true },
                { id: "disabled", text: "Unavailable", glyph: "lock", enabled: false },
                { id: "icon", text: "", glyph: "refresh" }
            ]
            delegate: VynButton {
                required property var modelData
                objectName: "gallery-case-" + modelData.id
                text: modelData.text
                glyph: modelData.glyph || ""
                artwork: modelData.artwork ? gallery.assets + modelData.artwork : ""
                suffixArtwork: modelData.suffix ? gallery.assets + "chat/gift.png" : ""
                trailingGlyph: modelData.trailingGlyph || ""
                badge: modelData.badge || ""
                loader: modelData.loader || ""
                primary: !!modelData.primary
                danger: !!modelData.danger
                loading: !!modelData.loading
                enabled: modelData.enabled !== false
            }
        }
    }
}
)";
}

ButtonGalleryRun::ButtonGalleryRun()
{
    name = u"checkButtonGallery"_s;
    reportName = u"button-gallery.json"_s;
    ending = Ending::C;
    reportKeys = ReportPassed | ReportError | ReportBoundary;
    deadlineMs = 15000;
    deadlineText = u"Button gallery deadline"_s;
    boundary = u"Real 1920 by 1080 rendering of authored common button states, with no game, no "
               "credentials, no downloads and no provider calls."_s;
}

void ButtonGalleryRun::onFrame()
{
    ++frames;
}

void ButtonGalleryRun::addReportFields(QJsonObject &report) const
{
    // Walked with a stack: the last taken first, so the cases come last first.
    QJsonArray buttons;
    QList<QQuickItem *> stack;
    if (gallery)
        stack.append(gallery.data());
    while (!stack.isEmpty()) {
        QQuickItem *item = stack.takeLast();
        stack.append(item->childItems());
        if (!item->objectName().startsWith("gallery-case-"_L1))
            continue;
        const QPointF corner = item->mapToScene(QPointF(0, 0));
        buttons.append(QJsonObject{{u"name"_s, item->objectName()},
                                   {u"x"_s, corner.x()},
                                   {u"y"_s, corner.y()},
                                   {u"width"_s, item->width()},
                                   {u"height"_s, item->height()}});
    }
    report.insert(u"buttons"_s, buttons);
}

void ButtonGalleryRun::create()
{
    if (!engine || !window)
        return fail(u"Gallery engine unavailable"_s);
    QQmlComponent component(engine);
    component.setData(galleryQml(), QUrl(u"qrc:/qt/qml/VynLauncher/qml/ButtonGallery.qml"_s));
    QObject *made = component.create(engine->rootContext());
    auto *item = qobject_cast<QQuickItem *>(made);
    if (!item) {
        const QString error = component.errorString().trimmed();
        delete made;
        return fail(error.isEmpty() ? u"Gallery is not an item"_s : error);
    }
    gallery = item;
    item->setParent(root);
    item->setParentItem(window->contentItem());
    frames = 0;
}

void ButtonGalleryRun::step()
{
    if (!rootFlag(*this, "settingsReady") || !window)
        return;
    if (!gallery)
        return create();
    if (frames < 4 || elapsed.elapsed() < settleMs) {
        window->update();
        return;
    }
    if (reset && !resetDone) {
        saveGrab(*this, u"button-gallery-before-reset.png"_s);
        resetDone = true;
        frames = 0;
        window->setPersistentSceneGraph(false);
        window->setPersistentGraphics(false);
        window->hide();
        QPointer<QQuickWindow> shown = window;
        QTimer::singleShot(300, root, [shown] {
            if (shown) {
                shown->show();
                shown->update();
            }
        });
        return;
    }
    if (!saveGrab(*this, u"button-gallery.png"_s))
        return fail(u"Gallery capture failed"_s);
    pass();
}

void checkButtonGallery(const SelfCheckContext &context)
{
    // The play glyph's ink must sit at the centre of its 24 px box.
    QImage glyph;
    if (context.engine) {
        if (auto *provider = dynamic_cast<QQuickImageProvider *>(context.engine->imageProvider(u"glyph"_s))) {
            QSize size;
            glyph = provider->requestImage(u"play/ffffff"_s, &size, QSize());
        }
    }
    qreal column = 0;
    qreal row = 0;
    if (!opticallyCentred(glyph, &column, &row)) {
        qCritical("Play glyph optical center failed");
        exitLater(context.window ? static_cast<QObject *>(context.window) : context.root, 1);
        return;
    }
    qInfo().noquote() << "QT_PLAY_OPTICAL_CENTER" << column << row;

    auto run = std::make_shared<ButtonGalleryRun>();
    run->engine = context.engine;
    run->reset = QCoreApplication::arguments().contains(u"--audit-gallery-reset"_s);
    StartOptions options;
    options.intervalMs = 50;
    options.resize = true;
    options.frames = true;
    start(run, context, options);
}
