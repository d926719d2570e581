#include "contentchecks.h"

#include "checkhelpers.h"
#include "contentrun.h"
#include "profilefiles.h"
#include "synthinput.h"

#include <QFile>
#include <QJsonDocument>
#include <QLocale>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// Stands in for the core behind the picker's requests: answers only the one
// request the fixture describes, always a turn later, and fails everything
// else, so nothing reaches the core or a provider.
constexpr auto kFixtureRouter = R"(import QtQuick
import VynLauncher
RequestRouter {
    id: router
    property var fixture: ({})
    translations: null
    bridge: QtObject {
        id: bridge
        property int sent: 0
        signal response(var id, var value, var failure)
        signal event(string name, var payload)
        function invoke(command, args) {
            sent += 1
            const id = sent
            const file = router.fixture && router.fixture.file ? router.fixture.file : {}
            const instance = router.fixture && router.fixture.instance ? router.fixture.instance : {}
            const asked = command === "minecraft" && args ? args.args : null
            const known = !!asked && args.action === "project_versions" && asked.projectId === file.projectId
                && asked.gameVersion === instance.gameVersion && asked.loader === instance.loader && asked.kind === "mod"
            const versions = known ? router.fixture.versions : null
            Qt.callLater(function () {
                bridge.response(id, versions, known ? "" : "Unexpected version request")
            })
            return id
        }
    }
}
)";

// The walk from the choice's parent to the root, for a layering failure.
constexpr auto kAncestry = R"((function () {
    const rows = []
    for (let item = parent; item; item = item.parent)
        rows.push({ name: item.objectName, z: item.z, type: String(item) })
    return JSON.stringify(rows)
})())";

class ModVersionRun : public ContentRun
{
public:
    bool started = false;
    QPointer<QObject> picker;
    QPointer<QTimer> poll;
    QJsonArray states;

    void step() override;
    void addReportFields(QJsonObject &report) const override { report.insert(u"states"_s, states); }

private:
    bool capture(const QString &state);
    void openOptions();
    void pollOptions();
    QObject *choice() const { return picker ? picker->findChild<QObject *>(u"mod-version-choice"_s) : nullptr; }
};

bool ModVersionRun::capture(const QString &state)
{
    if (finished)
        return false;
    QJsonObject record{{u"state"_s, state}};
    for (const char *key : {"x", "y", "width", "height"})
        record.insert(QLatin1StringView(key), QJsonValue::fromVariant(plainProperty(picker, key)));
    if (!saveCaptureState(*this, state, record, states)) {
        end(u"Cannot save mod-version screenshot"_s);
        return false;
    }
    return true;
}

void ModVersionRun::step()
{
    if (started || !root || root->property("captureDone").toBool() != true)
        return;
    started = true;
    if (timer)
        timer->stop();

    QFile file(profileFile(profile, {u"fixture.json"_s}));
    if (!file.open(QIODevice::ReadOnly))
        return end(u"Missing version fixture"_s);
    const QJsonObject fixture = QJsonDocument::fromJson(file.readAll()).object();
    if (!fixture.value("instance"_L1).isObject() || !fixture.value("file"_L1).isObject()
        || fixture.value("versions"_L1).toArray().isEmpty())
        return end(u"Invalid version fixture"_s);

    invokeFunction(root, "ensureModVersionPicker");
    picker = root->findChild<QObject *>(u"mod-version-picker"_s);
    if (!picker)
        return end(u"Mod-version dialog missing"_s);

    QQmlContext *context = qmlContext(root);
    QQmlComponent component(context ? context->engine() : nullptr);
    if (context)
        component.setData(QByteArray(kFixtureRouter), QUrl());
    QObject *router = context ? component.create(context) : nullptr;
    if (!router)
        return end(component.errorString());
    router->setParent(root);
    // The fixture reaches the router as a value, never as script text.
    router->setProperty("fixture", fixture.toVariantMap());
    QObject *scope = picker->property("requests").value<QObject *>();
    if (!scope || !QQmlProperty::write(scope, u"router"_s, QVariant::fromValue(router)))
        return end(u"Cannot route the mod-version requests"_s);

    const QVariantList arguments{fixture.value("instance"_L1).toObject().toVariantMap(),
                                 fixture.value("file"_L1).toObject().toVariantMap()};
    if (!invokeFunction(picker, "show", arguments).called)
        return end(u"Cannot show mod-version dialog"_s);
    std::weak_ptr<ContentRun> self = weak_from_this();
    QTimer::singleShot(600, window, [self]() {
        if (auto run = std::static_pointer_cast<ModVersionRun>(self.lock()))
            run->openOptions();
    });
}

