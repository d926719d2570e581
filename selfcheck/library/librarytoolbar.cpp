#include "librarylayout.h"

#include "checkhelpers.h"
#include "content/contentrun.h"

#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace {
const QString kBoundary = u"Measures the actual native library toolbar at 1920 and 1024 px, "
                          "reproducing the reported clipping and spacing faults, on an isolated profile; no input is "
                          "sent and the window keeps its normal flags; there is no operating-system input, game, "
                          "network installation or owner data."_s;
constexpr qreal kTolerance = 0.5;
constexpr qreal kFilterGap = 8.5;
constexpr qreal kSearchWidth = 180;

bool outside(qreal value, qreal low, qreal high)
{
    return value < low - kTolerance || value > high + kTolerance;
}

// The row's shown children inside the container; `packed` also bounds the
// gap before every child but the first.
QString rowFault(QQuickItem *container, QQuickItem *row, bool packed)
{
    bool measured = false;
    qreal previousRight = 0;
    const QList<QQuickItem *> children = row->childItems();
    for (QQuickItem *child : children) {
        if (!child->isVisible() || child->width() <= 0)
            continue;
        const QPointF corner = child->mapToItem(container, QPointF(0, 0));
        if (outside(corner.x(), 0, container->width() - child->width())
            || outside(corner.y(), 0, container->height() - child->height()))
            return u"Library control overflows its toolbar"_s;
        if (packed && measured && corner.x() - previousRight > kFilterGap)
            return u"Library filters contain stretched gaps"_s;
        previousRight = corner.x() + child->width();
        measured = true;
    }
    return {};
}

class ToolbarRun : public ContentRun
{
public:
    quint64 frameMark = 0;

    void step() override;
};

void ToolbarRun::step()
{
    if (!root || !window)
        return;
    if (root->property("captureDone").toBool() != true)
        return;
    // Two presented frames since the last width change.
    if (frames < frameMark + 2) {
        window->update();
        return;
    }
    QQuickItem *heading = findByName(window, u"library-heading"_s);
    QQuickItem *actions = findByName(window, u"library-heading-actions"_s);
    QQuickItem *toolbar = findByName(window, u"library-toolbar"_s);
    QQuickItem *filters = findByName(window, u"library-filters"_s);
    QQuickItem *search = findByName(window, u"library-search"_s);
    if (!heading || !actions || !toolbar || !filters || !search)
        return;
    QQuickItem *grid = findByName(window, u"library-grid"_s);
    if (!grid || grid->property("columns").toInt() < 1 || !LibraryLayout::gridReflowed(grid))
        return;
    const QString fault = LibraryLayout::toolbarFault(heading, actions, toolbar, filters, search);
    if (!fault.isEmpty())
        return end(fault);
    saveShot(*this, phase == 0 ? u"toolbar-wide.png"_s : u"toolbar-compact.png"_s);
    checks.append(phase == 0 ? u"Full-HD header/actions and all filters fit their bounds"_s
                             : u"Reported1024px layout wraps whole header groups and keeps filters tightly packed"_s);
    if (phase == 0) {
        // Xvfb has no window manager to clamp it: all but the last pixel
        // column lies left of the screen.
        window->setWidth(1024);
        window->setX(-1023);
        frameMark = frames;
        phase = 1;
        window->update();
        return;
    }
    end({});
}
} // namespace

namespace LibraryLayout {

bool gridReflowed(const QQuickItem *grid)
{
    const int columns = grid->property("columns").toInt();
    if (columns < 1)
        return false;
    const qreal columnSpacing = grid->property("columnSpacing").toReal();
    const qreal rowSpacing = grid->property("rowSpacing").toReal();
    const QList<QQuickItem *> children = grid->childItems();
    for (const QQuickItem *card : children) {
        if (!card->objectName().startsWith("instance-slot-"_L1))
            continue;
        const int ordinal = card->property("ordinal").toInt();
        const qreal x = (columnSpacing + card->width()) * (ordinal % columns);
        const qreal y = (rowSpacing + card->height()) * (ordinal / columns);
        if (qAbs(card->x() - x) > kTolerance || qAbs(card->y() - y) > kTolerance)
            return false;
    }
    return true;
}

QString toolbarFault(QQuickItem *heading, QQuickItem *actions, QQuickItem *toolbar, QQuickItem *filters, const QQuickItem *search)
{
    QString fault = rowFault(heading, actions, false);
    if (fault.isEmpty())
        fault = rowFault(toolbar, filters, true);
    if (fault.isEmpty() && search->width() < kSearchWidth)
        fault = u"Library search collapsed"_s;
    return fault;
}

} // namespace LibraryLayout

void checkLibraryToolbarInput(const SelfCheckContext &context)
{
    auto run = std::make_shared<ToolbarRun>();
    run->name = u"checkLibraryToolbarInput"_s;
    run->reportName = u"library-input.json"_s;
    run->boundary = kBoundary;
    run->ending = Ending::C;
    run->reportKeys = ReportPassed | ReportError | ReportChecks | ReportBoundary;
    run->deadlineMs = 20000;
    run->deadlineText = u"Toolbar did not settle"_s;
    StartOptions options;
    options.intervalMs = 50;
    options.frames = true;
    start(run, context, options);
}
