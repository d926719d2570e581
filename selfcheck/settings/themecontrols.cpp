#include "themecontrols.h"

#include "checkhelpers.h"
#include "profilefiles.h"
#include "selfchecktable.h"
#include "synthinput.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QJSValue>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ThemeControls {

namespace {
constexpr ChoiceRow kChoices[] = {
    {"theme-base-choice"_L1, "theme"_L1, "light"_L1, 3},
    {"theme-material-choice"_L1, "controlStyle"_L1, "matte"_L1, 1},
    {"theme-movement-choice"_L1, "motionStyle"_L1, "minimal"_L1, 2},
    {"theme-font-choice"_L1, "font"_L1, "pixel"_L1, 1},
    {"theme-corners-choice"_L1, "corners"_L1, "square"_L1, 1},
    {"theme-influence-choice"_L1, "accentStyle"_L1, "vivid"_L1, 2},
    {"theme-background-style"_L1, "backgroundStyle"_L1, "grid"_L1, 3},
};

constexpr auto kStagingTag = "theme"_L1;
constexpr qreal kMargin = 190;
constexpr qreal kErrorHeightLimit = 153;

const QString kIds[] = {
    u"Native choices update live theme, material, motion, font, corners, influence and field style"_s,
    u"Keyboard brightness and native cover palette preview without persisting; off preserves configured intensity"_s,
    u"Actual core settings write failure retains live preview, draft and settings; bounded error permits retry"_s,
    u"Core saves the selected appearance fields while preserving other launcher settings"_s,
    u"Reopened native controls show the saved appearance"_s,
    u"Cancel removes the second preview and retains saved controls"_s,
    u"Returned library settles within its actual grid after theme and font changes"_s,
};

} // namespace

std::span<const ChoiceRow> choiceTable()
{
    return kChoices;
}

bool chooseOption(QQuickWindow *window, const QString &objectName, int downs)
{
    QQuickItem *control = findByName(window, objectName);
    if (!control)
        return false;
    scrollIntoView(control, kMargin);
    if (!clickItem(window, control))
        return false;
    // The click opened the list; Home makes its first option current.
    tapKey(window, Qt::Key_Home);
    for (int i = 0; i < downs; ++i)
        tapKey(window, Qt::Key_Down);
    tapKey(window, Qt::Key_Return);
    return true;
}

bool choicePopupVisible(QObject *root, QQuickWindow *window)
{
    const auto shown = [](QObject *popup) {
        if (popup->objectName() != "choice-popup"_L1)
            return false;
        if (popup->property("visible").toBool())
            return true;
        // A closing popup reads as hidden at once, while its list still
        // covers the controls below until the exit transition ends.
        auto *content = popup->property("contentItem").value<QQuickItem *>();
        return content && content->parentItem() && content->parentItem()->isVisible();
    };
    const QList<QObject *> objects = objectsBelow(root, window);
    if (std::any_of(objects.cbegin(), objects.cend(), shown))
        return true;
    // Popups of controls inside a dialog hang below items that only the
    // visual tree reaches (the dialog's item lives in the overlay).
    for (QQuickItem *item : itemsBreadthFirst(window ? window->contentItem() : nullptr)) {
        for (QObject *child : item->children()) {
            if (!qobject_cast<QQuickItem *>(child) && shown(child))
                return true;
        }
    }
    return false;
}

GridState gridState(QQuickItem *grid)
{
    if (!grid || !grid->isVisible())
        return GridState::Wait;
    const int columns = grid->property("columns").toInt();
    if (columns <= 0)
        return GridState::Wait;
    const qreal columnSpacing = grid->property("columnSpacing").toReal();
    const qreal rowSpacing = grid->property("rowSpacing").toReal();
    int cards = 0;
    const QList<QQuickItem *> children = grid->childItems();
    for (QQuickItem *card : children) {
        if (!card->objectName().startsWith("instance-slot-"_L1))
            continue;
        ++cards;
        const int ordinal = card->property("ordinal").toInt();
        const int column = ordinal % columns;
        const int row = ordinal / columns;
        // Still moving into its cell.
        if (std::abs(card->x() - (columnSpacing + card->width()) * column) > 1
            || std::abs(card->y() - (rowSpacing + card->height()) * row) > 1)
            return GridState::Wait;
        if (card->x() + card->width() > grid->width() + 1)
            return GridState::Overflow;
    }
    return cards > 0 ? GridState::Settled : GridState::Wait;
}

bool gradientReachedFill(QObject *button)
{
    QObject *background = button ? button->property("background").value<QObject *>() : nullptr;
    // A rectangle's gradient is held as a script value (it may also name a preset).
    const QVariant held = background ? background->property("gradient") : QVariant();
    QObject *gradient = held.metaType() == QMetaType::fromType<QJSValue>() ? held.value<QJSValue>().toQObject()
                                                                           : held.value<QObject *>();
    if (!gradient || gradient->children().isEmpty())
        return false;
    const QColor fill = background->property("fill").value<QColor>();
    for (QObject *stop : gradient->children()) {
        const QVariant position = stop->property("position");
        if (position.isValid() && position.toReal() == 1.0 && stop->property("color").value<QColor>() == fill)
            return true;
    }
    return false;
}

