#pragma once

#include <QLatin1StringView>
#include <QString>

#include <span>

class Bridge;
class QObject;
class QQmlEngine;
class QQuickWindow;
class WindowController;

// Everything a runner may be handed. The start-up routine fills in what the
// selected option's runner takes; the rest stays empty.
struct SelfCheckContext
{
    QObject *root = nullptr;
    QQuickWindow *window = nullptr; // none when the root object is not a window
    QQmlEngine *engine = nullptr;
    Bridge *bridge = nullptr;
    WindowController *windowController = nullptr;
    QString profileDirectory;
    QString reportPath;    // the keyboard checks write here
    QString serverAddress; // VYN_QT_TEST_SERVER, for the server import
    bool installRecommendation = false;
};

// Starts one check: arranges its work on the event loop and returns at once;
// the check later ends the loop with its exit code.
using SelfCheckRunner = void (*)(const SelfCheckContext &context);

struct SelfCheckEntry
{
    QLatin1StringView option;
    SelfCheckRunner run; // null while the runner is not built
    // Changes the profile beyond its report and screenshots: needs a disposable
    // profile (see selfcheckselection.h).
    bool writesProfile = true;
};

// Every self-check option with its runner.
std::span<const SelfCheckEntry> selfCheckRunners();

// The runner of an option; null when the option has none (yet).
SelfCheckRunner findSelfCheckRunner(QStringView option);

// Whether the option's check changes the profile; true for an unknown option.
bool selfCheckWritesProfile(QStringView option);
