#include "picturesource.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

class PictureSourceTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_png;
    QString m_dataUrl;

private Q_SLOTS:
    void initTestCase()
    {
        QImage image(3, 2, QImage::Format_ARGB32);
        image.fill(Qt::red);
        m_png = m_dir.filePath(QStringLiteral("red.png"));
        QVERIFY(image.save(m_png));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        m_dataUrl = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
    }

    void sources_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("readable");
        const QString fileUrl = QUrl::fromLocalFile(m_png).toString();
        QTest::newRow("data url") << m_dataUrl << true;
        QTest::newRow("subtype ignored") << QString(m_dataUrl).replace(QLatin1String("image/png"), QLatin1String("image/gif"))
                                         << true;
        QTest::newRow("data url with stray characters") << QString(m_dataUrl).insert(30, QLatin1String("\n *")) << true;
        QTest::newRow("no base64 marker") << QString(m_dataUrl).remove(QLatin1String(";base64")) << false;
        QTest::newRow("capital prefix") << QString(m_dataUrl).replace(0, 10, QLatin1String("DATA:IMAGE")) << false;
        QTest::newRow("file url") << fileUrl << true;
        QTest::newRow("plain path") << m_png << false;
        QTest::newRow("qrc") << QStringLiteral("qrc:/brand/assets/app-icon.ico") << false;
        QTest::newRow("https") << QStringLiteral("https://example.org/a.png") << false;
        QTest::newRow("file url with host") << QStringLiteral("file://server/share/a.png") << false;
        QTest::newRow("file url to a share path") << QStringLiteral("file:////server/share/a.png") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void sources()
    {
        QFETCH(QString, source);
        QFETCH(bool, readable);
        PictureSource picture(source);
        const QImage image = picture.isOpen() ? picture.reader().read() : QImage();
        QCOMPARE(!image.isNull(), readable);
        if (readable)
            QCOMPARE(image.size(), QSize(3, 2));
    }
};

QTEST_GUILESS_MAIN(PictureSourceTest)
#include "tst_picturesource.moc"
