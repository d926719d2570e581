#pragma once

#include "checkframe.h"
#include "checkreport.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class QObject;
class QQuickItem;
struct SelfCheckContext;

// Sub-checks of --check-library-input over the settings area and the
// surfaces around it; each drives the real interface and ends the process.
void checkLanguageInput(const SelfCheckContext &context);
void checkJournalInput(const SelfCheckContext &context);
void checkErrorSurfaces(const SelfCheckContext &context);
void checkContextMenuInput(const SelfCheckContext &context);

namespace SettingsChecks {

// The fixture instance every one of these checks works on.
inline constexpr QLatin1StringView kFixtureId{"11111111-1111-4111-8111-000000000001"};

// A run that can end itself from its own step.
class Run
    : public CheckRun
    , public std::enable_shared_from_this<Run>
{
public:
    // Passed exactly when the error is empty; only the first call counts.
    void end(const QString &error) { finish(shared_from_this(), error); }
    // Evaluates a fixed expression in the root's QML context; an error ends
    // the run with the QML error text and false is returned, so the caller
    // leaves its step at once.
    bool evaluate(const QString &text);
    // The error surface found by name from the window's content item passes
    // errorRegionOf with the long text. False while it is not there yet and
    // when it failed: a failure has ended the run, so the caller leaves its
    // step either way.
    bool errorRegion(const QString &objectName, qreal bound);
    // Name, report, timer and deadline from the sub-check's row; the timer
    // interval is returned.
    int declare(QLatin1StringView entry);

protected:
    // An item by objectName from the window's content item.
    QQuickItem *find(const QString &objectName) const;
    // An object by objectName below the root, dialogs and menus included.
    QObject *object(const QString &objectName) const;
};

// The object exists and is visible.
bool shown(const QObject *object);
// The item exists and has the active focus.
bool focused(const QQuickItem *item);

// The property as an object, whether held as a QObject or a script value.
QObject *objectOf(const QObject *object, const char *name);
// Scene y of the item's local point.
qreal sceneY(const QQuickItem *item, qreal localY = 0);

// Every "instance-slot-" child of the grid sits in its column: -1 while one
// is off by more than 0.5 px (or the grid has no columns yet), else how many
// cards were tested.
int cardsInColumns(const QQuickItem *grid);

// Language codes in visiting order: every offered code but "en", then "en".
QStringList languageCodes(const QVariantList &languages);
// The name shows its whole label and the badge is set in pixels, 14 or more.
bool languageRowReadable(const QQuickItem *name, const QQuickItem *badge, const QString &label);

// The long text every error surface is given: 80 lines.
QString longError();

// Lays out now what would be laid out in the coming frame, parents before
// children, so that an item that has just appeared is measured where it will
// be drawn.
void polishTree(QQuickItem *top);

enum class Region { Waiting, Passed, Failed };
// An error surface with the long text: bounded by `bound`, the whole text,
// its copy button and a message scroll whose content overflows it. Missing,
// hidden, empty or with a body not yet laid out into its box: waiting.
Region errorRegionOf(QQuickItem *surface, qreal bound, const QString &message);

// The journal's long error stays within 153 px and leaves its refresh
// enabled and its folder button shown.
bool journalControlsHeld(const QQuickItem *error, const QQuickItem *refresh, const QQuickItem *folder);

// The horizontal distance of the entry's origin from the anchor, at most
// 48 px; a missing entry fails.
bool anchoredNear(const QQuickItem *entry, qreal originX);

} // namespace SettingsChecks
