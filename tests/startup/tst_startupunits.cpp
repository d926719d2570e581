#include "bridge.h"
#include "casefold.h"
#include "i18nlocale.h"
#include "instanceserver.h"
#include "packagingaudit.h"
#include "traymenu.h"
#include "windowcontroller.h"

#include "launcherrun.h"
#include "testtime.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QMenu>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <fcntl.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString kPrefix = QStringLiteral("vyn-launcher://theme?data=");

QString linkOfLength(qsizetype length)
{
    return kPrefix + QString(length - kPrefix.size(), QLatin1Char('a'));
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The process's descriptor table full but for one slot, under a lowered soft
// limit; all given back at the end of the scope.
class DescriptorsExhausted
{
public:
    DescriptorsExhausted()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        int highest = 0;
        for (const QString &entry :
             QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            highest = qMax(highest, entry.toInt());
        const rlimit lowered{rlim_t(highest + 16), m_saved.rlim_max};
        ::setrlimit(RLIMIT_NOFILE, &lowered);
        for (int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC); fd >= 0; fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC))
            m_fillers.append(fd);
        if (!m_fillers.isEmpty())
            ::close(m_fillers.takeLast());
    }
    ~DescriptorsExhausted()
    {
        for (const int fd : std::as_const(m_fillers))
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &m_saved);
    }
    bool full() const { return m_fillers.size() > 0; }

private:
    rlimit m_saved{};
    QList<int> m_fillers;
};

QStringList g_messages;
void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages.append(message);
}

// Environment variables for one scope (a null value unsets); the old values
// come back at its end.
class ScopedEnvironment
{
public:
    ~ScopedEnvironment()
    {
        for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it) {
            if (it->second)
                qputenv(it->first.constData(), *it->second);
            else
                qunsetenv(it->first.constData());
        }
    }
    void set(const char *name, const QString &value)
    {
        m_saved.append({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, QFile::encodeName(value));
    }

private:
    QList<std::pair<QByteArray, std::optional<QByteArray>>> m_saved;
};

// A folder of this user's that nobody else may enter, of a path exactly
// `length` bytes long, below `parent`.
QString privateFolderOfLength(const QString &parent, qsizetype length)
{
    const QString path = parent + QLatin1Char('/') + QString(length - parent.size() - 1, QLatin1Char('r'));
    if (!QDir().mkpath(path) || ::chmod(QFile::encodeName(path).constData(), 0700) != 0)
        return {};
    return path;
}

mode_t modeOf(const QString &path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

QString folderOf(const QString &socketPath)
{
    return QFileInfo(socketPath).path();
}
} // namespace

class StartupUnitsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void themeLink_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("prefix alone") << kPrefix << true;
        QTest::newRow("with data") << kPrefix + QStringLiteral("eyJhIjoxfQ%3D%3D~_-") << true;
        QTest::newRow("longest") << linkOfLength(8192) << true;
        QTest::newRow("one too long") << linkOfLength(8193) << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("prefix case") << QStringLiteral("VYN-launcher://theme?data=x") << false;
        QTest::newRow("other scheme") << QStringLiteral("https://theme?data=x") << false;
        QTest::newRow("prefix cut") << QStringLiteral("vyn-launcher://theme?data") << false;
        QTest::newRow("space") << kPrefix + QStringLiteral("a b") << false;
        QTest::newRow("tab") << kPrefix + QStringLiteral("a\tb") << false;
        QTest::newRow("delete") << kPrefix + QChar(127) << false;
        QTest::newRow("non-ASCII") << kPrefix + QStringLiteral("д") << false;
        QTest::newRow("line feed") << kPrefix + QStringLiteral("a\n") << false;
    }
    void themeLink()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(isThemeLink(text), accepted);
    }

    void request_data()
    {
        QTest::addColumn<QByteArray>("buffer");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("link");
        const QByteArray longest = "theme " + linkOfLength(8192).toUtf8() + '\n';
        QTest::newRow("show") << QByteArray("show\n") << int(InstanceRequest::Show) << QString();
        QTest::newRow("nothing yet") << QByteArray() << int(InstanceRequest::Incomplete) << QString();
        QTest::newRow("partial") << QByteArray("sho") << int(InstanceRequest::Incomplete) << QString();
        QTest::newRow("theme") << ("theme " + kPrefix.toUtf8() + "abc\n") << int(InstanceRequest::Theme)
                               << kPrefix + QStringLiteral("abc");
        QTest::newRow("theme bare prefix") << ("theme " + kPrefix.toUtf8() + '\n') << int(InstanceRequest::Theme) << kPrefix;
        QTest::newRow("longest request") << longest << int(InstanceRequest::Theme) << linkOfLength(8192);
        QTest::newRow("link one too long") << ("theme " + linkOfLength(8193).toUtf8() + '\n') << int(InstanceRequest::Overflow)
                                           << QString();
        QTest::newRow("limit without line feed") << QByteArray(8200, 'a') << int(InstanceRequest::Overflow) << QString();
        QTest::newRow("carriage return") << QByteArray("show\r\n") << int(InstanceRequest::Rejected) << QString();
        QTest::newRow("two requests") << QByteArray("show\nshow\n") << int(InstanceRequest::Rejected) << QString();
        QTest::newRow("show then theme") << ("show\ntheme " + kPrefix.toUtf8() + '\n') << int(InstanceRequest::Rejected)
                                         << QString();
        QTest::newRow("unknown") << QByteArray("quit\n") << int(InstanceRequest::Rejected) << QString();
        QTest::newRow("upper case") << QByteArray("SHOW\n") << int(InstanceRequest::Rejected) << QString();
        QTest::newRow("theme without link") << QByteArray("theme \n") << int(InstanceRequest::Rejected) << QString();
        QTest::newRow("theme with space") << ("theme " + kPrefix.toUtf8() + "a b\n") << int(InstanceRequest::Rejected) << QString();
        QTest::newRow("theme non-ASCII") << ("theme " + kPrefix.toUtf8() + "\xc3\xa9\n") << int(InstanceRequest::Rejected)
                                         << QString();
        QTest::newRow("theme broken UTF-8") << ("theme " + kPrefix.toUtf8() + "\xff\n") << int(InstanceRequest::Rejected)
                                            << QString();
        QTest::newRow("theme other link") << QByteArray("theme https://example.com\n") << int(InstanceRequest::Rejected)
                                          << QString();
    }
    void request()
    {
        QFETCH(QByteArray, buffer);
        QFETCH(int, kind);
        QFETCH(QString, link);
        const InstanceRequest parsed = parseInstanceRequest(buffer);
        QCOMPARE(int(parsed.kind), kind);
        QCOMPARE(parsed.link, link);
    }

    void caseFolding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("ASCII") << QStringLiteral("/Home/User") << QStringLiteral("/home/user");
        QTest::newRow("sharp s") << QStringLiteral("Straße") << QStringLiteral("strasse");
        QTest::newRow("capital sharp s") << QStringLiteral("STRAẞE") << QStringLiteral("strasse");
        QTest::newRow("ligature") << QStringLiteral("ﬁle") << QStringLiteral("file");
        QTest::newRow("Cyrillic") << QStringLiteral("Дом") << QStringLiteral("дом");
        QTest::newRow("outside the BMP") << QString::fromUcs4(U"\U00010400x") << QString::fromUcs4(U"\U00010428x");
    }
    void caseFolding()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(fullCaseFold(text), folded);
    }

    // One home reached by several spellings shares socket and lock; homes that
    // differ only in letter case share the socket name but each keeps its lock.
    void instancePathsOfHomes()
    {
        QTemporaryDir dir;
        const QString upper = dir.filePath(QStringLiteral("Straße"));
        const QString lower = dir.filePath(QStringLiteral("strasse"));
        QVERIFY(QDir().mkpath(upper));
        QVERIFY(QDir().mkpath(lower));
        QVERIFY(QFile::link(upper, dir.filePath(QStringLiteral("link"))));

        const InstancePaths home = instancePaths(upper);
        const QString canonical = QFileInfo(upper).canonicalFilePath();
        QCOMPARE(home.canonicalHome, canonical);
        QCOMPARE(home.lockPath, canonical + QStringLiteral("/.launcher.lock"));
        const QByteArray digest = QCryptographicHash::hash(fullCaseFold(canonical).toUtf8(), QCryptographicHash::Sha256);
        QCOMPARE(home.socketName, QStringLiteral("vyn-launcher-") + QString::fromLatin1(digest.toHex().left(32)));

        for (const QString &spelling : {dir.filePath(QStringLiteral("link")), upper + QStringLiteral("/../Straße/.")}) {
            const InstancePaths same = instancePaths(spelling);
            QCOMPARE(same.socketName, home.socketName);
            QCOMPARE(same.lockPath, home.lockPath);
        }

        const InstancePaths other = instancePaths(lower);
        QCOMPARE(other.socketName, home.socketName);
        QCOMPARE(other.lockPath, QFileInfo(lower).canonicalFilePath() + QStringLiteral("/.launcher.lock"));
        QVERIFY(QFileInfo(other.lockPath).absolutePath() != QFileInfo(home.lockPath).absolutePath());

        QVERIFY(instancePaths(dir.filePath(QStringLiteral("missing"))).socketName.isEmpty());
    }

    void homeDirectory()
    {
        QTemporaryDir dir;
        const QByteArray savedHome = qgetenv("HOME");
        qputenv("VYN_QT_HOME", "relative/home");
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        QCOMPARE(launcherHome(), QStringLiteral("relative/home"));

        // An empty VYN_QT_HOME counts as unset: the user's data folder decides.
        qputenv("VYN_QT_HOME", "");
        QCOMPARE(launcherHome(), dir.filePath(QStringLiteral("data/VYN Launcher")));

        qputenv("XDG_DATA_HOME", "relative");
        qputenv("HOME", dir.path().toUtf8());
        QCOMPARE(launcherHome(), dir.filePath(QStringLiteral(".local/share/VYN Launcher")));

        qunsetenv("VYN_QT_HOME");
        qunsetenv("XDG_DATA_HOME");
        qputenv("HOME", savedHome);
    }

    // Out of descriptors, the server cannot accept and Qt closes it and removes
    // its socket; the channel listens again on the same name and, once
    // descriptors are back, answers as before.
    void channelListensAgain()
    {
        QTemporaryDir home;
        const QByteArray savedHome = qgetenv("VYN_QT_HOME");
        qputenv("VYN_QT_HOME", home.path().toUtf8());
        InstanceServer server;
        int shown = 0;
        server.onShow = [&shown]() { ++shown; };
        QCOMPARE(claimSingleInstance(server, QString()), 0);
        qputenv("VYN_QT_HOME", savedHome);

        g_messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
        const auto logged = [](const QString &text) {
            return std::any_of(g_messages.cbegin(), g_messages.cend(), [&text](const QString &m) { return m.contains(text); });
        };
        {
            // The sanitizer build's type check of the warning's stream opens a
            // pipe the first time it meets the type: met here, while one can.
            QString warmUp;
            QDebug(&warmUp) << "warm";
            DescriptorsExhausted exhausted;
            QLocalSocket refused; // takes the last slot, so that the server's accept fails
            refused.connectToServer(server.socketName);
            const bool lost = QTest::qWaitFor([&]() { return logged(QStringLiteral("Single-instance channel lost")); },
                                              TestTime::scaled(5000));
            qInstallMessageHandler(previous);
            QVERIFY(exhausted.full());
            QVERIFY2(lost, qPrintable(g_messages.join(u'\n')));
            qInstallMessageHandler(recordMessage);
        }
        const bool again = QTest::qWaitFor([&]() { return logged(QStringLiteral("listening again on its name")); },
                                           TestTime::scaled(5000));
        qInstallMessageHandler(previous);
        QVERIFY2(again, qPrintable(g_messages.join(u'\n')));
        QVERIFY(server.server.isListening());

        QLocalSocket client;
        QByteArray answer;
        connect(&client, &QLocalSocket::readyRead, this, [&]() { answer += client.readAll(); });
        client.connectToServer(server.socketName);
        QVERIFY(client.waitForConnected(TestTime::scaled(2000)));
        client.write("show\n");
        client.flush();
        QTRY_COMPARE_WITH_TIMEOUT(answer, QByteArray("ok\n"), TestTime::scaled(5000));
        QCOMPARE(shown, 1);
    }

    // Without a runtime folder the channel lives under the temporary folder,
    // in a folder whose name nobody can guess (another user may already have
    // made the old fixed name), recorded in the home. The next start takes the
    // recorded folder again while it is still ours, closed and no link, and
    // else makes a fresh one.
    void temporaryChannelFolder_data()
    {
        QTest::addColumn<QString>("change"); // done to the recorded folder between two starts
        QTest::addColumn<bool>("reused");
        QTest::addColumn<QString>("said");
        QTest::newRow("left alone") << QString() << true << QString();
        QTest::newRow("gone") << QStringLiteral("remove") << false << QString();
        QTest::newRow("opened to others") << QStringLiteral("open") << false << QStringLiteral("is open to other users");
        QTest::newRow("now a link") << QStringLiteral("link") << false << QStringLiteral("is not a folder");
        QTest::newRow("record not a path") << QStringLiteral("record") << false << QStringLiteral("not a clean absolute path");
    }
    void temporaryChannelFolder()
    {
        QFETCH(QString, change);
        QFETCH(bool, reused);
        QFETCH(QString, said);
        QTemporaryDir temp;
        QTemporaryDir home;
        ScopedEnvironment environment;
        environment.set("XDG_RUNTIME_DIR", QString());
        environment.set("TMPDIR", temp.path());
        environment.set("VYN_QT_HOME", home.path());
        // The fixed name of old, taken by somebody else (here: open to all).
        const QString fixed = temp.filePath(QStringLiteral("vyn-launcher-%1").arg(::geteuid()));
        QVERIFY(QDir().mkpath(fixed));
        QVERIFY(::chmod(QFile::encodeName(fixed).constData(), 0777) == 0);
        const QString record = home.filePath(QLatin1String(kChannelRecordName));

        QString first;
        {
            InstanceServer server;
            QCOMPARE(claimSingleInstance(server, QString()), 0);
            first = folderOf(server.socketName);
        }
        QCOMPARE(QFileInfo(first).path(), temp.path());
        QVERIFY(first != fixed);
        QVERIFY(QFileInfo(first).fileName().startsWith(QLatin1String("vyn-launcher-")));
        QCOMPARE(modeOf(first) & 07777, mode_t(0700));
        QCOMPARE(modeOf(record) & 07777, mode_t(0600));
        QCOMPARE(instancePaths(home.path()).socketPath, first + QLatin1Char('/') + instancePaths(home.path()).socketName);

        if (change == QLatin1String("remove")) {
            QVERIFY(QDir(first).removeRecursively());
        } else if (change == QLatin1String("open")) {
            QVERIFY(::chmod(QFile::encodeName(first).constData(), 0755) == 0);
        } else if (change == QLatin1String("link")) {
            const QString elsewhere = temp.filePath(QStringLiteral("elsewhere"));
            QVERIFY(QDir().mkpath(elsewhere) && ::chmod(QFile::encodeName(elsewhere).constData(), 0700) == 0);
            QVERIFY(QDir(first).removeRecursively());
            QVERIFY(QFile::link(elsewhere, first));
        } else if (change == QLatin1String("record")) {
            QFile file(record);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("relative/folder\n");
        }

        g_messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
        InstanceServer server;
        const int claimed = claimSingleInstance(server, QString());
        qInstallMessageHandler(previous);
        QCOMPARE(claimed, 0);
        const QString second = folderOf(server.socketName);
        QCOMPARE(second == first, reused);
        QCOMPARE(QFileInfo(second).path(), temp.path());
        QCOMPARE(modeOf(second) & 07777, mode_t(0700));
        QCOMPARE(instancePaths(home.path()).socketPath, server.socketName);
        const QString log = g_messages.join(QLatin1Char('\n'));
        if (said.isEmpty())
            QVERIFY2(!log.contains(QLatin1String("Single-instance channel in")), qPrintable(log));
        else
            QVERIFY2(log.contains(said), qPrintable(log));
    }

    // The socket's path at the length listening allows, one byte over it, and
    // a runtime folder where listening fails: the channel moves on to the
    // next folder as from a refused one, and a later start finds it there.
    void channelPathLength_data()
    {
        QTest::addColumn<int>("length"); // of the socket's path in the runtime folder
        QTest::addColumn<bool>("blocked"); // something that is no socket sits at that path
        QTest::addColumn<bool>("inRuntime");
        QTest::newRow("at the limit") << 106 << false << true;
        QTest::newRow("one over") << 107 << false << false;
        QTest::newRow("listening fails") << 90 << true << false;
    }
    void channelPathLength()
    {
        QFETCH(int, length);
        QFETCH(bool, blocked);
        QFETCH(bool, inRuntime);
        QTemporaryDir temp;
        QTemporaryDir runtimes;
        LauncherRun later;
        const QString name = instancePaths(later.home()).socketName;
        const QString runtime = privateFolderOfLength(runtimes.path(), length - name.size() - 1);
        QVERIFY(!runtime.isEmpty());
        const QString inRuntimePath = runtime + QLatin1Char('/') + name;
        QCOMPARE(QFile::encodeName(inRuntimePath).size(), qsizetype(length));
        if (blocked)
            QVERIFY(QDir().mkpath(inRuntimePath));

        ScopedEnvironment environment;
        environment.set("XDG_RUNTIME_DIR", runtime);
        environment.set("TMPDIR", temp.path());
        environment.set("VYN_QT_HOME", later.home());
        InstanceServer server;
        int shown = 0;
        server.onShow = [&shown]() { ++shown; };
        QCOMPARE(claimSingleInstance(server, QString()), 0);
        QVERIFY(server.server.isListening());
        if (inRuntime)
            QCOMPARE(server.socketName, inRuntimePath);
        else
            QCOMPARE(QFileInfo(folderOf(server.socketName)).path(), temp.path());

        later.environment().insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        later.environment().insert(QStringLiteral("TMPDIR"), temp.path());
        later.start();
        QVERIFY(QTest::qWaitFor([&later]() { return later.process().state() == QProcess::NotRunning; }, TestTime::scaled(30000)));
        QCOMPARE(later.exitCode(), 0);
        QCOMPARE(shown, 1);
    }

    void themeHandOver_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<QString>("received");
        QTest::newRow("untyped") << QByteArray("import QtQml\nQtObject { property string got; "
                                               "function acceptThemeLink(code) { got = code } }")
                                 << kPrefix + QStringLiteral("x");
        QTest::newRow("typed") << QByteArray("import QtQml\nQtObject { property string got; "
                                             "function acceptThemeLink(code: string) { got = code } }")
                               << kPrefix + QStringLiteral("x");
        QTest::newRow("without the function") << QByteArray("import QtQml\nQtObject { property string got }") << QString();
    }
    void themeHandOver()
    {
        QFETCH(QByteArray, qml);
        QFETCH(QString, received);
        QQmlApplicationEngine engine;
        handThemeLinkToInterface(&engine, kPrefix); // no root object: nothing happens
        engine.loadData(qml);
        QCOMPARE(engine.rootObjects().size(), 1);
        handThemeLinkToInterface(&engine, kPrefix + QStringLiteral("x"));
        QCOMPARE(engine.rootObjects().constFirst()->property("got").toString(), received);
    }

    void packagingAudit_data()
    {
        QTest::addColumn<QStringList>("emptyFiles");
        QTest::addColumn<QString>("filledFile");
        QTest::addColumn<bool>("validPicture");
        QTest::addColumn<QString>("message");
        const QStringList compiled = {QStringLiteral("qml/Main.qml"), QStringLiteral("qml/deep/lib.js")};
        QTest::newRow("compiled") << compiled << QStringLiteral("qmldir") << true << QStringLiteral("QT_PROTECTED_SOURCES 2");
        QTest::newRow("readable source") << compiled << QStringLiteral("qml/deep/Page.qml") << true
                                         << QStringLiteral("Readable launcher source in package: ");
        QTest::newRow("other letter case is no source") << QStringList() << QStringLiteral("qml/Page.QML") << true
                                                        << QStringLiteral("Compiled launcher resource inventory missing");
        QTest::newRow("empty module") << QStringList() << QString() << true
                                      << QStringLiteral("Compiled launcher resource inventory missing");
        QTest::newRow("broken picture") << compiled << QString() << false << QStringLiteral("WebP asset decoding failed: ");
    }
    void packagingAudit()
    {
        QFETCH(QStringList, emptyFiles);
        QFETCH(QString, filledFile);
        QFETCH(bool, validPicture);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString module = dir.filePath(QStringLiteral("module"));
        QVERIFY(QDir().mkpath(module));
        for (const QString &name : emptyFiles)
            QVERIFY(writeFile(module + QLatin1Char('/') + name, {}));
        if (!filledFile.isEmpty())
            QVERIFY(writeFile(module + QLatin1Char('/') + filledFile, "import QtQuick\n"));
        QString picture = QStringLiteral(VYN_SOURCE_DIR "/assets/mod-sodium.webp");
        if (!validPicture) {
            picture = dir.filePath(QStringLiteral("mod-sodium.webp"));
            QVERIFY(writeFile(picture, "RIFF....WEBPVP8 broken"));
        }

        // The message is required: a missing one fails the test.
        const bool passes = message.startsWith(QLatin1String("QT_"));
        QTest::ignoreMessage(passes ? QtInfoMsg : QtCriticalMsg,
                             QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(message)));
        QCOMPARE(runPackagingAudit(module, picture), passes);
    }

    // A crash met while its thread holds a lock that fork's handlers take (malloc's,
    // inside an allocation) still reports and ends; with a debugger on the path too.
    void crashWhileHoldingForkLocks()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("a sanitizer build leaves a crash to the sanitizer's own report");
