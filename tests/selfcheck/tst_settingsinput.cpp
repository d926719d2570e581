#include "selfchecktable.h"
#include "settings/settingschecks.h"

#include "childrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;
using namespace SettingsChecks;

Q_DECLARE_METATYPE(SettingsChecks::Region)

namespace {
std::unique_ptr<QQuickItem> createItem(QQmlEngine &engine, const QByteArray &qml)
{
    QQmlComponent component(&engine);
    component.setData("import QtQuick\n" + qml, QUrl(u"inline.qml"_s));
    std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.create()));
    if (!item)
        qWarning() << component.errors();
    return item;
}

QQuickItem *child(QQuickItem *root, const char *name)
{
    return root->findChild<QQuickItem *>(QString::fromLatin1(name));
}

QVariantList languageRows(const QStringList &codes)
{
    QVariantList rows;
    for (const QString &code : codes)
        rows.append(QVariantMap{{u"id"_s, code}, {u"label"_s, code.toUpper()}});
    return rows;
}

const QStringList kFourteen = {u"ru"_s, u"uk"_s, u"de"_s, u"fr"_s, u"es"_s, u"it"_s, u"pt"_s,
                               u"pl"_s, u"nl"_s, u"cs"_s, u"tr"_s, u"ja"_s, u"zh"_s, u"ko"_s};

// A surface that fails two ways: too tall and without its copy button.
const QByteArray kTallSurface = R"(
Item {
    objectName: "tall-error"
    width: 300; height: 140
    property string message: ""
    Flickable { objectName: "error-message-scroll"; width: 200; height: 80; contentHeight: 400 }
}
)";

QQuickWindow *createWindow(QQmlEngine &engine, const QByteArray &content)
{
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nWindow { width: 400; height: 300; visible: true\n" + content + "}\n", QUrl(u"inline.qml"_s));
    auto *window = qobject_cast<QQuickWindow *>(component.create());
    if (!window)
        qWarning() << component.errors();
    return window;
}

// Child runs: the entry under a real event loop, so that its exit code shows.
int runChild(const QString &scenario, const QString &profile)
{
    QQmlEngine engine;
    SelfCheckContext context;
    context.profileDirectory = profile;
    if (scenario == u"language-unmarked"_s) {
        // No store is needed: the entry refuses before anything else.
        std::unique_ptr<QQuickItem> root = createItem(engine, "Item {}");
        context.root = root.get();
        checkLanguageInput(context);
        return QCoreApplication::exec();
    }
    if (scenario == u"double-finish"_s) {
        std::unique_ptr<QQuickWindow> root(createWindow(engine, kTallSurface));
        if (!root)
            return 90;
        context.root = root.get();
        context.window = root.get();
        auto run = std::make_shared<Run>();
        run->name = u"checkErrorSurfaces"_s;
        run->reportName = u"double-finish.json"_s;
        StartOptions options;
        options.intervalMs = 1000;
        start(run, context, options);
        QTimer::singleShot(0, root.get(), [run]() {
            if (run->evaluate(u"missingStore.view = 'library'"_s))
                return;
            // Reached only by a step that goes on after the failure.
            run->errorRegion(u"tall-error"_s, 108);
        });
        return QCoreApplication::exec();
    }
    return 90;
}
} // namespace

class TestSettingsInput : public QObject
{
    Q_OBJECT

private:
    QQmlEngine m_engine;

private slots:
    void codeOrder_data()
    {
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<int>("count");
        QTest::newRow("en first") << (QStringList{u"en"_s} + kFourteen) << 15;
        QTest::newRow("en among the others") << (kFourteen.mid(0, 5) + QStringList{u"en"_s} + kFourteen.mid(5)) << 15;
        QTest::newRow("fifteen without en") << (kFourteen + QStringList{u"vi"_s}) << 16;
    }
    void codeOrder()
    {
        QFETCH(QStringList, offered);
        const QStringList codes = languageCodes(languageRows(offered));
        QTEST(int(codes.size()), "count");
        QCOMPARE(codes.last(), u"en"_s);
        QCOMPARE(codes.count(u"en"_s), 1);
        QStringList others = offered;
        others.removeAll(u"en"_s);
        QCOMPARE(codes.mid(0, codes.size() - 1), others);
    }

