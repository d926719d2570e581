// The one self-check table: preconditions, exclusions, start order, sub-checks.
#include "selfchecktable.h"

#include <QTest>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {
QProcessEnvironment environment(const QStringList &assignments)
{
    QProcessEnvironment env;
    for (const QString &assignment : assignments) {
        const qsizetype equals = assignment.indexOf(u'=');
        env.insert(assignment.left(equals), assignment.mid(equals + 1));
    }
    return env;
}

// The exclusive chains as the start-up routine decided them before the table
// held its groups: an option of chain A is dropped when one before it is
// given; chain B drops the log checks after the first six of chain A.
const QStringList kChainA = {
    u"--check-assistant-keyboard"_s,  u"--check-intro-keyboard"_s, u"--check-assistant-install"_s,  u"--check-result-presence"_s,
    u"--check-migration-presence"_s,  u"--check-log-actions"_s,    u"--capture-assistant-states"_s, u"--check-organizer-apply"_s,
    u"--capture-provider-settings"_s, u"--capture-mod-version"_s,
};

bool chainAdmits(const QString &option, const QStringList &options)
{
    if (options.contains(u"--check-ui"_s))
        return false;
    if (option == u"--check-migration-live"_s)
        return true;
    if (option == u"--check-log-version"_s || option == u"--check-ai-log-live"_s) {
        for (qsizetype i = 0; i < 6; ++i) {
            if (options.contains(kChainA.at(i)))
                return false;
        }
        return option != u"--check-ai-log-live"_s || !options.contains(u"--check-log-version"_s);
    }
    for (const QString &earlier : kChainA) {
        if (earlier == option)
            return true;
        if (options.contains(earlier))
            return false;
    }
    return true;
}
} // namespace

class TestSelfCheckTable : public QObject
{
    Q_OBJECT

private slots:
    void selection_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("env");
        QTest::addColumn<bool>("marker");
        QTest::addColumn<QStringList>("checks"); // {"exit 2"} when refused
        QTest::addColumn<QStringList>("audits");

        const QString lt = u"VYN_LAUNCHER_TEST=1"_s;
        const QString vp = u"VYN_QT_CAPTURE_VIEWPORT=1920x1080"_s;
        auto page = [](const char *name) { return u"VYN_QT_CAPTURE_AUTO="_s + QLatin1StringView(name); };
        const QStringList refused = {u"exit 2"_s};
        auto row = [](const char *name, const QStringList &options, const QStringList &env, bool marker, const QStringList &checks,
                      const QStringList &audits = {}) { QTest::newRow(name) << options << env << marker << checks << audits; };

        const QStringList design = {u"--check-design-workflows"_s};
        row("marked profile", design, {lt, vp, page("settings-studio")}, true, design);
        row("writer without the marker", design, {lt, vp, page("settings-studio")}, false, refused);
        row("viewport of another size", design, {lt, u"VYN_QT_CAPTURE_VIEWPORT=1920x1081"_s, page("settings-studio")}, true,
            refused);
        row("page compared exactly", design, {lt, vp, page("Settings-studio")}, true, refused);
        row("intro with a start page", {u"--check-startup-intro"_s}, {lt, vp, page("library")}, false, refused);
        row("intro without a start page", {u"--check-startup-intro"_s}, {lt, vp}, false, {u"--check-startup-intro"_s});
        const QStringList library = {u"--check-library-input"_s};
        row("library whatever the workspace", library, {lt, vp, page("library"), u"VYN_QT_TEST_WORKSPACE=other"_s}, true, library);
        row("workspace page", library, {lt, vp, page("vyn-home"), u"VYN_QT_TEST_WORKSPACE=vyn-persist"_s}, true, library);
        row("workspace page for another workspace", library, {lt, vp, page("vyn-home"), u"VYN_QT_TEST_WORKSPACE=other"_s}, true,
            refused);
        row("log actions without viewport", {u"--check-log-actions"_s}, {lt, page("library")}, false, {u"--check-log-actions"_s});
        row("server import with an empty server", {u"--check-server-import"_s},
            {lt, vp, page("library"), u"VYN_QT_TEST_SERVER="_s}, false, refused);
        row("no profile", {u"--check-settings-input"_s}, {u"profile=no"_s, lt, page("settings-launcher")}, false, refused);

