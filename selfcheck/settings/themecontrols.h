#pragma once

#include "ownedrun.h"

#include <QJsonObject>
#include <QLatin1StringView>
#include <QPointer>

#include <span>

class QQuickItem;
class QQuickWindow;
struct SelfCheckContext;

// The theme studio driven by pointer and keys in an isolated profile: every
// choice previews live, a blocked settings write keeps the draft, the real
// save persists exactly the appearance, reopen and cancel keep it.
namespace ThemeControls {

// One choice control, the key it sets, the value chosen and how many Down
// presses reach that value from the first option.
struct ChoiceRow
{
    QLatin1StringView objectName;
    QLatin1StringView key;
    QLatin1StringView value;
    int downs;
};
std::span<const ChoiceRow> choiceTable();

// Click, Home, n x Down, Return; false when the control is missing or refuses the click.
bool chooseOption(QQuickWindow *window, const QString &objectName, int downs);

// Whether any "choice-popup" below the root is visible.
bool choicePopupVisible(QObject *root, QQuickWindow *window);

// The library grid's cards against their cells.
enum class GridState { Wait, Settled, Overflow };
GridState gridState(QQuickItem *grid);

class Run : public OwnedRun
{
public:
    Run();
    void step() override;
    QString deadlineMessage() const override;
    void addReportFields(QJsonObject &report) const override;

    std::span<const ChoiceRow> choices;
    int choiceStep = 0;
    QJsonObject storeBaseline; // the store's settings when the studio first opened
    QJsonObject savedSettingsFile; // the profile's file then, read again before the staging
    QJsonObject expected; // every appearance field chosen so far

private:
    void runPhase(QObject *studio);
    void libraryPhase();
    QJsonObject storeSettings() const;
    QJsonObject draftOf(QObject *studio) const;
    bool click(const QString &objectName);
    QQuickItem *find(const QString &objectName) const;
    void shot(const QString &name);
};

// Whether the save button's gradient has reached its fill (the preview is painted).
bool gradientReachedFill(QObject *button);

} // namespace ThemeControls

// The entry chosen by VYN_QT_TEST_THEME_CONTROLS.
void checkThemeControlsInput(const SelfCheckContext &context);
