#include "assistantchecks.h"

#include "checkhelpers.h"
#include "content/contentrun.h"
#include "synthinput.h"

#include <QQuickItem>

using namespace Qt::StringLiterals;

namespace {
class ServerImportRun : public ContentRun
{
public:
    QString serverAddress;
    QPointer<QObject> assistant;
    QPointer<QQuickItem> addressField;
    QVariantMap report;
    QString createdId;

    void step() override;
    QString deadlineMessage() const override { return phaseAppended(deadlineText, phase); }
    void addReportFields(QJsonObject &report) const override
    {
        report.insert(u"instanceId"_s, createdId);
        report.insert(u"report"_s, QJsonObject::fromVariantMap(this->report));
    }

private:
    bool busy() const { return (assistant && assistant->property("busy").toBool()) || root->property("busy").toBool(); }
    QQuickItem *below(const QString &name) const { return assistant ? assistant->findChild<QQuickItem *>(name) : nullptr; }
    // The address field; the server report shows the address under the same name.
    QQuickItem *field() const
    {
        if (!assistant)
            return nullptr;
        const QList<QQuickItem *> found = assistant->findChildren<QQuickItem *>(u"ai-server-address"_s);
        for (QQuickItem *item : found) {
            if (item->metaObject()->indexOfProperty("placeholderText") >= 0)
                return item;
        }
        return found.value(0);
    }
    bool click(QQuickItem *item) { return item && clickItem(window, item); }
};

void ServerImportRun::step()
{
    if (!root)
        return end(u"Assistant missing"_s);
    switch (phase) {
    case 0:
        if (!root->property("captureDone").toBool())
            return;
        // The assistant is made on first use.
        invokeFunction(root, "ensureAssistant");
        assistant = findObjectBelow(root, window, u"ai-assistant"_s);
        if (!assistant)
            return end(u"Assistant missing"_s);
        if (!invokeFunction(assistant, "show", {plainProperty(root, "current"), u"server"_s}).called)
            return end(u"Cannot open server import"_s);
        phase = 1;
        return;
    case 1:
        if (!assistant || !assistant->property("settled").toBool())
            return;
        addressField = field();
        if (!click(addressField))
            return end(u"Address field unreachable"_s);
        sendText(window, u"invalid address"_s);
        phase = 2;
        if (!click(below(u"ai-server-inspect"_s)))
            return end(u"Inspect button unreachable"_s);
        return;
    case 2:
        if (busy())
            return;
        if (assistant->property("actionError").toString().isEmpty())
            return end(u"Invalid address did not report an error"_s);
        if (!click(addressField))
            return end(u"Retry field unreachable"_s);
        sendSelectAll(window);
        sendText(window, serverAddress);
        phase = 3;
        if (!click(below(u"ai-server-inspect"_s)))
            return end(u"Retry inspect unreachable"_s);
        return;
    case 3:
        if (busy())
            return;
        report = plainProperty(assistant, "report").toMap();
        if (report.isEmpty())
            return end(u"Server report missing: "_s + assistant->property("actionError").toString());
        if (report.value(u"address"_s).toString() != serverAddress || report.value(u"loader"_s).toString() != "forge"_L1
            || assistant->property("version").toString() != "1.20.1"_L1 || assistant->property("loader").toString() != "forge"_L1)
            return end(u"Detected server target mismatch"_s);
        phase = 4;
        return;
    case 4:
        if (!assistant->property("settled").toBool())
            return;
        saveShot(*this, u"qt-server-report.png"_s);
        if (!click(below(u"ai-apply-plan"_s)))
            return end(u"Create instance action unreachable"_s);
        phase = 5;
        return;
    case 5: {
        if (root->property("busy").toBool() || (assistant && assistant->property("visible").toBool()))
            return;
        const QVariantMap current = plainProperty(root, "current").toMap();
        if (current.value(u"name"_s).toString() != serverAddress)
            return;
        if (current.value(u"gameVersion"_s).toString() != "1.20.1"_L1 || current.value(u"loader"_s).toString() != "forge"_L1)
            return end(u"Created instance target mismatch"_s);
        createdId = current.value(u"id"_s).toString();
        phase = 6;
        saveShot(*this, u"qt-server-created.png"_s);
        return end(QString());
    }
    default:
        return;
    }
}
} // namespace

void checkServerImport(const SelfCheckContext &context)
{
    auto run = std::make_shared<ServerImportRun>();
    run->name = u"checkServerImport"_s;
    run->serverAddress = context.serverAddress;
    const int interval = run->declare(u"--check-server-import");
    run->ending = Ending::B;
    run->reportKeys = ReportPassed | ReportError | ReportPhase | ReportElapsed | ReportBoundary;
    run->deadlineText = u"Server import timeout at phase "_s;
    run->boundary = u"Real keyboard and mouse event delivery to the window, the core's server "
                    "status inspection and instance creation against a local game-protocol "
                    "fixture; no AI, no operating-system input and no game process are involved."_s;
    if (context.window)
        focusWindowLocally(context.window);
    start(run, context, {.intervalMs = interval});
}