    void rowReadable_data()
    {
        QTest::addColumn<qreal>("narrower"); // how much the name's box is below its text
        QTest::addColumn<QByteArray>("badgeFont");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("readable");
        QTest::newRow("fits") << 0.0 << QByteArray("font.pixelSize: 14") << u"Deutsch"_s << true;
        QTest::newRow("name 1 px too wide") << 1.0 << QByteArray("font.pixelSize: 14") << u"Deutsch"_s << true;
        QTest::newRow("name 2 px too wide") << 2.0 << QByteArray("font.pixelSize: 14") << u"Deutsch"_s << false;
        QTest::newRow("badge at 13 px") << 0.0 << QByteArray("font.pixelSize: 13") << u"Deutsch"_s << false;
        QTest::newRow("badge in points") << 0.0 << QByteArray("font.pointSize: 14") << u"Deutsch"_s << false;
        QTest::newRow("other label") << 0.0 << QByteArray("font.pixelSize: 14") << u"English"_s << false;
    }
    void rowReadable()
    {
        QFETCH(qreal, narrower);
        QFETCH(QByteArray, badgeFont);
        QFETCH(QString, label);
        const QByteArray qml = "Item {\n"
                               "  Text { objectName: \"name\"; text: \"Deutsch\"; font.pixelSize: 16 }\n"
                               "  Text { objectName: \"badge\"; text: \"Machine translation\"; "
            + badgeFont
            + " }\n"
              "}\n";
        std::unique_ptr<QQuickItem> root = createItem(m_engine, qml);
        QVERIFY(root);
        QQuickItem *name = child(root.get(), "name");
        // The box is set in whole pixels below the text's own width.
        const qreal natural = std::ceil(name->property("contentWidth").toReal());
        name->setWidth(natural - narrower);
        QTEST(languageRowReadable(name, child(root.get(), "badge"), label), "readable");
    }

    void errorRegion_data()
    {
        QTest::addColumn<qreal>("height");
        QTest::addColumn<qreal>("bound");
        QTest::addColumn<qreal>("content"); // the message scroll is 80 px high
        QTest::addColumn<bool>("copy");
        QTest::addColumn<int>("cut"); // characters dropped from the message, with an ellipsis
        QTest::addColumn<bool>("shown");
        QTest::addColumn<Region>("region");
        QTest::newRow("at its bound") << 108.0 << 108.0 << 400.0 << true << 0 << true << Region::Passed;
        QTest::newRow("half a pixel over") << 108.5 << 108.0 << 400.0 << true << 0 << true << Region::Failed;
        QTest::newRow("catalogue bound") << 124.0 << 124.0 << 400.0 << true << 0 << true << Region::Passed;
        QTest::newRow("not laid out yet") << 0.0 << 108.0 << 400.0 << true << 0 << true << Region::Waiting;
        QTest::newRow("hidden") << 100.0 << 108.0 << 400.0 << true << 0 << false << Region::Waiting;
        QTest::newRow("body taller than its box") << 60.0 << 108.0 << 400.0 << true << 0 << true << Region::Waiting;
        QTest::newRow("scroll as tall as its content") << 100.0 << 108.0 << 80.0 << true << 0 << true << Region::Failed;
        QTest::newRow("elided message") << 100.0 << 108.0 << 400.0 << true << 40 << true << Region::Failed;
        QTest::newRow("no copy button") << 100.0 << 108.0 << 400.0 << false << 0 << true << Region::Failed;
    }
    void errorRegion()
    {
        QFETCH(qreal, height);
        QFETCH(qreal, bound);
        QFETCH(qreal, content);
        QFETCH(bool, copy);
        QFETCH(int, cut);
        QFETCH(bool, shown);
        std::unique_ptr<QQuickItem> surface = createItem(m_engine, R"(
Item {
    width: 300
    property string message: ""
    Flickable { objectName: "error-message-scroll"; width: 200; height: 80 }
    Item { objectName: "error-copy"; width: 10; height: 10 }
}
)");
        QVERIFY(surface);
        const QString text = longError();
        surface->setHeight(height);
        surface->setVisible(shown);
        surface->setProperty("message", cut ? text.left(text.size() - cut) + QChar(0x2026) : text);
        child(surface.get(), "error-message-scroll")->setProperty("contentHeight", content);
        child(surface.get(), "error-copy")->setVisible(copy);
        QFETCH(Region, region);
        QCOMPARE(errorRegionOf(surface.get(), bound, text), region);
    }

