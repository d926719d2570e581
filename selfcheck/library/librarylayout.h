#pragma once

#include <QJsonArray>
#include <QString>

class QQuickItem;
struct SelfCheckContext;

// The library toolbar at two widths (a sub-check of --check-library-input).
void checkLibraryToolbarInput(const SelfCheckContext &context);
// Select, manage and return with their frame cadence (--audit-library-interaction).
void checkLibraryInteraction(const SelfCheckContext &context);
// A library of at least 120 instances dragged, scrolled, filtered and walked by keys
// (--audit-large-library).
void checkLargeLibrary(const SelfCheckContext &context);

namespace LibraryLayout {

// Every "instance-slot-" child of the grid rests on the cell of its ordinal.
bool gridReflowed(const QQuickItem *grid);

// The toolbar's measurement: empty when the header actions lie inside the
// header, the filters inside the toolbar and packed, and the search is wide
// enough; else the failure message of the first fault.
QString toolbarFault(QQuickItem *heading, QQuickItem *actions, QQuickItem *toolbar, QQuickItem *filters, const QQuickItem *search);

// The gaps between consecutive animated frame samples; an idle sample ends a
// run, so waiting never counts as a gap.
struct FrameGaps
{
    double p95 = 0;
    double max = 0;
};
FrameGaps frameGaps(const QJsonArray &samples);

} // namespace LibraryLayout
