#include "startup.h"

#include "crashreport.h"

#include "appicon.h"
#include "audiofeedback.h"
#include "bridge.h"
#include "comparisondriver.h"
#include "fonts.h"
#include "glyphs.h"
#include "i18nlocale.h"
#include "instanceserver.h"
#include "logfile.h"
#include "motionpreferences.h"
#include "nativetypes.h"
#include "packagingaudit.h"
#include "renderbench.h"
#include "rendercomparison.h"
#include "rendererchoice.h"
#include "selfcheckselection.h"
#include "selfchecktable.h"
#include "startreport.h"
#include "traymenu.h"
#include "uimemory.h"
#include "windowcontroller.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QIcon>
#include <QMenu>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QThread>
#include <QTimer>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

bool themeArgumentsValid(const QStringList &arguments)
{
    const qsizetype themeUrl = arguments.indexOf("--theme-url"_L1, 1);
    if (themeUrl >= 0) {
        if (themeUrl != 1 || arguments.size() > 3)
            return false;
        return arguments.size() < 3 || isThemeLink(arguments.at(2));
    }
    if (arguments.size() >= 2 && arguments.at(1).startsWith("vyn-launcher:"_L1))
        return arguments.size() == 2 && isThemeLink(arguments.at(1));
    return true;
}

QString firstThemeLink(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (isThemeLink(argument))
            return argument;
    }
    return {};
}

namespace {
bool isAbsoluteValue(const char *name)
{
    const QString value = envValue(name);
    return !value.isEmpty() && QDir::isAbsolutePath(value);
}

QFont applicationFont()
{
    QFont font(u"Onest"_s);
    font.setPixelSize(16);
    font.setWeight(QFont::Medium);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferQuality | QFont::PreferAntialias));
    return font;
}
} // namespace

