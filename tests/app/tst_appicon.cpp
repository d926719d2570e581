#include "appicon.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

// The window icon reads the same pictures as Qt's own reader of the file,
// without loading every image-format plugin on the way.
class tst_AppIcon : public QObject
{
    Q_OBJECT

    static QByteArray shipped()
    {
        QFile file(QStringLiteral(VYN_APP_ICON));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QStringList loadedImagePlugins()
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        QStringList plugins;
        if (!maps.open(QIODevice::ReadOnly))
            return plugins;
        for (const QByteArray &line : maps.readAll().split('\n')) {
            const qsizetype at = line.indexOf("/imageformats/");
            if (at >= 0 && !plugins.contains(QString::fromUtf8(line.mid(at))))
                plugins.append(QString::fromUtf8(line.mid(at)));
        }
        return plugins;
    }

private Q_SLOTS:
    // First, while nothing else of the test has read an image.
    void onlyTheIcoReaderLoads()
    {
        const QIcon icon = iconFromIco(QStringLiteral(VYN_APP_ICON));
        QVERIFY(!icon.isNull());
        for (const QString &plugin : loadedImagePlugins())
            QVERIFY2(plugin.contains(QLatin1String("libqico")), qPrintable(plugin));
    }

    void framesMatchQtsReader()
    {
        const QIcon ours = iconFromIco(QStringLiteral(VYN_APP_ICON));
        const QIcon qts(QStringLiteral(VYN_APP_ICON));
        QCOMPARE(ours.availableSizes(), qts.availableSizes());
        QCOMPARE(ours.availableSizes().size(), 5);
        for (const QSize &size : qts.availableSizes()) {
            const QImage a = ours.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
            const QImage b = qts.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(a.size(), size);
            QVERIFY2(a == b, qPrintable(QStringLiteral("%1 px").arg(size.width())));
        }
    }

    // A damaged directory leaves the file to Qt's reader: never a read past the end.
    void damagedFilesFallBack_data()
    {
        QTest::addColumn<QByteArray>("data");
        const QByteArray icon = shipped();
        QVERIFY(icon.size() > 100);
        QByteArray pastTheEnd = icon;
        pastTheEnd[6 + 12] = char(0xff); // the first frame's offset
        pastTheEnd[6 + 13] = char(0xff);
        QByteArray oversized = icon;
        oversized[6 + 8 + 3] = char(0x7f); // the first frame's size
        QByteArray noFrames = icon.left(6);
        noFrames[4] = 0;
        QTest::newRow("truncated directory") << icon.left(20);
        QTest::newRow("frame past the end") << pastTheEnd;
        QTest::newRow("frame larger than the file") << oversized;
        QTest::newRow("no frames") << noFrames;
        QTest::newRow("truncated frame data") << icon.left(icon.size() - 500);
        QTest::newRow("empty") << QByteArray();
    }
    void damagedFilesFallBack()
    {
        QFETCH(QByteArray, data);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("damaged.ico"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
        file.close();
        const QIcon ours = iconFromIco(path);
        const QIcon qts(path);
        QCOMPARE(ours.availableSizes(), qts.availableSizes());
    }
};

QTEST_MAIN(tst_AppIcon)
#include "tst_appicon.moc"
