#include "checkframe.h"

#include "bridge.h"
#include "checkreport.h"
#include "corerelay.h"
#include "selfchecktable.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

using namespace Qt::StringLiterals;

void CheckRun::onCoreResponse(int id, const QVariant &value, const QString &error)
{
    answers.answered(id, value, error);
}
void CheckRun::onCoreEvent(const QString &, const QVariant &) { }
void CheckRun::onCoreRequest(int id, const QString &command, const QString &action)
{
    answers.requested(id, command, action);
}
void CheckRun::addReportFields(QJsonObject &) const { }

void CheckRun::recordCheck(const QString &id)
{
    checks.append(id);
    if (!tag.isEmpty())
        qInfo().noquote() << tag << phase << ('"' + id + '"');
}

QString phaseAppended(const QString &text, int phase)
{
    return text + QString::number(phase);
}

QString phasePlaced(const QString &text, int phase)
{
    return text.arg(phase);
}

void exitLater(QObject *context, int code)
{
    QTimer::singleShot(0, context ? context : QCoreApplication::instance(), [code]() { QCoreApplication::exit(code); });
}

void tick(const std::shared_ptr<CheckRun> &run)
{
    tickAt(run, run->elapsed.elapsed());
}

void tickAt(const std::shared_ptr<CheckRun> &run, qint64 elapsedMs)
{
    if (run->finished)
        return;
    if (run->pastDeadline(elapsedMs)) {
        finish(run, false, run->deadlineMessage());
        return;
    }
    run->step();
}

namespace {
// The bridge: the one handed in, or the root's context property "core".
QObject *findBridge(const SelfCheckContext &context)
{
    if (context.bridge)
        return context.bridge;
    if (!context.root)
        return nullptr;
    QQmlContext *qml = qmlContext(context.root);
    if (!qml)
        return nullptr;
    return qml->contextProperty(u"core"_s).value<QObject *>();
}
} // namespace

QObject *beginWiring(const std::shared_ptr<CheckRun> &run, const SelfCheckContext &context)
{
    run->root = context.root;
    run->window = context.window;
    run->profile = context.profileDirectory;
    run->wiring = true;
    run->elapsed.start();
    return context.window ? static_cast<QObject *>(context.window) : context.root;
}

void start(const std::shared_ptr<CheckRun> &run, const SelfCheckContext &context, const StartOptions &options)
{
    QObject *owner = beginWiring(run, context);

    const bool wantsBridge = options.coreResponses || options.coreEvents || options.coreRequests;
    QObject *bridge = wantsBridge || options.observeCore ? findBridge(context) : nullptr;
    if (wantsBridge && !bridge) {
        finish(run, false, u"Core bridge unavailable"_s);
        run->wiring = false;
        return;
    }

    auto *timer = new QTimer(owner);
    timer->setInterval(options.intervalMs);
    run->timer = timer;
    if (options.resize && context.window)
        context.window->resize(1920, 1080);
    if (options.frames && context.window) {
        QObject::connect(context.window, &QQuickWindow::frameSwapped, context.window, [run]() { run->onFrame(); });
    }
    if (bridge) {
        // Connected by signature, so anything with the bridge's signals serves.
        auto *relay = new CoreRelay(run, owner);
        if (options.coreResponses || options.observeCore)
            QObject::connect(bridge, SIGNAL(response(int, QVariant, QString)), relay, SLOT(response(int, QVariant, QString)));
        if (options.coreEvents)
            QObject::connect(bridge, SIGNAL(event(QString, QVariant)), relay, SLOT(event(QString, QVariant)));
        if (options.coreRequests || options.observeCore)
            QObject::connect(bridge, SIGNAL(requested(int, QString, QString)), relay, SLOT(requested(int, QString, QString)));
    }
    QObject::connect(timer, &QTimer::timeout, owner, [run]() { tick(run); });
    timer->start();
    run->wiring = false;
}
