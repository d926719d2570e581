#include "contentchecks.h"

#include "checkhelpers.h"
#include "contentrun.h"
#include "synthinput.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace {
const QString kPickerUrl = u"qrc:/qt/qml/VynLauncher/qml/VersionPicker.qml"_s;
constexpr int kFramesPerPhase = 3;

QVariantList authoredVersions()
{
    QVariantList rows;
    const std::pair<const char *, const char *> versions[] = {
        {"26w03a", "snapshot"}, {"26w02a", "snapshot"}, {"26w01a", "snapshot"}, {"1.21.1", "release"}, {"1.21", "release"},
    };
    for (const auto &[id, type] : versions)
        rows.append(QVariantMap{{u"id"_s, QString::fromLatin1(id)}, {u"type"_s, QString::fromLatin1(type)}});
    return rows;
}

class VersionPickerRun : public ContentRun
{
public:
    QQmlEngine *engine = nullptr;
    QPointer<QQuickItem> picker;
    bool popupGone = false;

    void nextPhase(int next)
    {
        phase = next;
        frames = 0;
    }

    void addReportFields(QJsonObject &report) const override { report.insert(u"phases"_s, phase); }

    void step() override;

private:
    bool create();
};

bool VersionPickerRun::create()
{
    QQmlComponent component(engine, QUrl(kPickerUrl));
    QObject *object = component.create(engine->rootContext());
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        delete object;
        end(component.errorString());
        return false;
    }
    picker = item;
    item->setParent(root);
    item->setParentItem(window->contentItem());
    item->setZ(9000);
    item->setPosition({650, 220});
    item->setSize({520, 48});
    item->setProperty("value", u"26w02a"_s);
    item->setProperty("versions", authoredVersions());
    frames = 0;
    return true;
}

void VersionPickerRun::step()
{
    if (!root || !window)
        return end(u"Version picker window missing"_s);
    if (!root->property("settingsReady").toBool())
        return;
    if (!picker) {
        create();
        return;
    }
    if (phase == 0) {
        if (!clickItem(window, picker))
            return end(u"Cannot click picker"_s);
        nextPhase(1);
        return;
    }
    // Each verification looks at a rendered state.
    if (frames < kFramesPerPhase) {
        window->update();
        return;
    }
    QObject *popup = picker->findChild<QObject *>(u"version-popup"_s);
    QObject *list = picker->findChild<QObject *>(u"version-list"_s);
    QObject *search = picker->findChild<QObject *>(u"version-search"_s);
    if (!popup || !list || !search)
        return end(u"Picker controls missing"_s);
    const int current = list->property("currentIndex").toInt();
    const int count = list->property("count").toInt();

    switch (phase) {
    case 1: {
        if (!popup->property("opened").toBool())
            return;
        const QString category = popup->property("category").toString();
        if (category != "snapshot"_L1 || current != 1)
            return end(u"Selected snapshot was not retained: category=%1 index=%2 count=%3 value=%4"_s.arg(category)
                           .arg(current)
                           .arg(count)
                           .arg(picker->property("value").toString()));
        if (!saveShot(*this, u"version-picker-selected.png"_s))
            return end(u"Capture failed"_s);
        search->setProperty("text", u"missing-version"_s);
        nextPhase(2);
        return;
    }
    case 2:
        if (count != 0 || current != -1)
            return end(u"Empty search kept a selection"_s);
        if (!saveShot(*this, u"version-picker-empty.png"_s))
            return end(u"Capture failed"_s);
        search->setProperty("text", QString());
        nextPhase(3);
        return;
    case 3:
        if (current != 1)
            return end(u"Clearing search lost selected version"_s);
        pressEscape(window);
        nextPhase(4);
        return;
    case 4:
        if (popup->property("visible").toBool())
            return;
        // One more tick: the focus hand-back queued behind the closing has run.
        if (!popupGone) {
            popupGone = true;
            return;
        }
        end(picker->hasActiveFocus() ? QString() : u"Dismissal focus lost"_s);
        return;
    default:
        return;
    }
}
} // namespace

void checkVersionPicker(const SelfCheckContext &context)
{
    auto run = std::make_shared<VersionPickerRun>();
    run->name = u"checkVersionPicker"_s;
    const int interval = run->declare(u"--audit-version-picker");
    run->ending = Ending::C;
    run->reportKeys = ReportPassed | ReportError | ReportBoundary;
    run->deadlineText = u"Version picker deadline"_s;
    run->boundary = u"Covers the embedded game-version picker on an isolated native full-HD surface "
                    "with authored versions and delivered pointer and key events; no network, "
                    "authentication, installation or operating-system input is involved."_s;
    run->engine = context.engine;
    start(run, context, {.intervalMs = interval, .resize = true, .frames = true});
}