        // Every group refuses its check beside the group's last option.
        row("A1", {u"--check-assistant-install"_s, u"--check-intro-keyboard"_s},
            {page("assistant-pack-result"), u"VYN_QT_CAPTURE_PACK_RESULT=/r.json"_s}, false, refused);
        row("A2", {u"--check-result-presence"_s, u"--check-assistant-install"_s},
            {page("assistant-pack-result"), u"VYN_QT_CAPTURE_PACK_RESULT=/r.json"_s}, false, refused);
        row("A3", {u"--check-migration-presence"_s, u"--check-result-presence"_s},
            {page("assistant-migration-result"), u"VYN_QT_CAPTURE_MIGRATION=/m.json"_s}, false, refused);
        row("A4", {u"--check-log-actions"_s, u"--check-migration-presence"_s}, {lt, page("library")}, false, refused);
        row("A5", {u"--check-log-version"_s, u"--check-log-actions"_s}, {lt, vp, page("library")}, false, refused);
        row("A6", {u"--check-ai-log-live"_s, u"--check-log-version"_s}, {lt, vp, page("library")}, false, refused);
        row("A7", {u"--check-organizer-apply"_s, u"--capture-assistant-states"_s}, {lt, vp, page("library")}, false, refused);
        row("A8", {u"--capture-provider-settings"_s, u"--check-organizer-apply"_s}, {lt, vp, page("settings-ai")}, false, refused);
        row("A9", {u"--capture-mod-version"_s, u"--capture-provider-settings"_s}, {lt, vp, page("mods")}, false, refused);
        row("A10", {u"--capture-assistant-states"_s, u"--check-log-actions"_s}, {lt, vp, page("assistant")}, false, refused);
        row("packaging audit beside migration", {u"--check-migration-live"_s, u"--check-ui"_s}, {lt, vp, page("library")}, false,
            refused);

        // Start order is the table's, not the command line's.
        row("start order", {u"--check-migration-live"_s, u"--check-log-version"_s}, {lt, vp, page("library")}, false,
            {u"--check-log-version"_s, u"--check-migration-live"_s});

