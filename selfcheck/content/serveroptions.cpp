#include "contentchecks.h"

#include "checkhelpers.h"
#include "contentrun.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// The panel under test with an authored server and one backup, drawn over the window.
constexpr auto kInlineQml = "import QtQuick\nimport VynLauncher 1.0\nRectangle{property var appStore;width:1920;height:1080;"
                            "z:9000;color:UiTheme.base\n ServerOptions{objectName:\"options-under-test\";x:200;y:100;"
                            "width:760;store:parent.appStore;server:({id:\"fixture\",instance:{memory:4},settings:{port:"
                            "25565}});backups:[{id:\"backup\",createdAt:100,bytes:1048576}]}\n}";

const QStringList kNumericKeys = {u"port"_s, u"memory"_s, u"maxPlayers"_s, u"viewDistance"_s};

class ServerOptionsRun : public ContentRun
{
public:
    QQmlEngine *engine = nullptr;
    QPointer<QQuickItem> container;
    QPointer<QObject> panel;
    QPointer<QObject> body;
    QPointer<QObject> retainedBody;
    QJsonArray rows;
    QJsonArray fields;
    bool popupGone = false;

    void step() override;
    void addReportFields(QJsonObject &report) const override
    {
        report.insert(u"rows"_s, rows);
        report.insert(u"fields"_s, fields);
    }

private:
    void create();
    QQuickItem *findItemBelow(const QString &name) const;
    QQuickItem *bodyItem() const { return body ? body->property("item").value<QQuickItem *>() : nullptr; }
    void measureLayout();
};

// Depth-first with a stack of its own: deep panels do not grow the call stack.
QQuickItem *ServerOptionsRun::findItemBelow(const QString &name) const
{
    if (!container)
        return nullptr;
    QList<QQuickItem *> stack{container.data()};
    while (!stack.isEmpty()) {
        QQuickItem *item = stack.takeLast();
        if (item->objectName() == name)
            return item;
        const QList<QQuickItem *> children = item->childItems();
        for (QQuickItem *child : children)
            stack.append(child);
    }
    return nullptr;
}

void ServerOptionsRun::create()
{
    QQmlComponent component(engine);
    component.setData(QByteArray(kInlineQml), QUrl());
    QObject *object = component.createWithInitialProperties({{u"appStore"_s, QVariant::fromValue<QObject *>(root.data())}},
                                                            engine->rootContext());
    if (!object)
        return end(component.errorString());
    object->setParent(root);
    container = qobject_cast<QQuickItem *>(object);
    if (container)
        container->setParentItem(window->contentItem());
    panel = object->findChild<QObject *>(u"options-under-test"_s);
    body = object->findChild<QObject *>(u"server-options-body"_s);
    if (!container || !panel || !body)
        end(u"Options controls missing"_s);
}

void ServerOptionsRun::measureLayout()
{
    QQuickItem *previous = nullptr;
    for (const QString &key : kNumericKeys) {
        QQuickItem *field = findItemBelow("server-field-"_L1 + key);
        if (!field)
            return end(u"Server field missing"_s);
        const QPointF corner = field->mapToScene({0, 0});
        if (previous) {
            const QPointF before = previous->mapToScene({0, 0});
            if (std::abs(corner.y() - before.y()) > 1 || std::abs(field->width() - previous->width()) > 1
                || corner.x() < before.x() + previous->width())
                return end(u"Numeric fields are not four equal aligned columns"_s);
        }
        fields.append(QJsonObject{{u"key"_s, key}, {u"x"_s, corner.x()}, {u"y"_s, corner.y()}, {u"width"_s, field->width()}});
        previous = field;
    }
    QQuickItem *choice = findItemBelow(u"server-difficulty-choice"_s);
    const bool centred = choice && choice->parentItem()
        && std::abs(choice->x() + choice->width() / 2 - choice->parentItem()->width() / 2) <= 1;
    if (!choice || choice->implicitWidth() < 100 || !centred || !invokeFunction(choice, "openMenu").called)
        return end(u"Compact choice did not open"_s);
    phase = 2;
}

void ServerOptionsRun::step()
{
    if (!root || !window)
        return end(u"Server options window missing"_s);
    if (!root->property("settingsReady").toBool())
        return;
    if (!container) {
        create();
        return;
    }
    if (!panel || !body)
        return end(u"Options controls missing"_s);
    if (!panel->property("settled").toBool())
        return;
    if (phase == 4 && retainedBody)
        return;

    const bool active = body->property("active").toBool();
    QQuickItem *item = bodyItem();
    rows.append(QJsonObject{{u"phase"_s, phase},
                            {u"active"_s, active},
                            {u"hasBody"_s, item != nullptr},
                            {u"objects"_s, int(container->findChildren<QObject *>().size())}});
    QQuickItem *choice = findItemBelow(u"server-difficulty-choice"_s);
    QObject *popup = choice ? choice->findChild<QObject *>(u"choice-popup"_s) : nullptr;

    switch (phase) {
    case 0:
        if (active || item)
            return end(u"Collapsed controls were constructed"_s);
        panel->setProperty("expanded", true);
        phase = 1;
        return;
    case 1:
        if (!active || !item)
            return end(u"Expanded controls missing"_s);
        measureLayout();
        return;
    case 2:
        if (!popup || !popup->property("opened").toBool())
            return;
        tapKey(window, Qt::Key_Down);
        tapKey(window, Qt::Key_Return);
        phase = 3;
        return;
    case 3:
        if (popup && popup->property("visible").toBool())
            return;
        // One more tick: the focus hand-back queued behind the closing has run.
        if (!popupGone) {
            popupGone = true;
            return;
        }
        if (!choice || choice->property("value").toString() != "hard"_L1 || !choice->hasActiveFocus())
            return end(u"Compact choice keyboard or focus failed"_s);
        invokeFunction(panel, "field", {u"port"_s, 25567});
        panel->setProperty("restoreId", u"backup"_s);
        retainedBody = item;
        panel->setProperty("expanded", false);
        phase = 4;
        return;
    case 4:
        if (active || item)
            return end(u"Collapsed controls retained"_s);
        panel->setProperty("expanded", true);
        phase = 5;
        return;
    case 5: {
        if (!active || !item)
            return end(u"Controls did not return"_s);
        QQuickItem *port = findItemBelow(u"server-field-port"_s);
        const bool kept = port && port->property("text").toString() == "25567"_L1 && choice
            && choice->property("value").toString() == "hard"_L1 && panel->property("restoreId").toString() == "backup"_L1;
        return end(kept ? QString() : u"Draft or restore selection was lost"_s);
    }
    default:
        return;
    }
}
} // namespace

void checkServerOptions(const SelfCheckContext &context)
{
    auto run = std::make_shared<ServerOptionsRun>();
    run->name = u"checkServerOptions"_s;
    const int interval = run->declare(u"--audit-server-options");
    run->ending = Ending::C;
    run->reportKeys = ReportPassed | ReportError | ReportBoundary;
    run->deadlineText = u"Server options deadline"_s;
    run->boundary = u"Authored server options in the native full-HD window, covering lazy controls, "
                    "completion of the collapse and a retained draft and restore selection; no "
                    "server process, no change to backups and no physical input are involved."_s;
    run->engine = context.engine;
    start(run, context, {.intervalMs = interval, .resize = true});
}
