// The icon picker with a custom image of the check's own: upload, refusal of
// an invalid file, plain and composed saves, reopening, cancelling and the card.
#include "iconchecks.h"

#include "checkhelpers.h"
#include "profilefiles.h"
#include "selfchecktable.h"
#include "synthinput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {
const QString kIds[] = {
    u"Custom PNG is normalized and survives removal of its source file"_s,
    u"Invalid upload preserves the valid image and its editing source"_s,
    u"Core's actual save persists the plain custom PNG without a scene"_s,
    u"Custom palette, opposite light and shadow work after source removal"_s,
    u"Original action restores uploaded image pixels"_s,
    u"Core's actual save persists the composed custom PNG and its portable scene"_s,
    u"Reopened custom composition retains preview and editable controls"_s,
    u"Picker/editor cancellation preserves saved custom artwork"_s,
    u"Library uses full-width composed custom artwork"_s,
};

bool writeInvalidFixture(const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text("invalid PNG");
    return file.write(text) == text.size() && file.commit();
}
} // namespace

CustomIconRun::CustomIconRun()
{
    name = u"checkCustomIconPicker"_s;
    reportName = u"icon-picker.json"_s;
    ending = Ending::C;
    reportKeys = ReportPassed | ReportError | ReportPhase | ReportChecks | ReportBoundary;
    deadlineMs = 40000;
    deadlineText = u"Custom icon deadline at phase "_s;
    boundary = u"The run exercises the real custom-image validation and composition, the controls, "
               "the core's save, reopening and cancellation on fixture files owned by the check, the "
               "source PNG being a copy of the application's own logo image that is removed during "
               "the run; no operating-system file picker, clipboard, input or focus, owner profile or "
               "game is used; the editor may request public version metadata; no claim is made about "
               "perceived frame rate."_s;
}

QString CustomIconRun::deadlineMessage() const
{
    return phaseAppended(deadlineText, phase);
}

QString CustomIconRun::pickerText(const char *property) const
{
    return picker ? picker->property(property).toString() : QString();
}

bool CustomIconRun::pickerFlag(const char *property) const
{
    return flagOf(picker, property);
}

bool CustomIconRun::click(const QString &objectName)
{
    return scrollClickByName(window, objectName);
}

QQuickItem *CustomIconRun::find(const QString &objectName) const
{
    return findByName(window, objectName);
}

void CustomIconRun::shot(const QString &name)
{
    saveShot(*this, name);
}

bool CustomIconRun::openInstanceEditor(const QJsonObject &record)
{
    invokeFunction(root, "ensureInstanceEditor");
    editor = plainProperty(root, "instanceEditor").value<QObject *>();
    if (!editor)
        return false;
    return invokeFunction(editor, "edit", {record.toVariantMap()}).called;
}

bool CustomIconRun::importImage(const QString &path)
{
    return picker && invokeFunction(picker, "importImage", {path}).isTrue();
}

void CustomIconRun::editorOpened()
{
    if (!editor || !flagOf(editor, "opened") || flagOf(editor, "presenting"))
        return;
    invokeFunction(editor, "showIcons");
    picker = findObject(root, window ? window->contentItem() : nullptr, u"instance-icon-picker"_s);
    if (!picker)
        return fail(u"Icon picker unavailable"_s);
    ++phase;
}

void CustomIconRun::step()
{
    if (!flagOf(root, "captureDone"))
        return;
    if (phase == 1 || phase == 7 || phase == 14)
        return editorOpened();
    if (phase != 0 && phase != 6 && phase != 13 && phase != 17 && !picker)
        return;
    runPhase();
}

