// The icon picker with the built-in catalogue, and the helpers both icon
// picker checks share.
#include "iconchecks.h"

#include "checkhelpers.h"
#include "profilefiles.h"
#include "selfchecktable.h"
#include "synthinput.h"

#include <QColor>
#include <QFile>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>

using namespace Qt::StringLiterals;

QImage decodePngDataUrl(const QString &text)
{
    if (!text.startsWith(kPngDataPrefix))
        return {};
    const auto decoded = QByteArray::fromBase64Encoding(text.mid(kPngDataPrefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    QImage image;
    if (!image.loadFromData(*decoded, "PNG"))
        return {};
    return image.convertToFormat(QImage::Format_ARGB32);
}

QJsonObject variantToJson(const QVariant &value)
{
    const QVariant plain = plainVariant(value);
    if (plain.metaType() != QMetaType::fromType<QVariantMap>())
        return {};
    return QJsonObject::fromVariantMap(plain.toMap());
}

QJsonObject readInstanceFile(const QString &profile, const QString &id)
{
    // profileFile refuses separators, "..", empty parts and links out of the profile.
    const QString path = profileFile(profile, {u"instances"_s, id, u"instance.json"_s});
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool sceneReady(QQuickWindow *window)
{
    QQuickItem *preview = findByName(window, u"icon-scene-preview"_s);
    return preview && preview->property("status").toInt() == 1 && preview->opacity() > 0.999
        && std::abs(preview->scale() - 1) < 0.001;
}

bool cardShowsScene(QQuickItem *card, const std::function<bool(const QJsonObject &)> &matches)
{
    for (QQuickItem *item : itemsBreadthFirst(card)) {
        if (!item->isVisible() || item->width() <= 1.25 * item->height())
            continue;
        const QVariant scene = item->property("scene");
        if (scene.isValid() && matches(variantToJson(scene)))
            return true;
    }
    return false;
}

QObject *findInstanceEditor(QObject *root, QQuickWindow *window)
{
    QObject *found = nullptr;
    for (QObject *object : objectsBelow(root, window)) {
        if (isQmlInstance(object, "InstanceEditor"_L1))
            found = object;
    }
    return found;
}

// Icon picker ----------------------------------------------------------------------

IconPickerRun::IconPickerRun()
{
    name = u"checkIconPicker"_s;
    reportName = u"icon-picker.json"_s;
    ending = Ending::C;
    reportKeys = ReportPassed | ReportError | ReportPhase | ReportBoundary;
    deadlineMs = 30000;
    deadlineText = u"Icon picker deadline"_s;
    boundary = u"The run exercises the real picker controls with process-local synthetic focus and "
               "the core's save command on an isolated instance; it checks the cover palette, the "
               "English tooltip, light and shadow, the persistence of the PNG and the scene, reopening "
               "and cancelling; no operating-system focus or input, no owner profile and no game are "
               "involved; the editor may request public version metadata; no physical or perceived "
               "motion quality is claimed."_s;
}

void IconPickerRun::addReportFields(QJsonObject &report) const
{
    report.insert(u"labelPhase"_s, labelPhase);
    report.insert(u"windowActive"_s, window && window->isActive());
    report.insert(u"windowVisible"_s, window && window->isVisible());
}

bool IconPickerRun::click(const QString &objectName)
{
    return clickItem(window, find(objectName));
}

QQuickItem *IconPickerRun::find(const QString &objectName) const
{
    return findByName(window, objectName);
}

QString IconPickerRun::preview() const
{
    return picker ? picker->property("preview").toString() : QString();
}

void IconPickerRun::shot(const QString &name)
{
    saveShot(*this, name);
}

void IconPickerRun::labelStep()
{
    QQuickItem *search = find(u"instance-icon-search"_s);
    if (!search)
        return fail(u"Icon search missing"_s);
    switch (labelPhase) {
    case 0: {
        if (!clickItem(window, search))
            return fail(u"Icon search unreachable"_s);
        search->forceActiveFocus();
        for (const QChar character : u"amethyst"_s)
            tapKey(window, Qt::Key(character.toUpper().unicode()), {}, QString(character));
        labelPhase = 1;
        return;
    }
    case 1: {
        QQuickItem *entry = find(u"instance-icon-amethyst_block"_s);
        if (!entry)
            return;
        sendMouse(window, entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2)), Qt::NoButton, Qt::NoButton,
                  QEvent::MouseMove, 3000);
        labelPhase = 2;
        return;
    }
    case 2: {
        QQuickItem *text = find(u"shared-tooltip-text"_s);
        if (!text || !text->isVisible() || !text->parentItem() || text->parentItem()->opacity() < 0.99)
            return;
        if (text->property("text").toString() != "Block of Amethyst"_L1)
            return fail(u"Icon tooltip is not English"_s);
        shot(u"icon-label-en.png"_s);
        search->forceActiveFocus();
        tapKey(window, Qt::Key_A, Qt::ControlModifier);
        tapKey(window, Qt::Key_Backspace);
        labelPhase = 3;
        return;
    }
    default:
        return;
    }
}

void IconPickerRun::step()
{
    if (!flagOf(root, "settingsReady"))
        return;
    if (!qEnvironmentVariable("VYN_QT_CAPTURE_AUTO").isEmpty() && !flagOf(root, "captureDone"))
        return;
    switch (phase) {
    case 0: {
        focusWindowLocally(window);
        invokeFunction(root, "ensureInstanceEditor");
        editor = findInstanceEditor(root, window);
        if (!editor)
            return;
        const QVariant current = plainProperty(root, "current");
        if (variantToJson(current).value("id"_L1).toString().isEmpty())
            return;
        invokeFunction(editor, "edit", {current});
        phase = 1;
        return;
    }
    case 1:
        if (flagOf(editor, "presenting"))
            return;
        invokeFunction(editor, "showIcons");
        picker = findObject(root, window ? window->contentItem() : nullptr, u"instance-icon-picker"_s);
        if (!picker)
            return fail(u"Picker missing"_s);
        phase = 2;
        return;
    case 2: {
        if (flagOf(picker, "presenting"))
            return;
        if (englishLabels && labelPhase < 3)
            return labelStep();
        QQuickItem *scene = find(u"icon-scene-preview"_s);
        if (!scene || scene->property("status").toInt() != 1)
            return;
        if (!click(u"icon-scene-random"_s))
            return fail(u"Randomize not clickable"_s);
        scenePreview = preview();
        if (!scenePreview.startsWith(kPngDataPrefix))
            return fail(u"Randomize produced no PNG"_s);
        if (!click(u"icon-scene-customize"_s))
            return fail(u"Customize not clickable"_s);
        phase = 3;
        return;
    }
    case 3:
        if (click(u"icon-scene-palette"_s))
            phase = 31;
        return;
    case 31: {
        const QVariantList colours = plainProperty(picker, "imageColors").toList();
        if (colours.isEmpty())
            return fail(u"Cover palette is empty"_s);
        if (!click(u"icon-scene-palette-0"_s))
            return;
        const QString background = picker->property("backgroundColor").value<QColor>().name();
        if (background != colours.first().toString())
            return fail(u"Palette swatch did not update the scene colour"_s);
        scenePreview = preview();
        lightSide = picker->property("light").toString() == "right"_L1 ? u"left"_s : u"right"_s;
        if (!click(u"icon-scene-light-"_s + lightSide))
            return;
        lightPreview = preview();
        if (lightPreview == scenePreview)
            return fail(u"Light did not alter render"_s);
        if (!click(u"icon-scene-shadow"_s))
            return fail(u"Shadow not clickable"_s);
        shadowPreview = preview();
        if (shadowPreview == lightPreview)
            return fail(u"Shadow did not alter render"_s);
        phase = 4;
        return;
    }
    case 4: {
        shot(u"icon-picker.png"_s);
        if (!click(u"icon-scene-accept"_s))
            return fail(u"Accept not clickable"_s);
        acceptedDraft = variantToJson(editor ? editor->property("draft") : QVariant());
        const QJsonObject scene = acceptedDraft.value("iconScene"_L1).toObject();
        if (acceptedDraft.value("icon"_L1).toString() != shadowPreview || scene.value("shadow"_L1).toBool(true))
            return fail(u"Accepted draft differs from preview"_s);
        phase = 5;
        return;
    }
    case 5:
        if (flagOf(picker, "visible"))
            return;
        invokeFunction(editor, "save");
        phase = 6;
        return;
    case 6: {
        const QJsonObject stored = readInstanceFile(profile, acceptedDraft.value("id"_L1).toString());
        if (stored.isEmpty() || stored.value("icon"_L1).toString() != shadowPreview)
            return;
        if (stored.value("iconScene"_L1) != acceptedDraft.value("iconScene"_L1))
            return fail(u"Stored editable scene differs"_s);
        if (flagOf(editor, "visible"))
            return;
        invokeFunction(root, "ensureInstanceEditor");
        editor = findInstanceEditor(root, window);
        if (!editor)
            return;
        invokeFunction(editor, "edit", {stored.toVariantMap()});
        phase = 7;
        return;
    }
    case 7:
        if (flagOf(editor, "presenting"))
            return;
        invokeFunction(editor, "showIcons");
        picker = findObject(root, window ? window->contentItem() : nullptr, u"instance-icon-picker"_s);
        phase = 8;
        return;
    case 8:
        if (!picker || flagOf(picker, "presenting"))
            return;
        if (preview() != shadowPreview)
            return fail(u"Reopened preview differs from stored PNG"_s);
        if (picker->property("light").toString() != lightSide || flagOf(picker, "shadow"))
            return fail(u"Reopened controls lost settings"_s);
        shot(u"icon-picker-reopened.png"_s);
        if (!click(u"icon-scene-customize"_s))
            return fail(u"Reopened customize input unavailable"_s);
        phase = 82;
        return;
    case 82:
        if (!click(u"icon-scene-shadow"_s))
            return;
        if (!flagOf(picker, "shadow"))
            return fail(u"Reopened shadow did not change"_s);
        shot(u"icon-picker-cancel-preview.png"_s);
        phase = 83;
        return;
    case 83:
        if (click(u"icon-scene-cancel"_s))
            phase = 81;
        return;
    case 81: {
        if (flagOf(picker, "visible"))
            return;
        const QJsonObject draft = variantToJson(editor ? editor->property("draft") : QVariant());
        if (draft.value("icon"_L1).toString() != shadowPreview
            || draft.value("iconScene"_L1) != acceptedDraft.value("iconScene"_L1))
            return fail(u"Cancelled icon edit changed the accepted draft"_s);
        if (click(u"instance-editor-cancel"_s))
            phase = 9;
        return;
    }
    case 9: {
        if (flagOf(editor, "visible"))
            return;
        const QString id = acceptedDraft.value("id"_L1).toString();
        const QJsonObject stored = readInstanceFile(profile, id);
        const QJsonValue scene = acceptedDraft.value("iconScene"_L1);
        if (stored.isEmpty() || stored.value("iconScene"_L1) != scene)
            return fail(u"Cancelled editor changed saved artwork"_s);
        const QJsonValue source = scene.toObject().value("source"_L1);
        const bool shown = cardShowsScene(find(u"instance-slot-"_s + id),
                                          [&](const QJsonObject &shownScene) { return shownScene.value("source"_L1) == source; });
        shot(u"icon-card.png"_s);
        if (!shown)
            return fail(u"Composed card artwork is not full width"_s);
        return pass();
    }
    default:
        return;
    }
}

void checkIconPicker(const SelfCheckContext &context)
{
    if (qEnvironmentVariableIsSet("VYN_QT_TEST_CUSTOM_ICON"))
        return checkCustomIconPicker(context);
    auto run = std::make_shared<IconPickerRun>();
    run->englishLabels = qEnvironmentVariable("VYN_QT_TEST_ICON_LANGUAGE") == "en"_L1;
    StartOptions options;
    options.intervalMs = 120;
    options.resize = true;
    start(run, context, options);
}
