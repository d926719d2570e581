#include "bridge.h"
#include "glyphs.h"
#include "testsetup.h"

#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(VynLauncherPlugin)

namespace {

void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &info : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (info.isDir())
            copyTree(info.filePath(), to + u'/' + info.fileName());
        else
            QFile::copy(info.filePath(), to + u'/' + info.fileName());
    }
}

} // namespace

// The home of the core under test, and what a test may change in it.
class NewsHome : public QObject
{
    Q_OBJECT
public:
    explicit NewsHome(QObject *parent)
        : QObject(parent)
    {
        const QString fixture = QStringLiteral(VYN_SOURCE_DIR "/tests/core/news");
        QDir().mkpath(m_home.filePath(QStringLiteral("core/news")));
        for (const char *language : {"en", "ru", "uk"}) {
            const QString name = QString::fromLatin1(language) + QStringLiteral(".json");
            QFile::copy(fixture + u'/' + name, m_home.filePath(QStringLiteral("core/news/") + name));
        }
        copyTree(fixture + QStringLiteral("/pictures"), m_home.filePath(QStringLiteral("pictures")));
        QFile settings(m_home.filePath(QStringLiteral("settings.json")));
        if (settings.open(QIODevice::WriteOnly))
            settings.write(R"({"onboardingComplete": true, "intro": false, "motion": false, "language": "en"})");
    }

    QString path() const { return m_home.path(); }
    // The feed's source goes away, as when the news service is out of reach.
    Q_INVOKABLE bool removeSource(const QString &language)
    {
        return QFile::remove(m_home.filePath(QStringLiteral("core/news/") + language + QStringLiteral(".json")));
    }

private:
    QTemporaryDir m_home;
};

class NewsFlowSetup : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void applicationAvailable() { TestSetup::prepareApplication(); }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        TestSetup::installHostFakes(engine);
        engine->addImageProvider(QStringLiteral("glyph"), new Glyphs(TestSetup::assetsDirectory()));
        auto *home = new NewsHome(engine);
        qputenv("VYN_QT_HOME", home->path().toUtf8());
        qputenv("VYN_LAUNCHER_TEST", "1");
        auto *bridge = new Bridge(QStringLiteral(VYN_CORE_PATH), engine);
        qunsetenv("VYN_QT_HOME");
        engine->rootContext()->setContextProperty(QStringLiteral("core"), bridge);
        engine->rootContext()->setContextProperty(QStringLiteral("newsHome"), home);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(vyn_newsflow, NewsFlowSetup)

#include "main.moc"