    void journalControls_data()
    {
        QTest::addColumn<qreal>("height");
        QTest::addColumn<bool>("refreshEnabled");
        QTest::addColumn<bool>("folderShown");
        QTest::addColumn<bool>("held");
        QTest::newRow("153 px") << 153.0 << true << true << true;
        QTest::newRow("154 px") << 154.0 << true << true << false;
        QTest::newRow("refresh disabled") << 100.0 << false << true << false;
        QTest::newRow("folder hidden") << 100.0 << true << false << false;
    }
    void journalControls()
    {
        QFETCH(qreal, height);
        QFETCH(bool, refreshEnabled);
        QFETCH(bool, folderShown);
        std::unique_ptr<QQuickItem> root = createItem(m_engine, R"(
Item {
    Item { objectName: "journal-error"; width: 300 }
    Item { objectName: "journal-refresh"; width: 10; height: 10 }
    Item { objectName: "journal-folder"; width: 10; height: 10 }
}
)");
        QVERIFY(root);
        child(root.get(), "journal-error")->setHeight(height);
        child(root.get(), "journal-refresh")->setEnabled(refreshEnabled);
        child(root.get(), "journal-folder")->setVisible(folderShown);
        QTEST(journalControlsHeld(child(root.get(), "journal-error"), child(root.get(), "journal-refresh"),
                                  child(root.get(), "journal-folder")),
              "held");
    }

    void menuAnchor_data()
    {
        QTest::addColumn<qreal>("offset");
        QTest::addColumn<bool>("anchored");
        QTest::newRow("48 px to the right") << 48.0 << true;
        QTest::newRow("48 px to the left") << -48.0 << true;
        QTest::newRow("48.01 px") << 48.01 << false;
    }
    void menuAnchor()
    {
        QFETCH(qreal, offset);
        // The entry sits inside a moved menu: its scene x is what counts.
        std::unique_ptr<QQuickItem> root = createItem(m_engine, R"(
Item {
    Item { x: 200; y: 300; Item { objectName: "entry"; x: 12; y: 40; width: 100; height: 20 } }
}
)");
        QVERIFY(root);
        QTEST(anchoredNear(child(root.get(), "entry"), 212 - offset), "anchored");
        QVERIFY(!anchoredNear(nullptr, 212));
    }

    // A failed expression ends the run with its own text, and the step does
    // not go on to fail again: one report, the first message, exit 1.
    void doubleFinishKeepsTheFirstError()
    {
        // The surface of the child run fails by itself.
        std::unique_ptr<QQuickItem> tall = createItem(m_engine, kTallSurface);
        QVERIFY(tall);
        QCOMPARE(errorRegionOf(tall.get(), 108, longError()), Region::Failed);

        QTemporaryDir profile;
        QString log;
        QCOMPARE(ChildRun::exitCode(u"double-finish"_s, profile.path(), &log), 1);
        QFile file(profile.filePath(u"double-finish.json"_s));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(log));
        const QJsonObject report = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(report.value("passed"_L1).toBool(true), false);
        const QString error = report.value("error"_L1).toString();
        QVERIFY2(error.contains("missingStore"_L1), qPrintable(error));
        QVERIFY2(!error.contains("Error is not bounded"_L1), qPrintable(error));
    }

    // A run killed while its write failure was staged left the obstruction
    // behind; the next start puts the saved settings back before anything else.
    void languageHealsAKilledRun()
    {
        QTemporaryDir profile;
        QVERIFY(QFile(profile.filePath(u".design-fixture"_s)).open(QIODevice::WriteOnly));
        QFile before(profile.filePath(u"settings-language.before"_s));
        QVERIFY(before.open(QIODevice::WriteOnly));
        before.write(R"({"language": "de"})");
        before.close();
        QVERIFY(QDir(profile.path()).mkdir(u"settings.json"_s));

        std::unique_ptr<QQuickItem> root = createItem(m_engine, "Item {}");
        QVERIFY(root);
        SelfCheckContext context;
        context.root = root.get();
        context.profileDirectory = profile.path();
        checkLanguageInput(context);
        // The run's timer goes with its owner; only the healing is looked at.
        root.reset();

        QVERIFY(QFileInfo(profile.filePath(u"settings.json"_s)).isFile());
        QVERIFY(!QFileInfo::exists(profile.filePath(u"settings-language.before"_s)));
        QFile settings(profile.filePath(u"settings.json"_s));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(settings.readAll()).object().value("language"_L1).toString(), u"de"_s);
    }

    void languageNeedsMarkedProfile()
    {
        QTemporaryDir profile;
        QCOMPARE(ChildRun::exitCode(u"language-unmarked"_s, profile.path()), 2);
        QCOMPARE(QDir(profile.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
};

int main(int argc, char **argv)
{
    return ChildRun::main<TestSettingsInput>(argc, argv, runChild);
}
#include "tst_settingsinput.moc"