#endif
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("bin/gdb")), "#!/bin/sh\necho 'Thread 1 (probe)' >&2\n"));
        QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("bin/gdb")), QFile::ReadOwner | QFile::ExeOwner));
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VYN_LAUNCHER_TEST"), QStringLiteral("1"));
        environment.insert(QStringLiteral("PATH"), dir.filePath(QStringLiteral("bin")));
        environment.remove(QStringLiteral("VYN_QT_LOG"));
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(VYN_CRASH_PROBE));
        QVERIFY(probe.waitForStarted());
        const bool ended = probe.waitForFinished(TestTime::scaled(30000));
        if (!ended) {
            probe.kill();
            probe.waitForFinished();
        }
        QVERIFY2(ended, "the crash handler waited on a lock its own thread held");
        QCOMPARE(probe.exitStatus(), QProcess::CrashExit);
        const QByteArray errors = probe.readAllStandardError();
        QVERIFY2(errors.contains("vyn-launcher crashed: signal 11"), errors.constData());
        QVERIFY2(errors.contains("Thread 1 (probe)"), errors.constData());
    }

    // Without a catalogue holding the keys the entries read "Open" and "Exit".
    void trayMenu()
    {
        Bridge bridge;
        WindowController controller(&bridge);
        Locale locale;
        TrayMenu tray(&controller, &locale);
        const QList<QAction *> actions = tray.menu()->actions();
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions.at(0), tray.openAction());
        QCOMPARE(actions.at(0)->text(), QStringLiteral("Open"));
        QCOMPARE(actions.at(1)->text(), QStringLiteral("Exit"));
        QCOMPARE(tray.icon()->contextMenu(), tray.menu());
        QCOMPARE(tray.icon()->toolTip(), QStringLiteral("VYN Launcher Qt"));
        QCOMPARE(tray.icon()->isVisible(), QSystemTrayIcon::isSystemTrayAvailable());
        Q_EMIT locale.messagesChanged();
        QCOMPARE(actions.at(1)->text(), QStringLiteral("Exit"));
    }
};

QTEST_MAIN(StartupUnitsTest)
#include "tst_startupunits.moc"