        // Test mode switches on only after the rows that test it.
        row("keyboard check switches test mode on", {u"--check-intro-keyboard"_s, u"--audit-memory"_s}, {page("intro-entry")},
            false, {u"--check-intro-keyboard"_s}, {u"--audit-memory"_s});
        row("switched test mode is too late for a check", {u"--check-log-actions"_s, u"--check-intro-keyboard"_s},
            {page("library")}, false, refused);
        row("audit under a test profile", {u"--test-profile"_s, u"--audit-surfaces"_s}, {}, false, {}, {u"--audit-surfaces"_s});
        row("audit without test mode runs nothing", {u"--audit-surfaces"_s, u"--audit-memory"_s}, {}, false, {}, {});
        row("audits in table order", {u"--check-tooltip"_s, u"--audit-memory"_s, u"--audit-tray"_s}, {lt}, false, {},
            {u"--audit-tray"_s, u"--audit-memory"_s, u"--check-tooltip"_s});
    }
    void selection()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, env);
        QFETCH(bool, marker);
        QFETCH(QStringList, checks);
        QFETCH(QStringList, audits);

        const bool profile = !env.contains(u"profile=no"_s);
        const auto selection = selectFrom(options, environment(env), profile, marker);
        if (checks == QStringList{u"exit 2"_s}) {
            QVERIFY(!selection);
            return;
        }
        QVERIFY(selection);
        QCOMPARE(selection->checks, checks);
        QCOMPARE(selection->audits, audits);
    }

    // The groups as data give the verdicts of the chains they replaced, for
    // every combination of the options involved.
    void groupsMatchTheChains()
    {
        QStringList involved = kChainA;
        involved << u"--check-ui"_s << u"--check-log-version"_s << u"--check-ai-log-live"_s << u"--check-migration-live"_s;
        for (quint32 mask = 0; mask < (1u << involved.size()); ++mask) {
            QStringList options;
            for (qsizetype i = 0; i < involved.size(); ++i) {
                if (mask & (1u << i))
                    options.append(involved.at(i));
            }
            for (const QString &option : std::as_const(options)) {
                if (option == u"--check-ui"_s)
                    continue;
                const SelfCheckRow *row = findSelfCheck(option);
                QVERIFY(row);
                bool admitted = true;
                for (const QString &excluded : exclusionOptions(row->exclusion))
                    admitted = admitted && !options.contains(excluded);
                if (admitted != chainAdmits(option, options))
                    QFAIL(qPrintable(option + u" beside "_s + options.join(u' ')));
            }
        }
    }

    void subChecks_data()
    {
        QTest::addColumn<QString>("dispatcher");
        QTest::addColumn<QStringList>("set");
        QTest::addColumn<QString>("entry"); // empty: the dispatcher's own check

        auto row = [](const char *name, const char *dispatcher, const QStringList &set, const char *entry) {
            QTest::newRow(name) << QString::fromLatin1(dispatcher) << set << QString::fromLatin1(entry);
        };
        row("none set", "--check-design-workflows", {}, "");
        row("shared revision before theme controls", "--check-design-workflows",
            {u"VYN_QT_TEST_THEME_CONTROLS"_s, u"VYN_QT_TEST_SHARED_REVISION"_s}, "checkSharedRevision");
        row("presence, even empty", "--check-design-workflows", {u"VYN_QT_TEST_COMPARISON"_s}, "checkComparisonInput");
        row("task lifecycle before manual", "--check-library-input", {u"VYN_QT_TEST_MANUAL"_s, u"VYN_QT_TEST_TASK_LIFECYCLE"_s},
            "checkTaskLifecycleInput");
        row("modpack lifecycle is the task lifecycle", "--check-library-input",
            {u"VYN_QT_TEST_MODPACK_LIFECYCLE"_s, u"VYN_QT_TEST_MANUAL"_s}, "checkTaskLifecycleInput");
        row("toolbar first", "--check-library-input", {u"VYN_QT_TEST_JOURNAL"_s, u"VYN_QT_TEST_LIBRARY_TOOLBAR"_s},
            "checkLibraryToolbarInput");
        row("another dispatcher's variable", "--check-library-input", {u"VYN_QT_TEST_SHARED_REVISION"_s}, "");
        row("custom icon", "--audit-icon-picker", {u"VYN_QT_TEST_CUSTOM_ICON"_s}, "checkCustomIconPicker");
        row("not a dispatcher", "--check-vyn-home", {u"VYN_QT_TEST_MANUAL"_s}, "");
    }
    void subChecks()
    {
        QFETCH(QString, dispatcher);
        QFETCH(QStringList, set);
        QFETCH(QString, entry);

        QProcessEnvironment env;
        for (const QString &name : set)
            env.insert(name, QString());
        const SubCheckRow *sub = subCheckFor(dispatcher, env);
        QCOMPARE(sub ? QString(sub->entry) : QString(), entry);
    }

    void rows()
    {
        // Every sub-check hangs under a row, and only the audits that write
        // nothing but their report may run on a profile that is not disposable.
        const QLatin1StringView readOnly[] = {"--audit-memory"_L1,
                                              "--audit-large-content"_L1,
                                              "--capture-assistant-states"_L1,
                                              "--check-migration-presence"_L1,
                                              "--check-result-presence"_L1,
                                              "--check-assistant-keyboard"_L1,
                                              "--capture-provider-settings"_L1};
        for (const SubCheckRow &sub : subCheckRows())
            QVERIFY2(findSelfCheck(QString(sub.dispatcher)), sub.entry.data());
        for (const SelfCheckRow &row : selfCheckRows()) {
            QVERIFY2(!row.report.isEmpty(), row.option.data());
            QCOMPARE(row.writesProfile, std::find(std::begin(readOnly), std::end(readOnly), row.option) == std::end(readOnly));
        }
        const SelfCheckRow *keyboard = findSelfCheck(u"--check-intro-keyboard");
        QVERIFY(keyboard && keyboard->handing == Handing::ReportPath);
        QCOMPARE(keyboard->report, "intro-keyboard.json"_L1);
    }

    void viewportResize_data()
    {
        QTest::addColumn<bool>("profile");
        QTest::addColumn<QStringList>("env");
        QTest::addColumn<bool>("resizes");
        const QString vp = u"VYN_QT_CAPTURE_VIEWPORT=1920x1080"_s;
        QTest::newRow("all three") << true << QStringList{vp, u"VYN_QT_CAPTURE_AUTO=library"_s} << true;
        QTest::newRow("no profile") << false << QStringList{vp, u"VYN_QT_CAPTURE_AUTO=library"_s} << false;
        QTest::newRow("empty page") << true << QStringList{vp, u"VYN_QT_CAPTURE_AUTO="_s} << false;
        QTest::newRow("other viewport") << true
                                        << QStringList{u"VYN_QT_CAPTURE_VIEWPORT=1280x720"_s, u"VYN_QT_CAPTURE_AUTO=library"_s}
                                        << false;
    }
    void viewportResize()
    {
        QFETCH(bool, profile);
        QFETCH(QStringList, env);
        QFETCH(bool, resizes);
        QCOMPARE(resizesToViewport(profile, environment(env)), resizes);
    }
};

QTEST_GUILESS_MAIN(TestSelfCheckTable)
#include "tst_selfchecktable.moc"
