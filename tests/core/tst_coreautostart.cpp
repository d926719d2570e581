#include "corerun.h"

#include <QTemporaryDir>
#include <QTest>

using namespace CoreRuns;

namespace {

// The value of a key of the entry, unescaped as a desktop-entry string.
QString value(const QByteArray &entry, const QString &key)
{
    for (const QString &line : QString::fromUtf8(entry).split(u'\n')) {
        if (!line.startsWith(key + u'='))
            continue;
        QString text;
        const QString raw = line.mid(key.size() + 1);
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw.at(i) == u'\\' && i + 1 < raw.size()) {
                const QChar next = raw.at(++i);
                text += next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : next;
            } else {
                text += raw.at(i);
            }
        }
        return text;
    }
    return {};
}

// The arguments of an Exec value as the desktop reads them: split at spaces
// outside double quotes, a backslash inside them taking the next character.
QStringList execArguments(const QString &exec)
{
    QStringList arguments;
    QString current;
    bool quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted && c == u'\\' && i + 1 < exec.size()) {
            current += exec.at(++i);
        } else if (c == u'"') {
            quoted = !quoted;
            any = true;
        } else if (c == u'%' && i + 1 < exec.size() && exec.at(i + 1) == u'%') {
            current += exec.at(++i);
        } else if (c == u' ' && !quoted) {
            if (any || !current.isEmpty())
                arguments.append(current);
            current.clear();
            any = false;
        } else {
            current += c;
        }
    }
    if (any || !current.isEmpty())
        arguments.append(current);
    return arguments;
}

QJsonObject startup(bool withSystem, bool inTray)
{
    return {{QStringLiteral("startWithSystem"), withSystem}, {QStringLiteral("startInTray"), inTray}};
}

} // namespace

// The desktop's autostart entry follows the "start with the system" setting
// and starts the launcher the core ships beside.
class CoreAutostartTest : public QObject
{
    Q_OBJECT

private:
    QString launcher() const { return QFileInfo(QStringLiteral(VYN_LAUNCHER_PATH)).canonicalFilePath(); }

private Q_SLOTS:
    void followsTheSetting_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << QStringLiteral("home");
        // Every character the Exec quoting treats specially.
        QTest::newRow("quoting") << QStringLiteral("my \"home\" $HOME `x` back\\slash 100%");
    }

    // In test mode the entry lives in the home; Exec names the launcher, the
    // tray when asked, and this home, which is not the user's own.
    void followsTheSetting()
    {
        QFETCH(QString, folder);
        QTemporaryDir root;
        const QString home = root.filePath(folder);
        QVERIFY(QDir().mkpath(home));
        const QString entry = home + QStringLiteral("/core/autostart/vyn-launcher.desktop");
        CoreRun run = startCore(home, {{"VYN_LAUNCHER_TEST", "1"}});

        QCOMPARE(run.call(QStringLiteral("save_settings"), {{QStringLiteral("settings"), startup(true, true)}}).error, QString());
        QByteArray written = readFile(entry);
        QVERIFY2(written.startsWith("[Desktop Entry]\n"), written.constData());
        QCOMPARE(
            execArguments(value(written, QStringLiteral("Exec"))),
            QStringList({launcher(), QStringLiteral("--autostart"), QStringLiteral("--tray"), QStringLiteral("--profile"), home}));
        QCOMPARE(value(written, QStringLiteral("X-VYN-Home")), home);
        QCOMPARE(QFileInfo(entry).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());

        QCOMPARE(run.call(QStringLiteral("save_settings"), {{QStringLiteral("settings"), startup(true, false)}}).error, QString());
        QCOMPARE(execArguments(value(readFile(entry), QStringLiteral("Exec"))),
                 QStringList({launcher(), QStringLiteral("--autostart"), QStringLiteral("--profile"), home}));

        QCOMPARE(run.call(QStringLiteral("save_settings"), {{QStringLiteral("settings"), startup(false, false)}}).error, QString());
        QVERIFY(!QFileInfo::exists(entry));
    }

    // Outside test mode it goes to the desktop's autostart folder, and a home
    // that does not start with the system leaves another home's entry alone.
    void desktopFolderAndOtherHomes()
    {
        QTemporaryDir config;
        QTemporaryDir first;
        QTemporaryDir second;
        const QString entry = config.filePath(QStringLiteral("autostart/vyn-launcher.desktop"));
        const Variables desktop{{"VYN_LAUNCHER_TEST", ""}, {"XDG_CONFIG_HOME", config.path().toUtf8()}};
        {
            CoreRun run = startCore(first.path(), desktop);
            QCOMPARE(run.call(QStringLiteral("save_settings"), {{QStringLiteral("settings"), startup(true, false)}}).error,
                     QString());
        }
        QCOMPARE(value(readFile(entry), QStringLiteral("X-VYN-Home")), first.path());
        {
            CoreRun run = startCore(second.path(), desktop);
            QCOMPARE(run.call(QStringLiteral("save_settings"), {{QStringLiteral("settings"), QJsonObject()}}).error, QString());
        }
        QCOMPARE(value(readFile(entry), QStringLiteral("X-VYN-Home")), first.path());
        QVERIFY(!QFileInfo::exists(second.filePath(QStringLiteral("core/autostart"))));
    }
};

QTEST_GUILESS_MAIN(CoreAutostartTest)
#include "tst_coreautostart.moc"