Run::Run()
{
    name = u"checkThemeControlsInput"_s;
    tag = u"QT_THEME_CONTROLS"_s;
    reportName = u"design-workflows.json"_s;
    ending = Ending::C;
    reportKeys = ReportAll;
    deadlineMs = 40000;
    deadlineText = u"Theme controls deadline at phase "_s;
    restoreMessage = u"; could not restore isolated settings"_s;
    boundary = u"The run exercises the real isolated front end and core theme controls through "
               "in-process pointer and keyboard input, native cover-palette extraction, a reversible "
               "obstruction of the settings path, draft retention after a failed write, retry, "
               "durable save, reopening and cancelling, and the preservation of settings other than "
               "appearance; focus is process-local only, with no operating-system activation or "
               "input, owner profile, external picker, clipboard or game; static views prove nothing "
               "about the quality of foreground motion."_s;
    choices = kChoices;
}

QString Run::deadlineMessage() const
{
    return phaseAppended(deadlineText, phase);
}

void Run::addReportFields(QJsonObject &report) const
{
    report.insert(u"step"_s, choiceStep);
    report.insert(u"themeControls"_s, true);
}

QJsonObject Run::storeSettings() const
{
    return QJsonObject::fromVariantMap(plainProperty(root, "settings").toMap());
}

QJsonObject Run::draftOf(QObject *studio) const
{
    return QJsonObject::fromVariantMap(plainProperty(studio, "draft").toMap());
}

bool Run::click(const QString &objectName)
{
    return scrollClickByName(window, objectName);
}

QQuickItem *Run::find(const QString &objectName) const
{
    return findByName(window, objectName);
}

void Run::shot(const QString &name)
{
    saveShot(*this, name);
}

void Run::step()
{
    if (!flagOf(root, "captureDone"))
        return;
    if (phase == 10)
        return libraryPhase();
    QObject *studio = findObject(root, window ? window->contentItem() : nullptr, u"theme-studio"_s);
    if (!studio)
        return;
    if (choicePopupVisible(root, window))
        return;
    runPhase(studio);
}

