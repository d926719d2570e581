#pragma once

#include "ownedrun.h"

#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSharedPointer>

#include <functional>

class QQuickItem;
class QQuickItemGrabResult;
class QQuickWindow;
struct SelfCheckContext;

// The instance editor's icon picker: the built-in catalogue (checkIconPicker)
// and a custom image of the check's own (checkCustomIconPicker), with the
// modal backdrop's diagnostics as an optional detour of the latter.

inline constexpr QLatin1StringView kPngDataPrefix("data:image/png;base64,");

// A PNG data address as a 32-bit ARGB image; null unless the text starts with
// the PNG data prefix and the rest is Base64 of a PNG.
QImage decodePngDataUrl(const QString &text);

// A property value as a JSON object: script values unwrapped, empty for no map.
QJsonObject variantToJson(const QVariant &value);

// "instances/<id>/instance.json" of the profile; empty when the id is no plain
// folder name, the path leaves the profile or the file cannot be read.
QJsonObject readInstanceFile(const QString &profile, const QString &id);

// "icon-scene-preview" loaded, fully faded in and at rest.
bool sceneReady(QQuickWindow *window);

// Whether the card or one of its items, breadth first, is visible, at least
// 1.25 times as wide as high and holds a scene that `matches` accepts.
bool cardShowsScene(QQuickItem *card, const std::function<bool(const QJsonObject &)> &matches);

// The last object below the root made from InstanceEditor.qml.
QObject *findInstanceEditor(QObject *root, QQuickWindow *window);

class CustomIconRun : public OwnedRun
{
public:
    CustomIconRun();
    void step() override;
    void undoFixtures() override;
    QString deadlineMessage() const override;

    QString uploadPath;
    QString invalidPath;
    QString logoPath; // the application's own logo, copied into the profile
    bool backdrop = false; // VYN_QT_TEST_BACKDROP

    quint64 frameMark = 0;
    bool grabReady = false;
    bool backdropDone = false;
    QSharedPointer<QQuickItemGrabResult> sourceGrab;
    QList<QPointer<QQuickItem>> effects;
    QPointer<QObject> editor;
    QPointer<QObject> picker;
    QString uploadedImage;
    QString composedImage;
    QJsonObject instance;

    // The detour through the backdrop's effect states; phases 11 and 110 to 112.
    void backdropStep();
    // Every effect the detour touched shown with its blur on.
    void restoreEffects();

private:
    void runPhase();
    void editorOpened();
    bool openInstanceEditor(const QJsonObject &record);
    bool importImage(const QString &path);
    bool click(const QString &objectName);
    QQuickItem *find(const QString &objectName) const;
    QString pickerText(const char *property) const;
    bool pickerFlag(const char *property) const;
    void shot(const QString &name);
    void writeDiagnostic();
};

class IconPickerRun : public OwnedRun
{
public:
    IconPickerRun();
    void step() override;
    void addReportFields(QJsonObject &report) const override;

    int labelPhase = 0;
    bool englishLabels = false; // VYN_QT_TEST_ICON_LANGUAGE is "en"
    QPointer<QObject> editor;
    QPointer<QObject> picker;
    QJsonObject acceptedDraft;
    QString scenePreview;
    QString lightPreview;
    QString shadowPreview;
    QString lightSide;

private:
    void labelStep();
    bool click(const QString &objectName);
    QQuickItem *find(const QString &objectName) const;
    QString preview() const;
    void shot(const QString &name);
};

// The entry of "--audit-icon-picker"; hands over to the custom image check
// when VYN_QT_TEST_CUSTOM_ICON is set.
void checkIconPicker(const SelfCheckContext &context);
void checkCustomIconPicker(const SelfCheckContext &context);
