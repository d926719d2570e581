#pragma once

#include "bridge.h"
#include "bridgerecorder.h"
#include "windowcontroller.h"

#include <QJsonObject>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// A window controller on a real bridge to the scripted core, with its window.
// The core answers "__window_state" with the report itself, so the reports
// sent can be read back from the bridge's replies.
struct WindowFixture
{
    explicit WindowFixture(bool ready = true)
    {
        bridge = ready ? startFakeCore() : startFakeCore({{"VYN_FAKE_CORE_READY", "0"}});
        recorder = std::make_unique<BridgeRecorder>(bridge.get());
        // Until the process runs nothing reaches it.
        if (!QTest::qWaitFor([&] { return recorder->call(QStringLiteral("echo")).error.isEmpty(); }, 10000))
            qWarning("the scripted core does not answer");
        controller = std::make_unique<WindowController>(bridge.get());
        window = std::make_unique<QQuickWindow>();
        window->resize(800, 600);
    }
    ~WindowFixture()
    {
        controller.reset();
        window.reset();
        bridge.reset();
    }

    bool showAndAttach()
    {
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        controller->attachWindow(window.get(), false);
        return true;
    }

    // Makes the core push an event; returns once the bridge has passed it on.
    void push(const QString &name, const QJsonValue &payload = QJsonValue::Undefined)
    {
        QJsonObject args{{QStringLiteral("event"), name}};
        if (!payload.isUndefined())
            args.insert(QStringLiteral("payload"), payload);
        recorder->call(QStringLiteral("push"), args);
    }
    void pushWindow(const QString &action) { push(QStringLiteral("__window"), QJsonObject{{QStringLiteral("action"), action}}); }

    // The window-state reports the core has received so far, oldest first.
    QList<QVariantMap> reports()
    {
        // The core answers in order: once this is answered, every earlier report is too.
        recorder->call(QStringLiteral("echo"));
        QList<QVariantMap> found;
        for (const BridgeRecorder::Reply &reply : recorder->replies) {
            const QVariantMap value = reply.value.toMap();
            if (value.contains(QStringLiteral("revision")))
                found.append(value);
        }
        return found;
    }

    std::unique_ptr<Bridge> bridge;
    std::unique_ptr<BridgeRecorder> recorder;
    std::unique_ptr<WindowController> controller;
    std::unique_ptr<QQuickWindow> window;
};