void Run::runPhase(QObject *studio)
{
    const QJsonObject draft = draftOf(studio);
    switch (phase) {
    case 0:
        if (!flagOf(studio, "opened") || flagOf(studio, "presenting"))
            return;
        focusWindowLocally(window);
        storeBaseline = storeSettings();
        savedSettingsFile = readProfileSettings(profile);
        phase = 1;
        return;
    case 1: {
        if (choiceStep > 0) {
            const ChoiceRow &row = choices[choiceStep - 1];
            if (draft.value(row.key) != QJsonValue(QString(row.value)))
                return fail(u"Choice did not update draft: "_s + row.key);
        }
        if (choiceStep < int(choices.size())) {
            const ChoiceRow &row = choices[choiceStep++];
            if (!chooseOption(window, row.objectName, row.downs))
                return fail(u"Theme choice unavailable: "_s + row.objectName);
            expected.insert(row.key, QString(row.value));
            return;
        }
        recordCheck(kIds[0]);
        QQuickItem *slider = find(u"theme-background-intensity"_s);
        if (!slider || !slider->isEnabled())
            return fail(u"Brightness control unavailable"_s);
        scrollIntoView(slider, kMargin);
        slider->forceActiveFocus();
        for (int i = 0; i < 3; ++i)
            tapKey(window, Qt::Key_Right);
        expected.insert(u"backgroundIntensity"_s, 75);
        phase = 2;
        return;
    }
    case 2:
        if (draft.value("backgroundIntensity"_L1).toInt() != 75)
            return fail(u"Keyboard brightness did not reach75"_s);
        if (!chooseOption(window, u"theme-background-choice"_s, 2))
            return fail(u"Background mode choice unavailable"_s);
        expected.insert(u"background"_s, u"off"_s);
        phase = 3;
        return;
    case 3: {
        QQuickItem *slider = find(u"theme-background-intensity"_s);
        if (!slider || slider->isEnabled() || slider->property("value").toReal() != 75)
            return fail(u"Background off lost brightness or its disabled state"_s);
        if (!click(u"theme-image-palette"_s))
            return fail(u"Image palette action unavailable"_s);
        phase = 4;
        return;
    }
    case 4: {
        const QVariantList colours = plainProperty(studio, "imageColors").toList();
        if (colours.isEmpty())
            return fail(u"Native cover palette is empty"_s);
        const QString first = colours.first().toString();
        if (!click(u"theme-image-color-"_s + first.mid(1)))
            return fail(u"Native cover swatch unavailable"_s);
        expected.insert(u"accent"_s, u"custom"_s);
        expected.insert(u"customAccent"_s, first);
        phase = 5;
        return;
    }
    case 5: {
        if (!containsSettings(expected, draft) || readProfileSettings(profile).value("theme"_L1) != storeBaseline.value("theme"_L1))
            return fail(u"Live preview changed saved settings or lost selected controls"_s);
        if (!gradientReachedFill(find(u"theme-save"_s)))
            return;
        recordCheck(kIds[1]);
        shot(u"theme-controls-preview.png"_s);
        savedSettingsFile = readProfileSettings(profile);
        if (!stageSettingsFailure(shared_from_this(), kStagingTag, u"Could not stage isolated theme write failure"_s,
                                  u"Could not obstruct isolated theme settings"_s))
            return;
        if (!click(u"theme-save"_s))
            return fail(u"Theme failure action unavailable"_s);
        phase = 50;
        return;
    }
    case 50: {
        if (flagOf(studio, "busy") || flagOf(root, "settingsSaving") || studio->property("error").toString().isEmpty())
            return;
        if (!flagOf(studio, "opened") || !flagOf(studio, "ownsPreview") || !containsSettings(expected, draft)
            || storeSettings() != storeBaseline)
            return fail(u"Failed theme write lost preview/draft or changed active settings"_s);
        if (!restoreStagedSettings(*this) || readProfileSettings(profile) != savedSettingsFile)
            return fail(u"Failed theme save changed the retained settings file"_s);
        QQuickItem *error = find(u"theme-error"_s);
        if (!error || !error->isVisible() || error->height() <= 0 || error->height() > kErrorHeightLimit)
            return fail(u"Theme write error is not visible and bounded"_s);
        shot(u"theme-controls-save-error.png"_s);
        recordCheck(kIds[2]);
        if (!click(u"theme-save"_s))
            return fail(u"Theme apply action unavailable"_s);
        phase = 6;
        return;
    }
    case 6: {
        if (flagOf(studio, "visible") || flagOf(root, "settingsSaving"))
            return;
        if (!containsSettings(expected, readProfileSettings(profile)))
            return fail(u"Theme controls did not persist through core"_s);
        const QJsonObject now = storeSettings();
        for (auto it = storeBaseline.constBegin(); it != storeBaseline.constEnd(); ++it) {
            if (!expected.contains(it.key()) && now.value(it.key()) != it.value())
                return fail(u"Theme save changed a non-appearance field: "_s + it.key());
        }
        recordCheck(kIds[3]);
        if (!evaluateExpression(root, u"settingsPage.showThemeStudio()"_s))
            return fail(u"Could not reopen theme studio"_s);
        phase = 7;
        return;
    }
    case 7:
        if (!flagOf(studio, "opened") || flagOf(studio, "presenting"))
            return;
        if (!draft.isEmpty())
            return fail(u"Reopened studio retained a stale draft"_s);
        for (const ChoiceRow &row : choices) {
            QQuickItem *control = find(row.objectName);
            if (!control || control->property("value").toString() != row.value)
                return fail(u"Reopened control lost selected value: "_s + row.objectName);
        }
        recordCheck(kIds[4]);
        shot(u"theme-controls-reopened.png"_s);
        if (!chooseOption(window, u"theme-base-choice"_s, 1))
            return fail(u"Cancel preview theme action unavailable"_s);
        phase = 8;
        return;
    case 8:
        if (draft.value("theme"_L1).toString() != "graphite"_L1)
            return fail(u"Cancel preview did not change theme"_s);
        if (!click(u"theme-cancel"_s))
            return fail(u"Theme cancel action unavailable"_s);
        phase = 9;
        return;
    case 9:
        if (flagOf(studio, "visible"))
            return;
        if (flagOf(studio, "ownsPreview") || !containsSettings(expected, readProfileSettings(profile))
            || !containsSettings(expected, storeSettings()))
            return fail(u"Cancel changed the saved appearance"_s);
        recordCheck(kIds[5]);
        root->setProperty("view", u"library"_s);
        phase = 10;
        return;
    default:
        return;
    }
}

void Run::libraryPhase()
{
    auto *grid = qobject_cast<QQuickItem *>(findObject(root, window ? window->contentItem() : nullptr, u"library-grid"_s));
    switch (gridState(grid)) {
    case GridState::Wait:
        return;
    case GridState::Overflow:
        return fail(u"Returned library card exceeds its grid"_s);
    case GridState::Settled:
        recordCheck(kIds[6]);
        shot(u"theme-controls-return.png"_s);
        return pass();
    }
}

} // namespace ThemeControls

void checkThemeControlsInput(const SelfCheckContext &context)
{
    const QString profile = context.profileDirectory;
    if (!QDir::isAbsolutePath(profile) || !QFileInfo::exists(profile + "/.design-fixture"_L1)) {
        exitLater(context.window, 2);
        return;
    }
    // A run killed while the settings path was blocked left it so: put it back first.
    if (!healStagedSettings(profile, ThemeControls::kStagingTag))
        qWarning().noquote() << "Theme controls: the staged settings of an earlier run could not be restored";
    StartOptions options;
    options.intervalMs = 40;
    start(std::make_shared<ThemeControls::Run>(), context, options);
}