void ModVersionRun::openOptions()
{
    if (finished)
        return;
    if (!picker || picker->property("loading").toBool() || !picker->property("error").toString().isEmpty())
        return end(u"Version metadata did not load"_s);
    if (!capture(u"selected"_s))
        return;
    QObject *trigger = choice();
    if (!trigger || !invokeFunction(trigger, "openMenu").called)
        return end(u"Cannot open version options"_s);
    poll = new QTimer(window);
    poll->setInterval(25);
    std::weak_ptr<ContentRun> self = weak_from_this();
    QObject::connect(poll, &QTimer::timeout, window, [self]() {
        if (auto run = std::static_pointer_cast<ModVersionRun>(self.lock()))
            run->pollOptions();
    });
    poll->start();
}

void ModVersionRun::pollOptions()
{
    if (finished) {
        if (poll)
            poll->stop();
        return;
    }
    QObject *trigger = choice();
    QObject *popup = trigger ? trigger->findChild<QObject *>(u"choice-popup"_s) : nullptr;
    if (popup && popup->property("opened").toBool() != true)
        return;
    if (poll)
        poll->stop();

    const double dialogZ = plainProperty(picker, "z").toDouble();
    const double popupZ = popup ? popup->property("z").toDouble() : -1;
    if (!popup || !(popupZ > dialogZ)) {
        QString ancestry;
        if (trigger && qmlContext(trigger)) {
            QQmlExpression expression(qmlContext(trigger), trigger, QString::fromLatin1(kAncestry));
            ancestry = expression.evaluate().toString();
        }
        const double layer = plainProperty(trigger, "overlayLayer").toDouble();
        return end(u"Version options layer %1, owning dialog %2, trigger layer %3; ancestry %4"_s.arg(
            shortestNumber(popupZ), shortestNumber(dialogZ), shortestNumber(layer), ancestry));
    }
    if (!capture(u"options"_s))
        return;
    auto *list = trigger->findChild<QQuickItem *>(u"choice-list"_s);
    auto *more = trigger->findChild<QQuickItem *>(u"choice-scroll-down"_s);
    if (!list || !more || !more->isVisible())
        return end(u"Long version list has no scroll affordance"_s);
    // From the top, whichever row the list opened on.
    list->setProperty("contentY", list->property("originY"));
    const double start = list->property("contentY").toDouble();
    if (!invokeFunction(popup, "scroll", {1}).called || !(list->property("contentY").toDouble() > start))
        return end(u"Version list does not scroll down"_s);
    if (!invokeFunction(popup, "scroll", {-1}).called || std::abs(list->property("contentY").toDouble() - start) > 0.1)
        return end(u"Version list does not scroll back"_s);
    end(QString());
}
} // namespace

void captureModVersion(const SelfCheckContext &context)
{
    auto run = std::make_shared<ModVersionRun>();
    run->name = u"captureModVersion"_s;
    const int interval = run->declare(u"--capture-mod-version");
    run->ending = Ending::A;
    run->reportKeys = ReportPassed | ReportError | ReportBoundary;
    run->boundary = u"Covers the native window with the canonical preview metadata of an authored "
                    "fixture; no accounts, provider calls or file changes are involved."_s;
    const qint64 bound = run->deadlineMs;
    // The step runs once; the whole run is bounded by a single shot instead.
    run->deadlineMs = 0;
    start(run, context, {.intervalMs = interval});
    QTimer::singleShot(bound, context.window, [run]() { run->end(u"Mod-version capture timeout"_s); });
}
