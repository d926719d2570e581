// The design check's theme studio phases: the accent preview and Escape, the
// pointer save with three workspace changes queued behind it, presets, theme
// codes, cancel, the reopened preset and a link forwarded by a second launcher.
#include "designworkflows.h"

#include "checkhelpers.h"
#include "synthinput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace DesignWorkflows {

QString themeLinkFor(const QJsonObject &appearance)
{
    const QJsonObject code{{u"appearance"_s, appearance}, {u"version"_s, 1}};
    return u"vyn-launcher://theme?data="_s
        + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(QJsonDocument(code).toJson(QJsonDocument::Compact))));
}

namespace {
QJsonArray filePresets(const Step &step)
{
    return step.file.value("themePresets"_L1).toArray();
}

bool fileAccentIs(const Step &step, QLatin1StringView accent)
{
    const QJsonValue value = step.file.value("accent"_L1);
    return value.isString() && value.toString() == accent;
}

QString draftText(const Step &step, QLatin1StringView key)
{
    return step.draft().value(key).toString();
}

void swatch(Step &step)
{
    if (!step.dialogSettled(step.studio))
        return;
    // Keys and Escape reach the window as if it held the focus, inside this process only.
    focusWindowLocally(step.window);
    step.run.durableAccent = step.fileText("accent"_L1);
    if (!step.click(u"theme-accent-rose"_s))
        return step.fail(u"Theme swatch input unavailable"_s);
    step.goTo(1);
}

void previewNotDurable(Step &step)
{
    if (draftText(step, "accent"_L1) != "rose"_L1)
        return;
    if (step.fileText("accent"_L1) != step.run.durableAccent)
        return step.fail(u"Preview changed durable settings"_s);
    step.record(u"Accent preview leaves durable settings unchanged"_s);
    step.shot("theme-preview.png"_L1);
    step.escape();
    step.goTo(2);
}

void escapeDiscards(Step &step)
{
    if (step.studioVisible())
        return;
    if (step.studio && step.studio->property("ownsPreview").toBool())
        return step.fail(u"Escape did not discard preview"_s);
    if (step.fileText("accent"_L1) != step.run.durableAccent)
        return step.fail(u"Escape did not discard preview"_s);
    step.record(u"Escape clears the draft and preview ownership"_s);
    if (!step.reopenThemeStudio())
        return step.fail(u"Theme studio could not reopen"_s);
    step.goTo(3);
}

void pointerSave(Step &step)
{
    if (!step.dialogSettled(step.studio))
        return;
    // The save is not tried after a refused swatch.
    if (!step.click(u"theme-accent-mint"_s) || !step.click(u"theme-save"_s))
        return step.fail(u"Theme save input unavailable"_s);
    step.goTo(4);
}

void saveReachedCore(Step &step)
{
    if (step.studioVisible() || step.settingsSaving())
        return;
    const QVariant stored = step.rootValue("settings").toMap().value(u"accent"_s);
    if (!fileAccentIs(step, "mint"_L1) || stored.typeId() != QMetaType::QString || stored.toString() != "mint"_L1)
        return step.fail(u"Saved theme did not reach core and UI"_s);
    step.record(u"Pointer save persists the theme and updates the UI"_s);
    step.set("view", u"library"_s);
    // Back to back, without waiting: the store queues each behind the last.
    const bool queued = step.queueWorkspace(u"minecraft"_s, {{u"sidebar"_s, false}, {u"quickLaunch"_s, false}})
        && step.queueWorkspace(u"vyn"_s, {{u"profile"_s, false}})
        && step.queueWorkspace(u"minecraft"_s, {{u"friendsExpanded"_s, false}});
    if (!queued)
        return step.fail(u"Workspace command unavailable"_s);
    step.goTo(5);
}

void reopenForPresets(Step &step)
{
    if (step.reopenThemeStudio())
        step.goTo(21);
}

void namedPreset(Step &step)
{
    if (!step.dialogSettled(step.studio))
        return;
    const bool entered = step.click(u"theme-accent-amber"_s)
        && typeText(step.window, step.find(u"theme-preset-name"_s), u"Atlas"_s) && step.click(u"theme-preset-save"_s);
    if (!entered)
        return step.fail(u"Preset input unavailable"_s);
    step.goTo(22);
}

void presetSavedInvalidCode(Step &step)
{
    if (step.studioBusy() || step.settingsSaving())
        return;
    const QJsonArray presets = filePresets(step);
    if (!step.file.value("themePresets"_L1).isArray() || presets.size() != 1
        || presets.at(0).toObject().value("name"_L1).toString() != "Atlas"_L1 || !fileAccentIs(step, "mint"_L1))
        return step.fail(u"Preset save changed appearance or lost its name"_s);
    step.record(u"Named preset saves the preview without applying it"_s);
    QQuickItem *code = step.find(u"theme-code"_s);
    if (!code)
        return step.fail(u"Theme code input missing"_s);
    code->setProperty("text", u"vyn-launcher://theme?data=invalid"_s);
    if (!step.click(u"theme-import"_s))
        return step.fail(u"Theme import input unavailable"_s);
    step.goTo(23);
}

// The studio imports inside the click: this runs at the next step without waiting.
void invalidKeepsPreview(Step &step)
{
    if (!step.studio || step.studio->property("error").toString().isEmpty() || draftText(step, "accent"_L1) != "amber"_L1)
        return step.fail(u"Invalid import replaced the preview"_s);
    step.record(u"Invalid theme code keeps the existing preview"_s);
    QQuickItem *code = step.find(u"theme-code"_s);
    if (code)
        code->setProperty("text", themeLinkFor({{u"accent"_s, u"coral"_s}, {u"controlStyle"_s, u"matte"_s}}));
    if (!code || !step.click(u"theme-import"_s))
        return step.fail(u"Valid theme import input unavailable"_s);
    step.goTo(24);
}

void validPreviews(Step &step)
{
    if (draftText(step, "accent"_L1) != "coral"_L1 || draftText(step, "controlStyle"_L1) != "matte"_L1 || !step.studio
        || !step.studio->property("error").toString().isEmpty())
        return step.fail(u"Valid appearance import failed"_s);
    step.record(u"Valid theme code previews its palette and material"_s);
    step.shot("theme-import.png"_L1);
    if (!step.click(u"theme-cancel"_s))
        return step.fail(u"Theme cancel input unavailable"_s);
    step.goTo(25);
}

void cancelKeepsPresets(Step &step)
{
    if (step.studioVisible())
        return;
    if (!fileAccentIs(step, "mint"_L1) || filePresets(step).size() != 1)
        return step.fail(u"Cancel discarded durable presets or applied the draft"_s);
    // Recorded once: a reopen that cannot be made yet repeats only the reopen.
    if (step.run.checks.isEmpty()
        || step.run.checks.last().toString() != "Cancel retains saved presets and restores durable appearance"_L1)
        step.record(u"Cancel retains saved presets and restores durable appearance"_s);
    if (step.reopenThemeStudio())
        step.goTo(26);
}

void savedPreset(Step &step)
{
    if (!step.dialogSettled(step.studio))
        return;
    if (!step.click(u"theme-preset-0"_s))
        return step.fail(u"Saved preset input unavailable"_s);
    step.goTo(27);
}

void presetPalette(Step &step)
{
    if (draftText(step, "accent"_L1) != "amber"_L1)
        return step.fail(u"Saved preset did not reopen its palette"_s);
    step.record(u"Saved preset reopens its captured palette"_s);
    step.escape();
    step.goTo(28);
}

void presetNotDurable(Step &step)
{
    if (step.studioVisible())
        return;
    if (!fileAccentIs(step, "mint"_L1))
        return step.fail(u"Preset preview leaked into durable appearance"_s);
    step.set("view", u"library"_s);
    step.set("librarySelecting", false);
    step.set("librarySelection", QVariantList());
    step.goTo(40);
}

void forwardedLink(Step &step)
{
    // Meanwhile a second launcher on this profile hands its link to this one.
    if (!step.dialogSettled(step.studio))
        return;
    if (draftText(step, "accent"_L1) != "orchid"_L1 || !fileAccentIs(step, "mint"_L1))
        return step.fail(u"Forwarded theme did not preview without applying"_s);
    step.record(u"Second process forwards a theme URI to this existing launcher"_s);
    step.shot("theme-dispatch.png"_L1);
    step.escape();
    step.goTo(81);
}

void forwardedCancelled(Step &step)
{
    if (step.studioVisible())
        return;
    if (!fileAccentIs(step, "mint"_L1))
        return step.fail(u"Forwarded theme was applied without saving"_s);
    step.record(u"Forwarded theme cancels without changing durable appearance"_s);
    step.set("view", u"library"_s);
    step.set("detail", false);
    step.set("query", QString());
    step.goTo(90);
    step.chain = true;
}

constexpr PhaseRow kPhases[] = {
    {0, swatch},
    {1, previewNotDurable},
    {2, escapeDiscards},
    {3, pointerSave},
    {4, saveReachedCore},
    {20, reopenForPresets},
    {21, namedPreset},
    {22, presetSavedInvalidCode},
    {23, invalidKeepsPreview},
    {24, validPreviews},
    {25, cancelKeepsPresets},
    {26, savedPreset},
    {27, presetPalette},
    {28, presetNotDurable},
    {80, forwardedLink},
    {81, forwardedCancelled},
};
} // namespace

std::span<const PhaseRow> themePhases()
{
    return kPhases;
}

} // namespace DesignWorkflows