void CustomIconRun::runPhase()
{
    switch (phase) {
    case 0:
        focusWindowLocally(window);
        if (QFileInfo::exists(uploadPath) || QFileInfo::exists(invalidPath) || !QFile::copy(logoPath, uploadPath))
            return fail(u"Owned custom-image fixture unavailable"_s);
        instance = variantToJson(root->property("current"));
        if (!openInstanceEditor(instance))
            return fail(u"Instance editor unavailable"_s);
        phase = 1;
        return;
    case 2: {
        if (!pickerFlag("opened") || pickerFlag("presenting"))
            return;
        if (!importImage(uploadPath))
            return fail(u"Valid custom PNG rejected"_s);
        uploadedImage = pickerText("selectedImage");
        if (!uploadedImage.startsWith(kPngDataPrefix) || decodePngDataUrl(uploadedImage).isNull()
            || pickerText("sourceImage") != uploadedImage || pickerFlag("composed")
            || !variantToJson(picker->property("selectionScene")).isEmpty())
            return fail(u"Custom PNG was not retained as portable plain artwork"_s);
        if (!QFile::remove(uploadPath))
            return fail(u"Owned source removal failed"_s);
        if (!writeInvalidFixture(invalidPath))
            return fail(u"Invalid image fixture unavailable"_s);
        recordCheck(kIds[0]);
        phase = 3;
        return;
    }
    case 3:
        if (!sceneReady(window))
            return;
        shot(u"custom-icon-plain.png"_s);
        if (importImage(invalidPath) || pickerText("error").isEmpty() || pickerText("selectedImage") != uploadedImage
            || pickerText("sourceImage") != uploadedImage || pickerFlag("composed"))
            return fail(u"Invalid upload changed valid artwork or controls"_s);
        recordCheck(kIds[1]);
        phase = 4;
        return;
    case 4:
        shot(u"custom-icon-invalid.png"_s);
        if (!click(u"icon-scene-accept"_s))
            return fail(u"Plain icon accept unavailable"_s);
        instance = variantToJson(editor ? editor->property("draft") : QVariant());
        phase = 5;
        return;
    case 5:
    case 12:
        if (pickerFlag("visible"))
            return;
        invokeFunction(editor, "save");
        ++phase;
        return;
    case 6: {
        const QJsonObject stored = readInstanceFile(profile, instance.value("id"_L1).toString());
        if (stored.value("icon"_L1).toString() != uploadedImage || flagOf(editor, "visible"))
            return;
        if (stored.value("iconScene"_L1).isObject())
            return fail(u"Plain icon gained a composed scene"_s);
        recordCheck(kIds[2]);
        if (!openInstanceEditor(stored))
            return fail(u"Plain icon editor reopen failed"_s);
        phase = 7;
        return;
    }
    case 8:
        if (pickerFlag("presenting") || !sceneReady(window))
            return;
        if (pickerText("preview") != uploadedImage || pickerFlag("composed"))
            return fail(u"Reopened plain icon differs"_s);
        shot(u"custom-icon-plain-reopened.png"_s);
        if (!click(u"icon-scene-customize"_s))
            return fail(u"Custom icon controls unavailable"_s);
        phase = 9;
        return;
    case 9:
    case 151: {
        QQuickItem *container = find(u"icon-scene-customization"_s);
        QQuickItem *controls = find(u"icon-scene-controls"_s);
        if (!container || !controls || controls->implicitHeight() - container->height() > 0.1)
            return;
        if (phase == 9) {
            if (controls->opacity() < 0.999)
                return;
            if (!click(u"icon-scene-palette"_s))
                return fail(u"Custom image palette unavailable"_s);
            phase = 10;
            return;
        }
        if (!click(u"icon-scene-original"_s) || !click(u"icon-scene-cancel"_s))
            return fail(u"Custom preview cancellation unavailable"_s);
        phase = 16;
        return;
    }
    case 10: {
        if (plainProperty(picker, "imageColors").toList().isEmpty())
            return fail(u"Custom image palette empty"_s);
        if (!click(u"icon-scene-palette-0"_s) || !click(u"icon-scene-light-left"_s))
            return fail(u"Custom palette/light input unavailable"_s);
        const QString left = pickerText("preview");
        if (!click(u"icon-scene-light-right"_s))
            return fail(u"Right light input unavailable"_s);
        const QString right = pickerText("preview");
        if (left == right || !click(u"icon-scene-shadow"_s))
            return fail(u"Light or shadow did not alter custom render"_s);
        composedImage = pickerText("preview");
        if (composedImage == right || pickerFlag("shadow") || !pickerText("sourceImage").startsWith(kPngDataPrefix))
            return fail(u"Custom render retained the missing file or ignored shadow"_s);
        recordCheck(kIds[3]);
        phase = 11;
        return;
    }
    case 11:
    case 110:
    case 111:
    case 112: {
        if (phase == 11 && !sceneReady(window))
            return;
        if (backdrop && !backdropDone)
            return backdropStep();
        shot(u"custom-icon-composed.png"_s);
        if (!click(u"icon-scene-original"_s) || decodePngDataUrl(pickerText("preview")) != decodePngDataUrl(uploadedImage))
            return fail(u"Original action did not restore uploaded pixels"_s);
        recordCheck(kIds[4]);
        if (!click(u"icon-scene-palette-0"_s) || pickerText("preview") != composedImage || !click(u"icon-scene-accept"_s))
            return fail(u"Custom composition could not be restored and accepted"_s);
        instance = variantToJson(editor ? editor->property("draft") : QVariant());
        phase = 12;
        return;
    }
    case 13: {
        const QJsonObject stored = readInstanceFile(profile, instance.value("id"_L1).toString());
        if (stored.value("icon"_L1).toString() != composedImage || flagOf(editor, "visible"))
            return;
        if (stored.value("iconScene"_L1) != instance.value("iconScene"_L1))
            return fail(u"Saved custom composition lost its editable scene"_s);
        recordCheck(kIds[5]);
        if (!openInstanceEditor(stored))
            return fail(u"Composed editor reopen failed"_s);
        phase = 14;
        return;
    }
    case 15:
        if (pickerFlag("presenting") || !sceneReady(window))
            return;
        if (pickerText("preview") != composedImage || pickerText("light") != "right"_L1 || pickerFlag("shadow")
            || QJsonValue(variantToJson(picker->property("selectionScene"))) != instance.value("iconScene"_L1))
            return fail(u"Reopened custom scene or controls differ"_s);
        recordCheck(kIds[6]);
        shot(u"custom-icon-composed-reopened.png"_s);
        if (!click(u"icon-scene-customize"_s))
            return fail(u"Reopened customization unavailable"_s);
        phase = 151;
        return;
    case 16: {
        if (pickerFlag("visible"))
            return;
        const QJsonObject draft = variantToJson(editor ? editor->property("draft") : QVariant());
        if (draft.value("icon"_L1).toString() != composedImage || draft.value("iconScene"_L1) != instance.value("iconScene"_L1))
            return fail(u"Cancelled custom preview changed accepted draft"_s);
        if (!click(u"instance-editor-cancel"_s))
            return fail(u"Editor cancel unavailable"_s);
        phase = 17;
        return;
    }
    case 17: {
        if (editor && flagOf(editor, "visible"))
            return;
        const QString id = instance.value("id"_L1).toString();
        const QJsonObject stored = readInstanceFile(profile, id);
        const QJsonValue scene = instance.value("iconScene"_L1);
        if (stored.value("icon"_L1).toString() != composedImage || stored.value("iconScene"_L1) != scene)
            return fail(u"Cancelled editor changed stored custom scene"_s);
        QQuickItem *card = find(u"instance-slot-"_s + id);
        if (!card)
            return;
        const bool shown = cardShowsScene(card, [&](const QJsonObject &shownScene) { return QJsonValue(shownScene) == scene; });
        if (!shown)
            return;
        recordCheck(kIds[7]);
        recordCheck(kIds[8]);
        shot(u"custom-icon-card.png"_s);
        return pass();
    }
    default:
        return;
    }
}

void checkCustomIconPicker(const SelfCheckContext &context)
{
    const QString profile = context.profileDirectory;
    if (!QDir::isAbsolutePath(profile) || !QFileInfo::exists(profile + "/.design-fixture"_L1)) {
        exitLater(context.window, 2);
        return;
    }
    auto run = std::make_shared<CustomIconRun>();
    run->uploadPath = profile + "/custom-upload.png"_L1;
    run->invalidPath = profile + "/custom-invalid.png"_L1;
    run->logoPath = QCoreApplication::applicationDirPath() + "/assets/logo-mark.png"_L1;
    run->backdrop = qEnvironmentVariableIsSet("VYN_QT_TEST_BACKDROP");
    StartOptions options;
    options.intervalMs = 80;
    options.frames = true;
    start(run, context, options);
}