int runLauncher(int &argc, char **argv)
{
    // Handed to the renderer benchmark, which measures from the very start.
    QElapsedTimer startClock;
    startClock.start();
    qputenv("QSG_DISTANCEFIELD_ANTIALIASING", "gray");
    bool checkingUi = false;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--check-ui") == 0)
            checkingUi = true;
    }
    if (qEnvironmentVariableIsSet("VYN_QT_LOG"))
        qInstallMessageHandler(fileMessageHandler);
    installCrashReport();

    // Every local below is released in reverse order on any return: the tray
    // first, the application object last.
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"VYN Launcher"_s);
    QApplication::setOrganizationName(u"VYN"_s);
    QApplication::setWindowIcon(iconFromIco(u":/brand/assets/app-icon.ico"_s));

    // Checking: no window, no host object; every failure ends with 2, silently.
    const QStringList arguments = QCoreApplication::arguments();
    if (!themeArgumentsValid(arguments))
        return 2;
    const QStringList options = arguments.mid(1);
    const qsizetype profileIndex = arguments.indexOf("--profile"_L1, 1);
    const bool profileGiven = profileIndex >= 0;
    const bool compareRenderer = options.contains("--compare-renderer"_L1);
    const bool captureOffdesktop = envEquals("VYN_QT_CAPTURE_OFFDESKTOP", "1"_L1);

    if (captureOffdesktop
        && !(profileGiven && envIsSet("VYN_LAUNCHER_TEST") && (compareRenderer || !envValue("VYN_QT_CAPTURE_AUTO").isEmpty())
             && envEquals("VYN_QT_CAPTURE_VIEWPORT", "1920x1080"_L1) && isAbsoluteValue("VYN_QT_CAPTURE_DIR")))
        return 2;

    // The user's own home, before a profile takes its place.
    const QString defaultHome = launcherHome();
    QString profileDirectory;
    if (profileGiven) {
        if (profileIndex + 1 >= arguments.size() || !QDir::isAbsolutePath(arguments.at(profileIndex + 1)))
            return 2;
        profileDirectory = arguments.at(profileIndex + 1);
        // From here on the whole run, the core's included, lives in the profile.
        qputenv("VYN_QT_HOME", profileDirectory.toUtf8());
    }

    if ((options.contains("--run-render-comparison"_L1) || options.contains("--show-render-comparison"_L1))
        && !(profileGiven && envIsSet("VYN_LAUNCHER_TEST")))
        return 2;
    if (compareRenderer && !(profileGiven && envIsSet("VYN_LAUNCHER_TEST") && isAbsoluteValue("VYN_QT_RENDER_REPORT")))
        return 2;

    auto instanceServer = std::make_unique<InstanceServer>();
    const QString initialThemeLink = firstThemeLink(arguments);
    // A packaging audit may run beside a running front end: it takes no lock.
    if (!checkingUi) {
        switch (claimSingleInstance(*instanceServer, initialThemeLink)) {
        case 0:
            break;
        case 1:
            return 0;
        default:
            return 2;
        }
    }

    applyRendererSettings(launcherHome(), compareRenderer);

    const std::optional<SelfCheckSelection> selection = selectSelfChecks(options, profileDirectory, profileGiven);
    if (!selection)
        return 2;
    if (const QString missing = firstMissingRunner(*selection); !missing.isEmpty()) {
        qCritical().noquote() << "Self-check runner not built:" << missing;
        return 2;
    }
    if (const QString unsafe = firstUnsafeProfileWriter(*selection, profileDirectory, defaultHome); !unsafe.isEmpty()) {
        qCritical().noquote() << "Self-check needs a disposable profile:" << unsafe;
        return 2;
    }

    // Setting up.
    QQuickStyle::setStyle(u"Basic"_s);
    const QString textRenderer = envValue("VYN_QT_TEXT_RENDERER");
    if (textRenderer == "curve"_L1)
        QQuickWindow::setTextRenderType(QQuickWindow::CurveTextRendering);
    else if (textRenderer == "native"_L1)
        QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);

    const QString assets = QCoreApplication::applicationDirPath() + "/assets/"_L1;
    const QFont font = applicationFont();
    QApplication::setFont(font);
    // The first frame has no text: the faces are registered once it is on its
    // way, just before the chrome is built (or when the tray menu first opens,
    // whichever comes first), and told once it is up, as resolving the font
    // reads the whole system font database.
    const auto fontWeights = std::make_shared<std::optional<QList<int>>>();
    const auto registerFonts = [fontWeights, assets] {
        if (!*fontWeights)
            *fontWeights = loadApplicationFonts(assets);
    };
    const auto reportUiFont = [font, fontWeights, registerFonts] {
        registerFonts();
        QStringList loadedWeights;
        for (const int weight : **fontWeights)
            loadedWeights.append(QString::number(weight));
        qInfo().noquote() << "UI font:" << QFontInfo(font).family()
                          << "weights:" << (loadedWeights.isEmpty() ? u"none"_s : loadedWeights.join(", "_L1))
                          << "styles:" << QFontDatabase::styles(u"Onest"_s).join(", "_L1);
    };

    registerNativeTypes();

    auto uiMemory = std::make_unique<UiMemory>();
    auto audioFeedback = std::make_unique<AudioFeedback>();
    auto motionPreferences = std::make_unique<MotionPreferences>();
    auto renderComparison = std::make_unique<RenderComparison>(launcherHome());
    auto bridge = std::make_unique<Bridge>();
    auto windowController = std::make_unique<WindowController>(bridge.get());
    auto locale = std::make_unique<Locale>();
    auto engine = std::make_unique<QQmlApplicationEngine>();

    QQmlContext *context = engine->rootContext();
    context->setContextProperty(u"core"_s, bridge.get());
    context->setContextProperty(u"host"_s, windowController.get());
    context->setContextProperty(u"renderComparison"_s, renderComparison.get());
    context->setContextProperty(u"renderBenchmark"_s, compareRenderer);
    instanceServer->onShow = [controller = windowController.get()]() { controller->showWindow(); };
    instanceServer->onTheme = [qml = engine.get()](const QString &link) { handThemeLinkToInterface(qml, link); };
    context->setContextProperty(u"initialThemeLink"_s, initialThemeLink);
    context->setContextProperty(u"uiMemory"_s, uiMemory.get());
    context->setContextProperty(u"checkingUi"_s, checkingUi);
    // The first frame goes up before the chrome and the library page are built.
    context->setContextProperty(u"deferredShell"_s, true);
    context->setContextProperty(u"shareLinkHost"_s, QStringLiteral(VYN_LINK_HOST));
    context->setContextProperty(u"isolatedLauncher"_s,
                                checkingUi || envIsSet("VYN_LAUNCHER_TEST") || envIsSet("VYN_QT_CAPTURE_AUTO"));
    context->setContextProperty(u"captureOffdesktop"_s, captureOffdesktop);
    context->setContextProperty(u"i18n"_s, locale.get());
    context->setContextProperty(u"audioFeedback"_s, audioFeedback.get());
    context->setContextProperty(u"motionPreferences"_s, motionPreferences.get());
    engine->addImageProvider(u"glyph"_s, new Glyphs);
    context->setContextProperty(u"captureDirectory"_s, envValue("VYN_QT_CAPTURE_DIR"));
    context->setContextProperty(u"captureAutomatic"_s, envValue("VYN_QT_CAPTURE_AUTO"));
    const bool curseforgeCatalog = profileGiven && envIsSet("VYN_LAUNCHER_TEST")
        && envEquals("VYN_QT_CAPTURE_CATALOG_SOURCE", "curseforge"_L1);
    context->setContextProperty(u"captureCatalogSource"_s, curseforgeCatalog ? u"curseforge"_s : u"modrinth"_s);
    // An outside path the interface would import from: only in an isolated test run.
    context->setContextProperty(u"captureImportPath"_s,
                                profileGiven && envIsSet("VYN_LAUNCHER_TEST") ? envValue("VYN_QT_CAPTURE_IMPORT_PATH") : QString());

    const std::optional<QList<FixtureMap>> fixtures = readFixtureMaps(profileGiven);
    if (!fixtures)
        return 2;
    for (const FixtureMap &fixture : *fixtures)
        context->setContextProperty(fixture.property, fixture.map);

    QObject::connect(
        engine.get(), &QQmlApplicationEngine::objectCreationFailed, &app, []() { QCoreApplication::exit(1); },
        Qt::QueuedConnection);

    // Loading. A test may hold the start here, as a slow machine holds the
    // window build, until the file it names exists.
    if (envIsSet("VYN_LAUNCHER_TEST")) {
        const QString hold = envValue("VYN_QT_TEST_HOLD_START");
        while (!hold.isEmpty() && !QFileInfo::exists(hold))
            QThread::msleep(20);
    }
    engine->loadFromModule("VynLauncher", "Main");
    if (engine->rootObjects().isEmpty())
        return 1;
    QObject *root = engine->rootObjects().constFirst();
    QQuickWindow *window = qobject_cast<QQuickWindow *>(root);

    // Attaching and starting.
    const bool testMode = envIsSet("VYN_LAUNCHER_TEST");
    if (options.contains("--audit-gc"_L1) && profileGiven && testMode)
        scheduleCollectionAudit(engine.get(), uiMemory.get());
    if (profileGiven && window) {
        if (options.contains("--audit-memory"_L1) && testMode)
            window->setFlag(Qt::WindowTransparentForInput, true);
        if (resizesToViewport(profileGiven, QProcessEnvironment::systemEnvironment()))
            window->resize(1920, 1080);
    }

    if (checkingUi) {
        // A check quits before any frame: the font is told before the audit instead.
        reportUiFont();
        if (!runPackagingAudit(u":/qt/qml/VynLauncher"_s, assets + "mod-sodium.webp"_L1))
            return 2;
        QTimer::singleShot(0, &app, []() { QCoreApplication::exit(0); });
    }

    windowController->attachWindow(window, captureOffdesktop);
    audioFeedback->attachWindow(window);
    rendererDiagnosticsHook(window);
    if (window && !checkingUi)
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, reportUiFont,
                         static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    else if (!checkingUi)
        reportUiFont();
    if (window) {
        // Bindings on the bridge's renderer state read again once a frame exists.
        QObject::connect(window, &QQuickWindow::frameSwapped, bridge.get(), &Bridge::rendererChanged, Qt::SingleShotConnection);
        // The chrome is built while the first frame renders: once that frame's
        // scene is handed to the render thread, this thread is free. Queued, as
        // the signal comes from the render thread.
        QObject::connect(
            window, &QQuickWindow::afterSynchronizing, root,
            [root, registerFonts, server = instanceServer.get()] {
                registerFonts();
                // The bridge writes a pass's requests as the pass ends: the
                // start's own go first, so the core answers them while the
                // next pass builds the chrome.
                if (root->property("introFinished").toBool())
                    QMetaObject::invokeMethod(root, "loadStartupData");
                QTimer::singleShot(0, root, [root, server] {
                    QMetaObject::invokeMethod(root, "buildShell");
                    finishStarting(*server);
                });
            },
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    } else {
        QTimer::singleShot(0, &app, [server = instanceServer.get()] { finishStarting(*server); });
    }
    if (compareRenderer && window) {
        window->setTitle(u"VYN Launcher — render comparison"_s);
        RenderBench::run(root, window, *bridge, *windowController, startClock);
        if (envEquals("VYN_QT_RENDER_CANCEL_TEST", "1"_L1))
            QTimer::singleShot(2500, window, [window] { window->close(); });
    }
    if (window)
        connectIdleReclaim(engine.get(), uiMemory.get(), window);
    const bool runComparison = options.contains("--run-render-comparison"_L1);
    if (runComparison || options.contains("--show-render-comparison"_L1))
        driveRenderComparison(root, window, renderComparison.get(), profileDirectory + "/comparison-results.png"_L1, runComparison);
    if (StartReport::requested() && window) {
        // Settled: the start-up has run its course and every request it made is answered.
        StartReport::attach(window, [root, core = bridge.get()] {
            return root->property("settingsReady").toBool() && root->property("introFinished").toBool()
                && root->property("libraryView").value<QObject *>() != nullptr && root->property("startupDataStarted").toBool()
                && core->pendingRequests() == 0;
        });
        QObject::connect(bridge.get(), &Bridge::response, window, [] { StartReport::poke(); }, Qt::QueuedConnection);
    }

    SelfCheckContext runnerContext;
    runnerContext.root = root;
    runnerContext.window = window;
    runnerContext.engine = engine.get();
    runnerContext.bridge = bridge.get();
    runnerContext.windowController = windowController.get();
    runnerContext.profileDirectory = profileDirectory;
    runnerContext.serverAddress = envValue("VYN_QT_TEST_SERVER");
    runnerContext.installRecommendation = options.contains("--install-recommendation"_L1);
    startSelfChecks(selection->checks, runnerContext);

    const auto tray = std::make_unique<TrayMenu>(windowController.get(), locale.get());
    // A start in the tray can open the menu before the window's first frame.
    if (tray->menu())
        QObject::connect(tray->menu(), &QMenu::aboutToShow, tray->menu(), registerFonts);

    startSelfChecks(selection->audits, runnerContext);

    // Running; Shutdown is the release of the locals above.
    return app.exec();
}
