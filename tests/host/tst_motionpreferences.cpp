#include "motionpreferences.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class MotionPreferencesTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    void writeFile(const QString &relative, const QByteArray &content)
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

private Q_SLOTS:
    void init()
    {
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    void readsDesktop_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("gtkTheme");
        QTest::addColumn<bool>("animations");
        QTest::addColumn<bool>("highContrast");

        const QString gtk3 = QStringLiteral("gtk-3.0/settings.ini");
        QTest::newRow("nothing set") << QString() << QByteArray() << QString() << true << false;
        QTest::newRow("GTK animations off") << gtk3 << QByteArray("[Settings]\ngtk-enable-animations=false\n") << QString()
                                            << false << false;
        QTest::newRow("GTK animations off as 0")
            << "gtk-4.0/settings.ini" << QByteArray("[Settings]\ngtk-enable-animations = 0\n") << QString() << false << false;
        QTest::newRow("GTK animations on") << gtk3 << QByteArray("[Settings]\ngtk-enable-animations=true\n") << QString() << true
                                           << false;
        QTest::newRow("key in another group")
            << gtk3 << QByteArray("[Other]\ngtk-enable-animations=false\n[Settings]\n") << QString() << true << false;
        QTest::newRow("high-contrast GTK theme")
            << gtk3 << QByteArray("[Settings]\ngtk-theme-name=HighContrastInverse\n") << QString() << true << true;
        QTest::newRow("high contrast from GTK_THEME") << QString() << QByteArray() << "HighContrast:dark" << true << true;
        QTest::newRow("ordinary GTK_THEME") << QString() << QByteArray() << "Adwaita:dark" << true << false;
        QTest::newRow("KDE animations off") << "kdeglobals"
                                            << QByteArray(
                                                   "[General]\nAnimationDurationFactor=1\n[KDE]\nAnimationDurationFactor=0\n")
                                            << QString() << false << false;
        QTest::newRow("KDE animations slowed")
            << "kdeglobals" << QByteArray("[KDE]\nAnimationDurationFactor=0.5\n") << QString() << true << false;
    }

    void readsDesktop()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, gtkTheme);
        QFETCH(bool, animations);
        QFETCH(bool, highContrast);
        if (!file.isEmpty())
            writeFile(file, content);
        const DesktopPreferences read = readDesktopPreferences(m_dir.path(), gtkTheme);
        QCOMPARE(read.animations, animations);
        QCOMPARE(read.highContrast, highContrast);
        QCOMPARE(read.transparency, !highContrast);
    }

    void readyAtConstruction()
    {
        DesktopPreferences desktop;
        desktop.animations = false;
        MotionPreferences preferences([&] { return desktop; });
        QVERIFY(preferences.ready());
        QVERIFY(preferences.reduced());
        QVERIFY(preferences.transparencyAllowed());
    }

    void changesAnnouncedOnce()
    {
        DesktopPreferences desktop;
        desktop.transparency = false;
        MotionPreferences preferences([&] { return desktop; });
        QVERIFY(!preferences.transparencyAllowed());
        QSignalSpy reduced(&preferences, &MotionPreferences::reducedChanged);
        QSignalSpy transparency(&preferences, &MotionPreferences::transparencyChanged);
        QSignalSpy ready(&preferences, &MotionPreferences::readyChanged);

        // Transparency switched on, but high contrast still forbids it.
        desktop.transparency = true;
        desktop.highContrast = true;
        preferences.refresh();
        QCOMPARE(transparency.count(), 0);
        QVERIFY(!preferences.transparencyAllowed());

        desktop.highContrast = false;
        preferences.refresh();
        QCOMPARE(transparency.count(), 1);
        QVERIFY(preferences.transparencyAllowed());

        desktop.animations = false;
        preferences.refresh();
        preferences.refresh();
        QCOMPARE(reduced.count(), 1);
        QVERIFY(preferences.reduced());
        QCOMPARE(transparency.count(), 1);
        QCOMPARE(ready.count(), 0);
    }

    void readAgainOnActivation()
    {
        DesktopPreferences desktop;
        int reads = 0;
        MotionPreferences preferences([&] {
            ++reads;
            return desktop;
        });
        QSignalSpy reduced(&preferences, &MotionPreferences::reducedChanged);
        desktop.animations = false;
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        QCOMPARE(reads, 1);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QCOMPARE(reads, 2);
        QCOMPARE(reduced.count(), 1);
    }
};

QTEST_MAIN(MotionPreferencesTest)
#include "tst_motionpreferences.moc"
